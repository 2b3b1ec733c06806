#include "Marketcore/refdata/ListFilterData.h"

#include <cstring>
#include <filesystem>

#include "Marketcore/BufferReader.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/refdata/RefDataHooks.h"
#include "Marketcore/refdata/TaggedDataFile.h"
#include "win/path.h"

namespace {

constexpr wchar_t kFile[] = L"\\Data\\listfilter.dat";

void Log(const std::wstring& text) { CTradeLog::GetInstance()->TradeLog(text.c_str()); }

MarketCode CodeOf(const ListFilterDataMgr::Entry& e) {
  return MarketCode(e.market, std::string(e.code, strnlen(e.code, sizeof e.code)));
}

}  // namespace

ListFilterNeighbours& GetListFilterNeighbours() {
  static ListFilterNeighbours hooks;
  return hooks;
}

ListFilterDataMgr* ListFilterDataMgr::sm_pInstance = nullptr;

ListFilterDataMgr* ListFilterDataMgr::GetInstance() {
  if (!sm_pInstance) sm_pInstance = new ListFilterDataMgr();
  return sm_pInstance;
}

void ListFilterDataMgr::ReleaseInstance() {
  delete sm_pInstance;
  sm_pInstance = nullptr;
}

std::wstring ListFilterDataMgr::GetStoreFileName() {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + kFile;
}

bool ListFilterDataMgr::DoLoadData(const std::wstring& path, int32_t& count, std::string& digest, std::string& data) {
  return tagged_file::Load(path, count, digest, data);
}

ListFilterDataMgr::ListFilterDataMgr() {
  std::wstring path = GetStoreFileName();
  std::error_code ec;
  if (!std::filesystem::exists(win::ToNativePath(path), ec))
    path = ConfigCopyHelper::GetInstance()->GetModuleDir(true) + kFile;
  int32_t count = 0;
  std::string digest, data;
  if (DoLoadData(path, count, digest, data) && ParseData(count, data.data(), static_cast<int>(data.size())))
    m_strMd5 = digest;
}

bool ListFilterDataMgr::ParseData(int count, const char* data, int length) {
  if (!data || length < 1) return false;
  std::vector<Group> groups;
  std::set<MarketCode> sets[5];  // by entry type 1 to 4
  BufferReader r(data, static_cast<size_t>(length));
  for (int g = 0; g < count; ++g) {
    Group group;
    if (!r.ReadUInt8(group.kind) || !r.ReadUInt16(group.itemCount)) return false;
    for (uint16_t i = 0; i < group.itemCount; ++i) {
      Item item;
      std::string title;
      uint16_t entries = 0;
      if (!r.ReadString(item.name) || !r.ReadString(title) || !r.ReadUInt16(entries)) return false;
      if (static_cast<size_t>(entries) * 22 > r.Remaining()) return false;
      item.title = Utf8ToGbk(title.c_str());
      item.entryCount = entries;
      item.entries.resize(entries);
      for (Entry& e : item.entries) {
        r.ReadUInt16(e.market);
        r.ReadBytes(e.code, sizeof e.code);
        r.ReadUInt16(e.value);
        r.ReadUInt16(e.type);
        if (e.type >= 1 && e.type <= 4) sets[e.type].insert(CodeOf(e));
      }
      group.items.push_back(std::move(item));
    }
    groups.push_back(std::move(group));
  }
  m_vecGroups = std::move(groups);
  const ListFilterNeighbours& n = GetListFilterNeighbours();
  if (n.updateMainContract) n.updateMainContract(sets[3], sets[4]);
  else NoteMissingRefData("main-contract marks (CTradeCoperation::UpdateMainContract)");
  if (n.updateMainContinuousContract) n.updateMainContinuousContract(sets[1], sets[2]);
  else NoteMissingRefData("main-continuous marks (CTradeCoperation::UpdateMainContinuousContract)");
  return true;
}

void ListFilterDataMgr::DoSaveData(const std::string& digest, int count, const char* data, int length) {
  if (!data) return;
  if (!ParseData(count, data, length)) {
    Log(L"ListFilterDataMgr::Failed to ParseData");
    return;
  }
  // The digest in memory stays the one loaded at creation: the server is told the stored file's version
  // only from the next start on.
  if (digest.empty()) return;
  std::wstring error;
  if (tagged_file::Save(GetStoreFileName(), count, digest, data, length, error) ==
      tagged_file::SaveResult::kWriteFailed)
    Log(L"ListFilterDataMgr::DoSaveData " + error);
}
