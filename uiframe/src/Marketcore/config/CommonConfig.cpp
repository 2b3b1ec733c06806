#include "Marketcore/CommonConfig.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/TextConv.h"
#include "win/profile.h"

namespace {

constexpr DWORD kTextChars = 260;  // string values come back cut to 259 characters

const wchar_t* NoticeKey(NoticeType type) {
  switch (type) {
    case NoticeType::Trade: return L"Trade";
    case NoticeType::SimTrade: return L"SimTrade";
    case NoticeType::Ctp: return L"Ctp";
    default: return L"Normal";
  }
}

std::wstring ReadText(const wchar_t* section, const wchar_t* key, const std::wstring& path) {
  wchar_t buffer[kTextChars] = {};
  GetPrivateProfileStringW(section, key, L"", buffer, kTextChars, path.c_str());
  return buffer;
}

}  // namespace

CCommonConfig& CCommonConfig::GetInstance() {
  static CCommonConfig instance;
  return instance;
}

std::wstring CCommonConfig::GetConfigPath() const {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\config\\user\\CommonConfig.ini";
}

int CCommonConfig::ReadCachedInt(int& cache, const wchar_t* section, const wchar_t* key, int defaultValue) {
  if (cache == -1) cache = static_cast<int>(GetPrivateProfileIntW(section, key, defaultValue, GetConfigPath().c_str()));
  return cache;
}

void CCommonConfig::WriteInt(const wchar_t* section, const wchar_t* key, long long value) {
  WritePrivateProfileStringW(section, key, std::to_wstring(value).c_str(), GetConfigPath().c_str());
}

bool CCommonConfig::IsConfirmRiskByUser() { return ReadCachedInt(m_nConfirmRisk, L"RiskNotice", L"Confirm", 0) == 1; }

void CCommonConfig::SetConfirmRiskByUser(bool confirmed) {
  m_nConfirmRisk = confirmed ? 1 : 0;
  WriteInt(L"RiskNotice", L"Confirm", m_nConfirmRisk);
}

bool CCommonConfig::IsTradeAccountInfoShow() {
  return ReadCachedInt(m_nTradeAccountInfoShow, L"TradeAccountInfoShow", L"Trade", 1) == 1;
}

void CCommonConfig::SetTradeAccountInfoShow(bool show) {
  m_nTradeAccountInfoShow = show ? 1 : 0;
  WriteInt(L"TradeAccountInfoShow", L"Trade", m_nTradeAccountInfoShow);
}

bool CCommonConfig::IsSimulateAccountInfoShow() {
  return ReadCachedInt(m_nSimulateAccountInfoShow, L"TradeAccountInfoShow", L"Simulate", 1) == 1;
}

void CCommonConfig::SetSimulateAccountInfoShow(bool show) {
  m_nSimulateAccountInfoShow = show ? 1 : 0;
  WriteInt(L"TradeAccountInfoShow", L"Simulate", m_nSimulateAccountInfoShow);
}

TradeFiveRangeDisplayMode CCommonConfig::GetTradeFiveRangeDisplayMode() {
  return static_cast<TradeFiveRangeDisplayMode>(
      ReadCachedInt(m_nFiveRangeDisplayMode, L"TradeFiveRangeDisplayMode", L"mode", 0));
}

void CCommonConfig::SetTradeFiveRangeDisplayMode(TradeFiveRangeDisplayMode mode) {
  m_nFiveRangeDisplayMode = mode;
  WriteInt(L"TradeFiveRangeDisplayMode", L"mode", mode);
}

void CCommonConfig::LoadDerurirServerConfigTime(unsigned long& out) {
  if (m_dwDerurirServerCfgTime == 0)
    m_dwDerurirServerCfgTime =
        GetPrivateProfileIntW(L"DerurirLoginServerCfgTime", L"Time", 0, GetConfigPath().c_str());
  out = m_dwDerurirServerCfgTime;
}

void CCommonConfig::SaveDerurirServerConfigTime(const unsigned long& time) {
  // 32 bits on disk, as the stored value was on the original platform.
  m_dwDerurirServerCfgTime = static_cast<uint32_t>(time);
  WriteInt(L"DerurirLoginServerCfgTime", L"Time", static_cast<int32_t>(m_dwDerurirServerCfgTime));
}

int CCommonConfig::IsUpLoadAgreePrivacyPassport2Server() {
  return ReadCachedInt(m_nAgreePrivacyPassport, L"AgreePrivacy", L"Passport", 0) == 1 ? 1 : 0;
}

