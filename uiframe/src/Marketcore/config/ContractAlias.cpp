#include "Marketcore/ContractAlias.h"

#include <cstring>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "win/path.h"

namespace InternalDetails {

namespace {

constexpr unsigned char kMagic[8] = {0xD6, 0x3C, 0x2B, 0x2A, 0, 0, 0, 0};
constexpr size_t kFixed = 8 + kAliasFileHeaderSize + 4;  // magic, header, record count

template <class T>
void Put(unsigned char*& p, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) *p++ = static_cast<unsigned char>(static_cast<uint64_t>(value) >> (8 * i));
}

template <class T>
T Get(const unsigned char*& p) {
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(*p++) << (8 * i);
  return static_cast<T>(v);
}

void PutText(unsigned char*& p, const char* text, size_t size) {
  std::memcpy(p, text, size);
  p[size - 1] = 0;  // always terminated on disk
  p += size;
}

void GetText(const unsigned char*& p, char* text, size_t size) {
  std::memcpy(text, p, size);
  text[size - 1] = 0;
  p += size;
}

void EncodeHeader(const AliasFileHeader& h, unsigned char* out) {
  Put(out, h.market);
  Put(out, h.seqID);
  Put(out, h.count);
  Put(out, h.sum);
}

AliasFileHeader DecodeHeader(const unsigned char* in) {
  AliasFileHeader h;
  h.market = Get<uint16_t>(in);
  h.seqID = Get<uint64_t>(in);
  h.count = Get<uint32_t>(in);
  h.sum = Get<uint64_t>(in);
  return h;
}

void TradeLog(const wchar_t* text) { WriteServiceLog(L"TradeLog", text, 20000); }

}  // namespace

void EncodeAliasInfo(const AliasInfo& item, unsigned char* out) {
  Put(out, item.id);
  Put(out, item.seqID);
  Put(out, item.extra);
  Put(out, item.valid);
  Put(out, item.market);
  PutText(out, item.code, sizeof item.code);
  PutText(out, item.name, sizeof item.name);
  PutText(out, item.spell, sizeof item.spell);
}

AliasInfo DecodeAliasInfo(const unsigned char* in) {
  AliasInfo item;
  item.id = Get<uint64_t>(in);
  item.seqID = Get<uint64_t>(in);
  item.extra = Get<uint64_t>(in);
  item.valid = Get<uint8_t>(in);
  item.market = Get<uint16_t>(in);
  GetText(in, item.code, sizeof item.code);
  GetText(in, item.name, sizeof item.name);
  GetText(in, item.spell, sizeof item.spell);
  return item;
}

size_t CAliasList::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(k.code);
  h ^= std::hash<uint64_t>()(k.id) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= std::hash<uint16_t>()(k.market) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

CAliasList::Key CAliasList::KeyOf(const AliasInfo& item) {
  return Key{item.market, item.id, std::string(item.code, strnlen(item.code, sizeof item.code))};
}

CAliasList::CAliasList(uint16_t market) : m_market(market) {
  m_header.market = market;
  ResetIndex();
  const std::wstring folder = ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\Data\\Alias\\";
  CreateFolderPath(folder.c_str());
}

void CAliasList::ResetIndex() {
  m_index = {};
  m_index.max_load_factor(1.0f);
  m_index.rehash(8);
}

std::string CAliasList::GetFilePath(bool programFolder) const {
  const std::wstring path = ConfigCopyHelper::GetInstance()->GetModuleDir(programFolder) + L"\\Data\\Alias\\" +
                            std::to_wstring(m_market) + L".dat";
  return win::ToNativePath(path);
}

bool CAliasList::ReadFile(const std::string& path, AliasFileHeader& header, std::vector<AliasInfo>& items) {
  header = AliasFileHeader{};
  items.clear();
  std::string bytes;
  if (!win::ReadWholeFile(path, bytes) || bytes.size() < kFixed) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (std::memcmp(p, kMagic, 8) != 0) return false;
  const unsigned char* countAt = p + 8 + kAliasFileHeaderSize;
  const uint32_t n = Get<uint32_t>(countAt);
  if (n == 0 || bytes.size() != kFixed + kAliasInfoSize * static_cast<uint64_t>(n) + 8) return false;
  const unsigned char* records = p + kFixed;
  if (std::memcmp(records + kAliasInfoSize * n, kMagic, 8) != 0) return false;
  header = DecodeHeader(p + 8);
  items.reserve(n);
  for (uint32_t i = 0; i < n; ++i) items.push_back(DecodeAliasInfo(records + kAliasInfoSize * i));
  return true;
}

