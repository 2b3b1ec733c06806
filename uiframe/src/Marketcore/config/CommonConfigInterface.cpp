#include "Marketcore/CommonConfigInterface.h"

#include <cwchar>

#include <rapidjson/document.h>

#include "Marketcore/CodeConfigDataMgr.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/Digests.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/JsonReaders.h"
#include "Marketcore/ReqHttpToJson.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "markup/Markup.h"
#include "win/path.h"

namespace {

constexpr wchar_t kSwitchFile[] = L"\\config\\configcommonswitch.xml";
constexpr wchar_t kPath[] = L"/api/appconfig/commonData";
constexpr int kLogLevel = 20000;

using Field = int32_t ConfigCommonSwitch::*;
struct Key {
  const char* name;
  Field field;
};

// File order; the answer's members are looked up by the same keys.
constexpr Key kKeys[] = {
    {"shouYe_rlt", &ConfigCommonSwitch::shouYe_rlt},
    {"xiangQing_rlt", &ConfigCommonSwitch::xiangQing_rlt},
    {"shouYe_rlt_fs", &ConfigCommonSwitch::shouYe_rlt_fs},
    {"xiangQing_rlt_fs", &ConfigCommonSwitch::xiangQing_rlt_fs},
    {"hq_mjkx_zdyzhq", &ConfigCommonSwitch::hq_mjkx_zdyzhq},
    {"hq_glqq", &ConfigCommonSwitch::hq_glqq},
    {"hq_l2mm", &ConfigCommonSwitch::hq_l2mm},
    {"qiQuan_l2", &ConfigCommonSwitch::qiQuan_l2},
    {"hq_ddsx", &ConfigCommonSwitch::hq_ddsx},
    {"hx_show_appLine", &ConfigCommonSwitch::hx_show_appLine},
    {"ctp_is_open", &ConfigCommonSwitch::ctp_is_open},
    {"ctp_is_open_independent", &ConfigCommonSwitch::ctp_is_open_independent},
    {"seriesOptionsOpen", &ConfigCommonSwitch::seriesOptionsOpen},
    {"zixun_newServer", &ConfigCommonSwitch::zixun_newServer},
    {"toolbox_open", &ConfigCommonSwitch::toolbox_open},
    {"exportdata_open", &ConfigCommonSwitch::exportdata_open},
    {"simCloudOrder_open", &ConfigCommonSwitch::simCloudOrder_open},
    {"codeTable_open", &ConfigCommonSwitch::codeTable_open},
    {"tjxq_menu_open", &ConfigCommonSwitch::tjxq_menu_open},
    {"tjxq_top_open", &ConfigCommonSwitch::tjxq_top_open},
    {"arbitrageOpen", &ConfigCommonSwitch::arbitrageOpen},
    {"probeOpen", &ConfigCommonSwitch::probeOpen},
    {"tradeProbeOpen", &ConfigCommonSwitch::tradeProbeOpen},
};

std::wstring WideKey(const char* key) { return std::wstring(key, key + std::strlen(key)); }

std::string CallMd5(const std::function<std::string()>& f) { return f ? f() : std::string(); }

void HandTo(const std::function<void(const rapidjson::Value&)>& owner, const rapidjson::Value& data,
            const char* member) {
  auto it = data.FindMember(member);
  if (it != data.MemberEnd() && owner) owner(it->value);
}

// The common header block, then the passport user's id and the enciphered trade account.
std::wstring BuildHeaders() {
  const MarketcoreHooks& hooks = GetMarketcoreHooks();
  std::wstring headers = hooks.getHttpCommonHeader ? hooks.getHttpCommonHeader() : std::wstring();
  if (!headers.empty() && headers.size() >= 2 && headers.compare(headers.size() - 2, 2, L"\r\n") != 0) {
    headers += L"\r\n";
  }
  PassportUserInfo user;
  if (hooks.getLastPassportUser && hooks.getLastPassportUser(user) && !user.guest && !user.uid.empty()) {
    headers += L"userId: " + user.uid + L"\r\n";
  }
  const std::wstring account = hooks.getTradeAccount ? hooks.getTradeAccount() : std::wstring();
  if (!account.empty()) {
    const std::string sealed =
        AESEncrypt::EncryptStringData(WideToGbk(account.c_str()), GetWebServiceSettings().tradeIdKey);
    headers += L"tradeId: " + GbkToWString(sealed.c_str()) + L"\r\n";
  }
  return headers;
}

}  // namespace