void CCommonConfig::SetUpLoadAgreePrivacyPassport2Server(bool upload) {
  m_nAgreePrivacyPassport = upload ? 1 : 0;
  WriteInt(L"AgreePrivacy", L"Passport", m_nAgreePrivacyPassport);
}

bool CCommonConfig::IsConfirmFunctionTip(const CStringW& name) {
  const auto it = m_mapFunctionTip.find(name);
  if (it != m_mapFunctionTip.end()) return it->second;
  const bool confirmed = GetPrivateProfileIntW(L"FunctionTip", name, 0, GetConfigPath().c_str()) == 1;
  m_mapFunctionTip[name] = confirmed;
  return confirmed;
}

void CCommonConfig::SetConfirmFunctionTip(const CStringW& name, bool confirmed) {
  if (name.IsEmpty()) return;
  const auto it = m_mapFunctionTip.find(name);
  if (it != m_mapFunctionTip.end()) it->second = confirmed;
  WritePrivateProfileStringW(L"FunctionTip", name, confirmed ? L"1" : L"0", GetConfigPath().c_str());
}

void CCommonConfig::DeleteConfirmFunctionTip(const CStringW& name) {
  WritePrivateProfileStringW(L"FunctionTip", name, nullptr, GetConfigPath().c_str());
}

bool CCommonConfig::GetTradeOptionPriceRiskNo(CStringW code) {
  return ReadText(L"TradeOptionPriceRiskNo", code, GetConfigPath()) == L"1";
}

void CCommonConfig::SetTradeOptionPriceRiskNo(CStringW code) {
  WritePrivateProfileStringW(L"TradeOptionPriceRiskNo", code, L"1", GetConfigPath().c_str());
}

void CCommonConfig::ReadTradeNoticeReadInfo(std::vector<CStringW>& ids) {
  ids.clear();
  const std::wstring text = ReadText(L"TradeNotice", L"read", GetConfigPath());
  std::vector<std::wstring> pieces;
  SplitWString(pieces, text.c_str(), L",");
  for (const std::wstring& piece : pieces) ids.emplace_back(piece.c_str());
}

void CCommonConfig::SaveTradeNoticeReadInfo(const std::vector<CStringW>& ids) {
  std::wstring text;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) text += L",";
    text += ids[i].GetString();
  }
  WritePrivateProfileStringW(L"TradeNotice", L"read", text.c_str(), GetConfigPath().c_str());
}

bool CCommonConfig::GetNoticeConfirmInfo(const NoticeType& type, const std::string& noticeId, int& confirmedCount,
                                         int& runCount) {
  auto it = m_mapNoticeConfirm.find(type);
  if (it == m_mapNoticeConfirm.end()) {
    NoticeRecord record;
    std::vector<std::wstring> pieces;
    SplitWString(pieces, ReadText(L"NoticeConfirm", NoticeKey(type), GetConfigPath()).c_str(), L",");
    if (pieces.size() == 2) {
      record.id = WStringToGbk(pieces[0]);
      record.confirmed = std::max(0, static_cast<int>(std::wcstol(pieces[1].c_str(), nullptr, 10)));
    }
    it = m_mapNoticeConfirm.emplace(type, record).first;
  }
  NoticeRecord& record = it->second;
  if (record.id != noticeId) record = NoticeRecord{noticeId, 0, 0};
  confirmedCount = record.confirmed;
  runCount = record.run;
  return true;
}

void CCommonConfig::SetNoticeConfirmInfo(const NoticeType& type, const std::string& noticeId) {
  auto it = m_mapNoticeConfirm.find(type);
  if (it == m_mapNoticeConfirm.end()) it = m_mapNoticeConfirm.emplace(type, NoticeRecord{"", -1, -1}).first;
  NoticeRecord& record = it->second;
  if (record.id != noticeId) record = NoticeRecord{noticeId, 0, 0};
  record.confirmed = std::max(0, record.confirmed);
  record.run = std::max(0, record.run) + 1;
  const std::wstring text =
      GbkToWString(record.id.c_str()) + L"," + std::to_wstring(record.confirmed + record.run);
  WritePrivateProfileStringW(L"NoticeConfirm", NoticeKey(type), text.c_str(), GetConfigPath().c_str());
}

void CCommonConfig::MergeNoticeConfirmInfo(const NoticeType& type) {
  const auto it = m_mapNoticeConfirm.find(type);
  if (it == m_mapNoticeConfirm.end()) return;
  it->second.confirmed += it->second.run;
  it->second.run = 0;
}