bool CAliasList::WriteFile(const std::string& path, const AliasFileHeader& header,
                           const std::vector<AliasInfo>& items) {
  std::string bytes(kFixed + kAliasInfoSize * items.size() + 8, '\0');
  auto* p = reinterpret_cast<unsigned char*>(bytes.data());
  std::memcpy(p, kMagic, 8);
  EncodeHeader(header, p + 8);
  unsigned char* countAt = p + 8 + kAliasFileHeaderSize;
  Put(countAt, static_cast<uint32_t>(items.size()));
  unsigned char* records = p + kFixed;
  for (size_t i = 0; i < items.size(); ++i) EncodeAliasInfo(items[i], records + kAliasInfoSize * i);
  std::memcpy(records + kAliasInfoSize * items.size(), kMagic, 8);
  // Replaced whole, so an interrupted save leaves the previous list for the next start.
  return win::WriteFileAtomic(path, bytes);
}

bool CAliasList::Save(const AliasFileHeader& header, const std::vector<AliasInfo>& items) const {
  if (items.empty()) return false;
  const std::wstring folder = ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\Data\\Alias\\";
  CreateFolderPath(folder.c_str());
  return WriteFile(GetFilePath(false), header, items);
}

bool CAliasList::Load() {
  m_header = AliasFileHeader{};
  m_header.market = m_market;
  ResetIndex();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items.clear();
  }
  AliasFileHeader header;
  std::vector<AliasInfo> items;
  const bool ok = ReadFile(GetFilePath(false), header, items) || ReadFile(GetFilePath(true), header, items);
  if (!ok) return false;
  m_header = header;
  for (size_t i = 0; i < items.size(); ++i) m_index.emplace(KeyOf(items[i]), i);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_items.swap(items);
  return true;
}

void CAliasList::Reset() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items.clear();
  }
  ResetIndex();
  m_header = AliasFileHeader{};
  m_header.market = m_market;
}

uint64_t CAliasList::DelErrorMarketSeqID(uint64_t seqID) {
  size_t removed = 0;
  uint64_t newest = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<AliasInfo> kept;
    kept.reserve(m_items.size());
    for (const AliasInfo& item : m_items) {
      if (item.seqID > seqID) {
        ++removed;
      } else {
        newest = std::max(newest, item.seqID);
        kept.push_back(item);
      }
    }
    m_items.swap(kept);
    ResetIndex();
    for (size_t i = 0; i < m_items.size(); ++i) m_index.emplace(KeyOf(m_items[i]), i);
  }
  if (removed > 0) {
    TradeLog((L"Alias--DelErrorMarketSeqID num:" + std::to_wstring(removed)).c_str());
  }
  return newest;
}

AliasFileHeader CAliasList::MakeHeader(uint64_t seqID, const std::vector<AliasInfo>& items) const {
  AliasFileHeader h;
  h.market = m_market;
  h.seqID = seqID;
  for (const AliasInfo& item : items) {
    if (item.valid == 0) continue;
    ++h.count;
    h.sum += item.id;
  }
  return h;
}

void CAliasList::Replace(uint64_t seqID, const std::vector<AliasInfo>& items) {
  std::vector<AliasInfo> copy = items;
  ResetIndex();
  for (size_t i = 0; i < copy.size(); ++i) m_index.emplace(KeyOf(copy[i]), i);
  m_header = MakeHeader(seqID, copy);
  Save(m_header, copy);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_items.swap(copy);
}

void CAliasList::Merge(uint64_t seqID, const std::vector<AliasInfo>& items) {
  std::vector<AliasInfo> merged;
  GetItems(merged);
  if (merged.empty()) {
    Replace(seqID, items);
    return;
  }
  auto index = m_index;
  bool withdrawn = false;
  for (const AliasInfo& item : items) {
    Key key = KeyOf(item);
    auto it = index.find(key);
    if (it == index.end()) {
      index.emplace(std::move(key), merged.size());
      merged.push_back(item);
      continue;
    }
    if (it->second >= merged.size()) return;  // index out of step: keep everything as it was
    merged[it->second] = item;
    if (item.valid == 0) withdrawn = true;
  }
  m_index.swap(index);
  m_header = MakeHeader(seqID, merged);
  if (withdrawn) {
    TradeLog(L"Alias--Remove Invalid Data Start");
    std::vector<AliasInfo> inForce;
    for (const AliasInfo& item : merged) {
      if (item.valid != 0) inForce.push_back(item);
    }
    Save(m_header, inForce);
    TradeLog(L"Alias--Remove Invalid Data End");
  } else {
    Save(m_header, merged);
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  m_items.swap(merged);
}

void CAliasList::GetItems(std::vector<AliasInfo>& items) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  items = m_items;
}

}  // namespace InternalDetails