CommonConfigInterface* CommonConfigInterface::m_pInstance = nullptr;

CommonConfigInterface* CommonConfigInterface::GetInstance() {
  if (m_pInstance == nullptr) m_pInstance = new CommonConfigInterface();
  return m_pInstance;
}

void CommonConfigInterface::ReleaseInstance() {
  delete m_pInstance;
  m_pInstance = nullptr;
}

CommonConfigInterface::CommonConfigInterface() {
  const std::wstring user = GetCommonSwitchInfoDir(false);
  const std::wstring shipped = GetCommonSwitchInfoDir(true);
  if (!PathFileExistsW(user.c_str()) && user != shipped) {
    CreateDirectoryForFile(user.c_str());
    CopyFileW(shipped.c_str(), user.c_str(), TRUE);
  }
  CMarkup xml;
  if (xml.Load(user.c_str()) || xml.Load(shipped.c_str())) ParseCommonSwitchInfoFile(xml, m_stSwitch);
}

CommonConfigInterface::~CommonConfigInterface() {
  // Each request object stops and waits for its transfer.
  Release(Kind::kBundle);
  Release(Kind::kSwitch);
  Release(Kind::kTradeNotice);
}

std::wstring CommonConfigInterface::GetCommonSwitchInfoDir(bool programFolder) const {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(programFolder) + kSwitchFile;
}

int CommonConfigInterface::ParseCommonSwitchInfoFile(CMarkup& xml, ConfigCommonSwitch& switches) {
  xml.ResetPos();
  if (!xml.FindElem(L"application")) return 0;
  xml.IntoElem();
  if (!xml.FindElem(L"CommonSwitch")) return 1;
  m_strSwitchMd5 = WideToGbk(xml.GetAttrib(L"md5").GetString());
  for (const Key& k : kKeys) {
    const CString text = xml.GetAttrib(WideKey(k.name).c_str());
    if (k.field == &ConfigCommonSwitch::toolbox_open) {
      if (!text.IsEmpty()) switches.*k.field = static_cast<int32_t>(std::wcstol(text.GetString(), nullptr, 10));
    } else {
      switches.*k.field = static_cast<int32_t>(std::wcstol(text.GetString(), nullptr, 10));
    }
  }
  xml.OutOfElem();
  return 1;
}

int CommonConfigInterface::SaveCommonSwitchInfoToFile() {
  const std::wstring path = GetCommonSwitchInfoDir(false);
  if (path.empty()) return 0;
  CMarkup xml;
  xml.AddElem(L"application");
  xml.IntoElem();
  xml.AddElem(L"CommonSwitch");
  xml.SetAttrib(L"md5", GbkToWString(m_strSwitchMd5.c_str()).c_str());
  xml.SetAttrib(L"localtest", L"false");
  for (const Key& k : kKeys) xml.SetAttrib(WideKey(k.name).c_str(), static_cast<int>(m_stSwitch.*k.field));
  xml.OutOfElem();
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" + WideToUtf8(xml.GetDoc().GetString());
  CreateDirectoryForFile(path.c_str());
  return win::WriteFileAtomic(win::ToNativePath(path), text) ? 1 : 0;
}

std::wstring CommonConfigInterface::GetServerAddr() const {
  const MarketcoreHooks& hooks = GetMarketcoreHooks();
  return hooks.getTradeServerAddr ? hooks.getTradeServerAddr(38) : std::wstring();
}

