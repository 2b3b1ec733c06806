#include "Marketcore/refdata/MarketVarietyData.h"

#include <algorithm>
#include <cstring>

#include "Marketcore/BufferReader.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/refdata/TaggedDataFile.h"

namespace {

void Log(const std::wstring& text) { CTradeLog::GetInstance()->TradeLog(text.c_str()); }

// Cut to the field less its terminator; a double-byte character may be split, as the field always was.
template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  const size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace

MarketVarietyData* MarketVarietyData::sm_pInstance = nullptr;

MarketVarietyData* MarketVarietyData::GetInstance() {
  if (!sm_pInstance) sm_pInstance = new MarketVarietyData();
  return sm_pInstance;
}

void MarketVarietyData::ReleaseInstance() {
  delete sm_pInstance;
  sm_pInstance = nullptr;
}

std::wstring MarketVarietyData::GetStoreFileName(bool programFolder) {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(programFolder) + L"\\quote\\marketvariety.dat";
}

bool MarketVarietyData::DoLoadData(const std::wstring& path, int32_t& count, std::string& digest, std::string& data) {
  return tagged_file::Load(path, count, digest, data);
}

bool MarketVarietyData::LoadFrom(const std::wstring& path) {
  int32_t count = 0;
  std::string digest, data;
  if (!DoLoadData(path, count, digest, data)) return false;
  if (!ParseData(digest, count, data.data(), static_cast<int>(data.size())))
    Log(L"MarketVarietyData parse data error");
  return true;
}

MarketVarietyData::MarketVarietyData() {
  if (!LoadFrom(GetStoreFileName(false))) LoadFrom(GetStoreFileName(true));
}

bool MarketVarietyData::ParseData(const std::string& digest, int count, const char* data, int length) {
  if (!data) return false;
  std::vector<MarketVarietyInfo> markets;
  if (count > 0) {
    BufferReader r(data, length > 0 ? static_cast<size_t>(length) : 0);
    // The loops count in 16 bits, as the server's format does.
    const uint16_t n = static_cast<uint16_t>(count);
    for (uint16_t m = 0; m < n; ++m) {
      MarketVarietyInfo info;
      if (!r.ReadUInt16(info.market) || !r.ReadUInt16(info.varietyCount)) return false;
      for (uint16_t v = 0; v < info.varietyCount; ++v) {
        MarketVarietyItem item;
        std::string code, name;
        if (!r.ReadUInt16(item.type) || !r.ReadUInt16(item.second) || !r.ReadString(code) || !r.ReadString(name))
          return false;
        CopyField(item.code, code);
        CopyField(item.name, Utf8ToGbk(name.c_str()));
        info.varieties.push_back(item);
      }
      markets.push_back(std::move(info));
    }
  }
  SetMarketVarietyInfo(digest, markets);
  return true;
}

void MarketVarietyData::DoSaveData(const std::string& digest, int count, const char* data, int length) {
  if (!data) return;
  if (!ParseData(digest, count, data, length)) {
    Log(L"MarketVarietyData::Failed to ParseData");
    return;
  }
  if (digest.empty()) return;
  std::wstring error;
  if (tagged_file::Save(GetStoreFileName(false), count, digest, data, length, error) ==
      tagged_file::SaveResult::kWriteFailed)
    Log(L"MarketVarietyData::DoSaveData " + error);
}

const MarketVarietyInfo& MarketVarietyData::GetVarietyList(uint16_t market) const {
  static const MarketVarietyInfo none;
  for (const MarketVarietyInfo& info : m_vecMarkets)
    if (info.market == market) return info;
  return none;
}

std::vector<MarketVarietyInfo> MarketVarietyData::GetMarketVarietyList(const std::vector<uint16_t>& markets) const {
  std::vector<MarketVarietyInfo> out;
  for (uint16_t m : markets) {
    const auto it = std::find_if(m_vecMarkets.begin(), m_vecMarkets.end(),
                                 [m](const MarketVarietyInfo& held) { return held.market == m; });
    if (it != m_vecMarkets.end()) out.push_back(*it);
  }
  return out;
}

void MarketVarietyData::SetMarketVarietyInfo(const std::string& digest, std::vector<MarketVarietyInfo>& markets) {
  m_strMd5 = digest;
  m_vecMarkets.swap(markets);
}