using InternalDetails::CAliasList;

CContractAlias* CContractAlias::sm_pInstance = nullptr;

CContractAlias* CContractAlias::GetInstance() {
  if (sm_pInstance == nullptr) sm_pInstance = new CContractAlias();
  return sm_pInstance;
}

void CContractAlias::ReleaseInstance() {
  delete sm_pInstance;
  sm_pInstance = nullptr;
}

CContractAlias::CContractAlias() { LoadFromFile(); }

bool CContractAlias::LoadFromFile() {
  const MarketcoreHooks& hooks = GetMarketcoreHooks();
  const std::vector<uint16_t> markets = hooks.allSupportMarkets ? hooks.allSupportMarkets() : std::vector<uint16_t>();
  for (const uint16_t market : markets) {
    auto& list = m_mapAliasList[market];
    if (!list) list = std::make_unique<CAliasList>(market);
    list->Load();
  }
  return true;
}

CAliasList* CContractAlias::GetMarketAliasList(uint16_t market) {
  auto it = m_mapAliasList.find(market);
  return it == m_mapAliasList.end() ? nullptr : it->second.get();
}

void CContractAlias::GetMarketAliasCheckInfo(std::vector<MarketAliasCheckInfo>& infos) {
  const MarketcoreHooks& hooks = GetMarketcoreHooks();
  const std::vector<uint16_t> markets = hooks.allSupportMarkets ? hooks.allSupportMarkets() : std::vector<uint16_t>();
  for (const uint16_t market : markets) {
    MarketAliasCheckInfo info;
    info.market = market;
    if (const CAliasList* list = GetMarketAliasList(market)) {
      const AliasFileHeader h = list->GetHeader();
      info.seqID = h.seqID;
      info.count = h.count;
      info.sum = h.sum;
    }
    infos.push_back(info);
  }
}

void CContractAlias::UpdateAliasItemAndIndex(uint64_t seqID, uint16_t market,
                                             const std::vector<InternalDetails::AliasInfo>& items) {
  if (CAliasList* list = GetMarketAliasList(market)) {
    list->Merge(seqID, items);
    return;
  }
  auto list = std::make_unique<CAliasList>(market);
  list->Replace(seqID, items);
  m_mapAliasList.emplace(market, std::move(list));
}

KeyboardItemInfo::KeyboardItemInfo() = default;
KeyboardItemInfo::KeyboardItemInfo(const KeyboardItemInfo&) = default;
KeyboardItemInfo& KeyboardItemInfo::operator=(const KeyboardItemInfo&) = default;
KeyboardItemInfo::~KeyboardItemInfo() = default;

namespace {

// Code page 936 text into a UTF-16 field, cut to the space available without splitting a pair.
template <size_t N>
void CopyField(char16_t (&field)[N], const char* gbk, size_t gbkBytes) {
  const std::string text(gbk, strnlen(gbk, gbkBytes));
  const std::wstring wide = GbkToWString(text.c_str());
  size_t n = 0;
  for (const wchar_t c : wide) {
    const uint32_t cp = static_cast<uint32_t>(c);
    const size_t units = cp > 0xFFFF ? 2 : 1;
    if (n + units > N - 1) break;
    if (units == 2) {
      field[n++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      field[n++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      field[n++] = static_cast<char16_t>(cp);
    }
  }
  field[n] = 0;
}

}  // namespace

void CContractAlias::GenHotkeyItem(std::vector<KeyboardItemInfo>& items) {
  for (const auto& [market, list] : m_mapAliasList) {  // std::map: ascending markets
    if (!list) continue;
    std::vector<InternalDetails::AliasInfo> copy;
    list->GetItems(copy);
    for (const InternalDetails::AliasInfo& alias : copy) {
      if (alias.market == 90 || alias.valid == 0) continue;
      KeyboardItemInfo item;
      CopyField(item.code, alias.code, sizeof alias.code);
      CopyField(item.spell, alias.spell, sizeof alias.spell);
      CopyField(item.name, alias.name, sizeof alias.name);
      const int low = alias.market & 0xFF;
      item.first = low * 256;
      item.second = 1;
      item.third = 256;
      item.market = static_cast<int16_t>(low);
      CComPtr<KeyboardItemPackager> holder(new KeyboardItemPackager);
      holder->m_data = item;  // a copy with an empty parameter
      item.param = holder;
      items.push_back(std::move(item));
    }
  }
}