ReqHttpToJson*& CommonConfigInterface::Slot(Kind kind) {
  switch (kind) {
    case Kind::kBundle: return m_pCommonConfigReq;
    case Kind::kSwitch: return m_pSwitchConfigReq;
    default: return m_pTradeNoticeReq;
  }
}

void CommonConfigInterface::Release(Kind kind) {
  ReqHttpToJson*& slot = Slot(kind);
  delete slot;
  slot = nullptr;
}

int CommonConfigInterface::StartRequest(Kind kind, const std::string& query) {
  ReqHttpToJson*& slot = Slot(kind);
  if (slot != nullptr) {
    if (slot->IsRunning()) return 0;
    Release(kind);
  }
  if (kind == Kind::kSwitch) m_bHasRequestSwitchConfig = false;
  slot = new ReqHttpToJson();
  switch (kind) {
    case Kind::kBundle:
      slot->OnWorkEnd += vex::delegate<void(int)>(this, &CommonConfigInterface::OnHttpWorkEndCommonConfig);
      break;
    case Kind::kSwitch:
      slot->OnWorkEnd += vex::delegate<void(int)>(this, &CommonConfigInterface::OnHttpWorkEndSwitchConfig);
      break;
    case Kind::kTradeNotice:
      slot->OnWorkEnd += vex::delegate<void(int)>(this, &CommonConfigInterface::OnHttpWorkEndTradeNotice);
      break;
  }
  const std::wstring url = GetServerAddr() + kPath + L"/?" + AsciiToWString(query);
  const std::wstring headers = BuildHeaders();
  slot->Start(1, url.c_str(), headers.c_str(), query.data(), static_cast<unsigned>(query.size()));
  return 0;
}

int CommonConfigInterface::RequestCommonConfig() {
  const MarketcoreHooks& h = GetMarketcoreHooks();
  const std::string query = "stockMd5=" + CallMd5(h.relatedStockMd5) + "&switchMd5=" + m_strSwitchMd5 +
                            "&codeMd5=" + CodeConfigDataMgr::GetInstance()->GetCodeConfigMd5() +
                            "&overseasMarketMd5=" + CallMd5(h.overseasMarketMd5) +
                            "&riskLevelConfigMd5=" + CallMd5(h.riskLevelConfigMd5) +
                            "&riskLevelResultConfigMd5=" + CallMd5(h.riskLevelResultConfigMd5) +
                            "&tradeNoticeMd5=" + CallMd5(h.tradeNoticeMd5) + "&waipanCodeMd5=" + CallMd5(h.waipanCodeMd5);
  return StartRequest(Kind::kBundle, query);
}

int CommonConfigInterface::RequestSwitchConfig() { return StartRequest(Kind::kSwitch, "switchMd5=" + m_strSwitchMd5); }

int CommonConfigInterface::RequestTradeNotice() {
  return StartRequest(Kind::kTradeNotice, "tradeNoticeMd5=" + CallMd5(GetMarketcoreHooks().tradeNoticeMd5));
}

rapidjson::Document* CommonConfigInterface::TakeAnswer(Kind kind, const wchar_t* logName) {
  ReqHttpToJson* req = Slot(kind);
  if (!req->GetErrorMessage().IsEmpty()) {
    WriteServiceLog(logName, req->GetErrorMessage().GetString(), kLogLevel);
    return nullptr;
  }
  rapidjson::Document* doc = req->ExtractResult();
  std::string msg;
  int status = -1;
  JsonGetString(msg, *doc, "msg");
  JsonGetInt(status, *doc, "status");
  if (status != 1) WriteServiceLog(logName, Utf8ToWString(msg.c_str()), kLogLevel);
  auto data = doc->IsObject() ? doc->FindMember("data") : doc->MemberEnd();
  if (status != 1 || !doc->IsObject() || data == doc->MemberEnd() || !data->value.IsObject()) {
    delete doc;
    return nullptr;
  }
  return doc;
}

void CommonConfigInterface::OnHttpWorkEndCommonConfig(int) {
  if (m_pCommonConfigReq == nullptr) return;
  if (rapidjson::Document* doc = TakeAnswer(Kind::kBundle, L"CommonConfig")) {
    const rapidjson::Value& data = (*doc)["data"];
    const MarketcoreHooks& h = GetMarketcoreHooks();
    HandTo(h.parseRelatedStocks, data, "relatedStocks");
    auto sw = data.FindMember("switchConfigs");
    if (sw != data.MemberEnd()) ParseSwitchConfig(&sw->value);
    auto code = data.FindMember("codeConfigs");
    if (code != data.MemberEnd()) CodeConfigDataMgr::GetInstance()->ParseData(code->value);
    HandTo(h.parseOverseasMarket, data, "overseasMarketConfigs");
    HandTo(h.parseRiskLevelConfig, data, "riskLevelConfigs");
    HandTo(h.parseRiskLevelResult, data, "riskLevelResultConfigs");
    HandTo(h.parseWaipanCode, data, "waipanCodeConfigs");
    delete doc;
  }
  Release(Kind::kBundle);
}

void CommonConfigInterface::OnHttpWorkEndSwitchConfig(int) {
  if (m_pSwitchConfigReq == nullptr) return;
  m_bHasRequestSwitchConfig = true;
  if (rapidjson::Document* doc = TakeAnswer(Kind::kSwitch, L"SwitchConfig")) {
    const rapidjson::Value& data = (*doc)["data"];
    auto sw = data.FindMember("switchConfigs");
    if (sw != data.MemberEnd()) ParseSwitchConfig(&sw->value);
    delete doc;
  }
  Release(Kind::kSwitch);
}

void CommonConfigInterface::OnHttpWorkEndTradeNotice(int) {
  if (m_pTradeNoticeReq == nullptr) return;
  if (rapidjson::Document* doc = TakeAnswer(Kind::kTradeNotice, L"TradeNotice")) {
    HandTo(GetMarketcoreHooks().parseTradeNotice, (*doc)["data"], "tradeNoticeConfigs");
    delete doc;
  }
  Release(Kind::kTradeNotice);
}

void CommonConfigInterface::ParseSwitchConfig(const rapidjson::Value* value) {
  if (value == nullptr) return;
  std::string msg;
  int status = -1;
  JsonGetString(msg, *value, "msg");
  JsonGetInt(status, *value, "status");
  if (status != 1) {
    WriteServiceLog(L"SwitchConfigs", Utf8ToWString(msg.c_str()), kLogLevel);
    return;
  }
  auto dataIt = value->FindMember("data");
  if (dataIt == value->MemberEnd() || !dataIt->value.IsObject()) return;
  const rapidjson::Value& data = dataIt->value;
  int expire = 0;
  JsonGetInt(expire, data, "expire");
  if (expire != 1) {
    WriteServiceLog(L"SwitchConfigs", L"not need update", kLogLevel);
    return;
  }
  std::string md5;
  if (JsonGetString(md5, data, "md5")) m_strSwitchMd5 = Utf8ToGbk(md5.c_str());
  const int32_t codeTableBefore = m_stSwitch.codeTable_open;
  auto entity = data.FindMember("entity");
  if (entity != data.MemberEnd() && entity->value.IsObject()) {
    for (const Key& k : kKeys) {
      int v = 0;
      if (JsonGetInt(v, entity->value, k.name)) m_stSwitch.*k.field = v;
    }
  }
  SaveCommonSwitchInfoToFile();
  if (m_stSwitch.codeTable_open != codeTableBefore) {
    const MarketcoreHooks& h = GetMarketcoreHooks();
    if (h.switchToDict) h.switchToDict(m_stSwitch.codeTable_open != 0);
  }
}
