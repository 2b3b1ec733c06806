#include "Marketcore/watchlist/OwnChoiceInterface.h"

#include <algorithm>
#include <ctime>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/ReqHttpToJson.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/TradeServerManager.h"
#include "MissingPiece.h"
#include "WatchListFiles.h"
#include "win/profile.h"

WatchListHooks& GetWatchListHooks() {
  static WatchListHooks hooks;
  return hooks;
}

WatchListServiceSettings& GetWatchListServiceSettings() {
  static WatchListServiceSettings settings;
  return settings;
}

namespace DERURIR {

namespace {

const wchar_t kLog[] = L"Marketcore";

std::wstring W(const std::string& gbk) { return GbkToWString(gbk.c_str()); }
std::string G(const std::wstring& wide) { return WideToGbk(wide.c_str()); }

bool Has(const std::vector<MarketCode>& codes, const MarketCode& code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool NameIsGuest(const CString& name) { return name.IsEmpty() || name.CompareNoCase(L"guest") == 0; }

std::wstring Format(const wchar_t* fmt, const std::wstring& arg) {
  std::wstring out = fmt;
  const size_t at = out.find(L"%s");
  if (at != std::wstring::npos) out.replace(at, 2, arg);
  return out;
}

// "code#market;code#market" (recently viewed and guest files).
std::wstring HashList(const std::vector<MarketCode>& codes) {
  std::wstring out;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i != 0) out += L";";
    out += W(codes[i].code) + L"#" + std::to_wstring(static_cast<unsigned>(codes[i].market));
  }
  return out;
}

std::vector<MarketCode> ParseHashList(const std::wstring& value) {
  std::vector<MarketCode> codes;
  std::vector<std::wstring> items;
  SplitWString(items, value.c_str(), L";");
  for (const std::wstring& item : items) {
    std::vector<std::wstring> parts;
    SplitWString(parts, item.c_str(), L"#");
    MarketCode code;
    if (!parts.empty()) code.code = G(parts[0]);
    if (parts.size() > 1) code.market = static_cast<uint16_t>(wcstol(parts[1].c_str(), nullptr, 10));
    codes.push_back(code);
  }
  return codes;
}

std::wstring ReadIni(const std::wstring& path, const wchar_t* section, const wchar_t* key, DWORD size) {
  std::vector<wchar_t> buffer(size, 0);
  GetPrivateProfileStringW(section, key, L"", buffer.data(), size, path.c_str());
  return buffer.data();
}

bool FolderExists(const std::wstring& path) {
  base::FilePath p;
  return p.AssignString(path) && p.IsDirectory();
}

}  // namespace

const std::set<int>& GetSupportMarket() {
  static const std::set<int> markets{0,   1,   2,   90,  100, 101, 102, 103, 104, 108, 109, 110, 111, 112,
                                     113, 114, 115, 118, 119, 120, 121, 122, 123, 124, 130, 131, 132, 133,
                                     134, 139, 140, 141, 142, 151, 159, 220, 225, 226, 246, 251};
  return markets;
}

OwnChoiceInterface* OwnChoiceInterface::m_pInstance = nullptr;

OwnChoiceInterface* OwnChoiceInterface::GetInstance() {
  if (m_pInstance == nullptr) m_pInstance = new OwnChoiceInterface();
  return m_pInstance;
}

void OwnChoiceInterface::ReleaseInstance() {
  delete m_pInstance;
  m_pInstance = nullptr;
}

void OwnChoiceInterface::ShowNotice(HWND owner, const std::wstring& text) {
  auto& box = GetWatchListHooks().messageBox;
  if (!box) {
    NoteMissingPiece(kLog, L"common message box (\"MessageBox.Dialog\") for watch-list notices");
    return;
  }
  box(owner, text);
}

OwnChoiceInterface::OwnChoiceInterface() {
  m_configDownloader = std::make_unique<ReqHttpToJson>();
  RefreshCurrentUser();
  ReadRecentlyView();
  RequestFreqencyConfig_PC();
}

OwnChoiceInterface::~OwnChoiceInterface() {
  // Transfers still running stop here; their completions never reach this object.
  m_configDownloader.reset();
  for (ReqHttpToJson* http : m_vecBusyHttp) delete http;
  for (ReqHttpToJson* http : m_vecIdleHttp) delete http;
}

SelfSelectData* OwnChoiceInterface::GetGuest() {
  if (!m_pGuest) m_pGuest = std::make_unique<SelfSelectData>(SELECT_TYPE_GUEST);
  return m_pGuest.get();
}
SelfSelectData* OwnChoiceInterface::GetRemote() {
  if (!m_pRemote) m_pRemote = std::make_unique<SelfSelectData>(SELECT_TYPE_SERVER);
  return m_pRemote.get();
}
SelfSelectData* OwnChoiceInterface::GetTemp() {
  if (!m_pTemp) m_pTemp = std::make_unique<SelfSelectData>(SELECT_TYPE_EDIT);
  return m_pTemp.get();
}
SelfSelectData* OwnChoiceInterface::GetOld() {
  if (!m_pOld) m_pOld = std::make_unique<SelfSelectData>(SELECT_TYPE_OLD);
  return m_pOld.get();
}

SelfSelectData* OwnChoiceInterface::GetLocal() {
  RefreshCurrentUser();
  if (IsCurrentGuest()) return GetGuest();
  if (!m_pLocal) m_pLocal = std::make_unique<SelfSelectData>(SELECT_TYPE_LOCAL);
  return m_pLocal.get();
}

void OwnChoiceInterface::RefreshCurrentUser() {
  LOGON_USER_PROFILE* last = PassUserMgr::GetInstance()->GetLastUser();
  if (last != nullptr) m_curUser = *last;
}

void OwnChoiceInterface::RefreshOwnChoice() {
  RefreshCurrentUser();
  m_bGuestChoiceChecked = false;
}

bool OwnChoiceInterface::IsCurrentGuest() const { return NameIsGuest(m_curUser.Name); }

bool OwnChoiceInterface::CheckSyncLocalChoice(HWND) {
  if (IsCurrentGuest()) {
    m_bGuestChoiceChecked = false;
    return false;
  }
  SelfSelectData* guest = GetGuest();
  if (guest->GetSelectGroupCount() == 0 || m_bGuestChoiceChecked) return false;
  if (!m_pLocal || m_pLocal->GetSelectGroupCount() == 0) return false;
  m_bGuestChoiceChecked = true;
  auto& hooks = GetWatchListHooks();
  std::vector<MarketCode> codes;
  for (const MarketCode& code : guest->GetData()[0].stockList) {
    const bool live = hooks.isLiveInstrument ? hooks.isLiveInstrument(code, false) : false;
    if (live && !Has(m_pLocal->GetData()[0].stockList, code)) codes.push_back(code);
  }
  if (codes.empty()) return true;
  if (!hooks.dlgMessageBox) {
    NoteMissingPiece(kLog, L"skinned message box (DlgMessageBox) for the guest contracts offer");
    return true;
  }
  std::wstring text = L"\u60a8\u7684\u672c\u5730\u6709" + std::to_wstring(codes.size()) +
                      L"\u4e2a\u81ea\u9009\u80a1\uff0c\u662f\u5426\u52a0\u5165\u81ea\u9009?";
  if (hooks.dlgMessageBox(nullptr, text, L"\u63d0\u793a\u4fe1\u606f") == 1) {
    m_pLocal->AddStock_PC(0, codes, nullptr);
    ClearGuestChoice();
  }
  return true;
}

void OwnChoiceInterface::RegistDataReceiveCallback(vex::delegate<void(int)> callback) {
  m_vecDataCallback.push_back(std::move(callback));
}

void OwnChoiceInterface::CopyTempGroupInfo() { GetTemp()->SetData(GetLocal()->GetData()); }

bool OwnChoiceInterface::CheckChoiceOperationChange() {
  if (!m_pLocal) m_pLocal = std::make_unique<SelfSelectData>(SELECT_TYPE_LOCAL);
  return GetTemp()->GetData() != m_pLocal->GetData();
}

void OwnChoiceInterface::ConfirmTempOperation() {
  if (!m_pLocal) m_pLocal = std::make_unique<SelfSelectData>(SELECT_TYPE_LOCAL);
  m_pLocal->SetData(GetTemp()->GetData());
  GetTemp()->Clear();
  RequestUpdateAll_PC(false);
}

void OwnChoiceInterface::SaveTempCodelist(std::vector<MarketCode>& codes) { m_vecTempCodeList = codes; }

MarketCode OwnChoiceInterface::GetAdjacentTempCode(const MarketCode& code, int offset) const {
  auto it = std::find(m_vecTempCodeList.begin(), m_vecTempCodeList.end(), code);
  if (it == m_vecTempCodeList.end()) return code;
  const long n = static_cast<long>(m_vecTempCodeList.size());
  long j = (static_cast<long>(it - m_vecTempCodeList.begin()) + offset) % n;
  if (j < 0) j += n;
  return m_vecTempCodeList[static_cast<size_t>(j)];
}

void OwnChoiceInterface::GetChoiceNameList(std::vector<CString>& names) {
  names.clear();
  names.emplace_back(L"\u9ed8\u8ba4\u81ea\u9009");
  names.emplace_back(L"\u81ea\u9009\u671f\u8d27");
  names.emplace_back(L"\u6211\u7684\u6301\u4ed3");
  RefreshCurrentUser();
  if (!IsCurrentGuest()) {
    const auto& groups = GetLocal()->GetData();
    for (size_t i = 1; i < groups.size(); ++i) names.emplace_back(W(groups[i].name).c_str());
  }
  names.emplace_back(L"\u6700\u8fd1\u6d4f\u89c8");
}

int OwnChoiceInterface::GetChoiceTabCount() {
  std::vector<CString> names;
  GetChoiceNameList(names);
  return static_cast<int>(names.size());
}

bool OwnChoiceInterface::GetChoiceNameGroup(const int& tab, CString& text, bool& system) {
  std::vector<CString> names;
  GetChoiceNameList(names);
  if (tab < 0 || tab >= static_cast<int>(names.size())) return false;
  text = names[static_cast<size_t>(tab)];
  system = tab < 3 || tab == static_cast<int>(names.size()) - 1;
  return true;
}

int OwnChoiceInterface::GetChoiceTabIndex(const CString& text, const bool& system) {
  std::vector<CString> names;
  GetChoiceNameList(names);
  const int last = static_cast<int>(names.size()) - 1;
  if (system) {
    for (int i = 0; i < 3; ++i)
      if (names[static_cast<size_t>(i)] == text) return i;
    return names[static_cast<size_t>(last)] == text ? last : -1;
  }
  for (int i = 3; i < last; ++i)
    if (names[static_cast<size_t>(i)] == text) return i;
  return -1;
}

bool OwnChoiceInterface::CheckInOwnList(const MarketCode& code) {
  for (const GroupItem& group : GetLocal()->GetData())
    if (Has(group.stockList, code)) return true;
  return false;
}

void OwnChoiceInterface::MarkChoice(const MarketCode& code, bool mark) {
  auto& hook = GetWatchListHooks().markInstrument;
  if (!hook) {
    NoteMissingPiece(kLog, L"watch-list mark of the code dictionary entries");
    return;
  }
  hook(code, mark);
}

void OwnChoiceInterface::ClearMarkChoice() {
  for (const GroupItem& group : GetLocal()->GetData())
    for (const MarketCode& code : group.stockList) MarkChoice(code, false);
}

int OwnChoiceInterface::GetPositionCount() const {
  auto& hooks = GetWatchListHooks();
  if (!hooks.positionInstruments || !hooks.codeOfInstrument) {
    NoteMissingPiece(kLog, L"position records of the futures trading protocol");
    return 0;
  }
  std::vector<MarketCode> distinct;
  for (const std::string& id : hooks.positionInstruments()) {
    const MarketCode code = hooks.codeOfInstrument(id);
    if (!Has(distinct, code)) distinct.push_back(code);
  }
  return static_cast<int>(distinct.size());
}

void OwnChoiceInterface::RequestOwnChoiceQuote(int index) {
  SelfSelectData* local = GetLocal();
  if (index < 0 || index >= local->GetSelectGroupCount()) return;
  auto& hook = GetWatchListHooks().requestQuote;
  if (!hook) {
    NoteMissingPiece(kLog, L"quote subscription of watch-list codes");
    return;
  }
  hook(256, local->GetData()[static_cast<size_t>(index)].stockList);
}

void OwnChoiceInterface::RequestRecentlyQuote() {
  auto& hook = GetWatchListHooks().requestQuote;
  if (!hook) {
    NoteMissingPiece(kLog, L"quote subscription of watch-list codes");
    return;
  }
  hook(768, m_vecRecentlyView);
}

bool OwnChoiceInterface::IsChinaDerurirMarket(int market) {
  return market == 113 || market == 114 || market == 115 || market == 142 || market == 220 || market == 225;
}

MarketCode OwnChoiceInterface::ConvertOldMarket8Code(const MarketCode& code) const {
  MarketCode out(220, code.code);
  if (code.code.size() <= 5) return out;
  auto& hooks = GetWatchListHooks();
  if (hooks.market220CodeOf) {
    const std::string mapped = hooks.market220CodeOf(code.code);
    if (!mapped.empty()) {
      out.code = mapped;
      return out;
    }
  }
  static const std::pair<const char*, const char*> kVarieties[] = {{"0411", "IF"}, {"0511", "TF"}, {"0611", "IC"},
                                                                   {"0711", "IH"}, {"1311", "TS"}, {"1111", "T"},
                                                                   {"1511", "IM"}};
  const std::string head = code.code.substr(0, 4);
  const std::string month = code.code.substr(4, 2);
  out.code.clear();
  for (const auto& [number, letters] : kVarieties) {
    if (head != number) continue;
    int date = hooks.serverDate ? hooks.serverDate() : 0;
    int year = date / 10000;
    int currentMonth = date / 100 % 100;
    if (year == 0) {
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      year = local.tm_year + 1900;
      currentMonth = local.tm_mon + 1;
    }
    if (std::atoi(month.c_str()) < currentMonth) ++year;
    char yy[8];
    std::snprintf(yy, sizeof yy, "%02d", year % 100);
    out.code = std::string(letters) + yy + month;
  }
  return out;
}

void OwnChoiceInterface::TradeLog(const std::wstring& text) const { CTradeLog::GetInstance()->TradeLog(text.c_str()); }

void OwnChoiceInterface::NotifyListsChanged(bool toAbnormalWindow) {
  auto& hooks = GetWatchListHooks();
  if (hooks.postBroadcast) {
    hooks.postBroadcast(BC_WATCHLIST_GROUPS_LOADED);
  } else {
    NoteMissingPiece(kLog, L"view manager broadcast of watch-list changes");
  }
  if (hooks.postFrameCommand) {
    hooks.postFrameCommand(0, BC_WATCHLIST_GROUPS_LOADED, 0, false);
    if (toAbnormalWindow) hooks.postFrameCommand(1, BC_WATCHLIST_GROUPS_LOADED, 0, false);
  }
}

void OwnChoiceInterface::BroadcastAfterUpload() {
  auto& hooks = GetWatchListHooks();
  if (hooks.postBroadcast) hooks.postBroadcast(BC_WATCHLIST_GROUPS_LOADED);
}

// ---- Local files -------------------------------------------------------------------------------------

std::wstring OwnChoiceInterface::GuestFilePath() const {
  const std::wstring root = ConfigCopyHelper::GetInstance()->GetModuleDir(false);
  return root.empty() ? std::wstring() : root + L"\\trade\\config\\GuestChoice.ini";
}

std::wstring OwnChoiceInterface::UserFilePath(const std::string& uid) const {
  const std::wstring root = ConfigCopyHelper::GetInstance()->GetModuleDir(false);
  if (root.empty() || uid.empty()) return {};
  return root + L"\\config\\User\\" + W(uid) + L"\\SelfSelectNew.ini";
}

bool OwnChoiceInterface::LoadUserFile(const std::wstring& path, std::vector<GroupItem>& groups,
                                      std::wstring& uploaded) {
  std::wstring usable;
  const WatchListFileCheck check = PrepareUserFile(path, usable);
  if (check == WatchListFileCheck::kCorruptRestored) {
    TradeLog(L"[self select] load group info : damaged file kept aside, last good copy restored");
  } else if (check == WatchListFileCheck::kCorruptEmpty) {
    TradeLog(L"[self select] load group info : damaged file kept aside, no good copy, list empty");
  }
  if (usable.empty()) return false;
  WatchListIniReader ini;
  if (!ini.Load(usable)) return false;
  auto readCodes = [&](const std::wstring& value) {
    std::vector<MarketCode> codes;
    std::vector<std::wstring> items;
    SplitWString(items, value.c_str(), L",");
    for (const std::wstring& item : items) {
      std::vector<std::wstring> parts;
      SplitWString(parts, item.c_str(), L".");
      if (parts.size() != 2) continue;
      MarketCode code(static_cast<uint16_t>(std::atoi(G(parts[0]).c_str())), G(parts[1]));
      if (code.market == 8) code = ConvertOldMarket8Code(code);
      codes.push_back(code);
    }
    return codes;
  };
  std::vector<std::wstring> names;
  SplitWString(names, ini.Value(L"SelfSelect", L"GroupList", 20000).c_str(), L",");
  int defaultIndex = -1;
  for (const std::wstring& name : names) {
    GroupItem group;
    group.name = G(name);
    group.stockList = readCodes(ini.Value(L"GroupStock", name, 20000));
    std::vector<std::wstring> version;
    SplitWString(version, ini.Value(L"GroupVersion", name, 20000).c_str(), L",");
    if (version.size() == 2) {
      group.gid = G(version[0]);
      group.ver = G(version[1]);
    }
    if (group.name == DefaultGroupName()) defaultIndex = static_cast<int>(groups.size());
    groups.push_back(std::move(group));
  }
  if (defaultIndex >= 0)
    groups[static_cast<size_t>(defaultIndex)].topList = readCodes(ini.Value(L"SelfSelect", L"TopStock", 20000));
  uploaded = ini.Value(L"Uploaded", L"Uploaded", 200);
  return true;
}

bool OwnChoiceInterface::WriteUserFile(const std::wstring& path, const std::vector<GroupItem>& groups,
                                       bool notUploaded) {
  auto codes = [](const std::vector<MarketCode>& list) {
    std::wstring out;
    for (size_t i = 0; i < list.size(); ++i) {
      if (i != 0) out += L",";
      out += std::to_wstring(static_cast<int>(list[i].market)) + L"." + W(list[i].code);
    }
    return out;
  };
  WatchListIni ini;
  std::wstring groupList;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (i != 0) groupList += L",";
    groupList += W(groups[i].name);
  }
  ini.Add(L"SelfSelect", L"GroupList", groupList);
  const bool defaultFirst = !groups.empty() && groups[0].name == DefaultGroupName();
  ini.Add(L"SelfSelect", L"TopStock", defaultFirst ? codes(groups[0].topList) : std::wstring());
  for (const GroupItem& group : groups) ini.Add(L"GroupStock", W(group.name), codes(group.stockList));
  for (const GroupItem& group : groups) ini.Add(L"GroupVersion", W(group.name), W(group.gid) + L"," + W(group.ver));
  ini.Add(L"Uploaded", L"Uploaded", notUploaded ? L"0" : L"1");
  return WriteUserFileAtomically(path, ini);
}

bool OwnChoiceInterface::LoadGroupInfo() {
  GetOld();
  for (const GroupItem& group : m_pOld->GetData())
    for (const MarketCode& code : group.stockList) MarkChoice(code, false);
  GetLocal()->Clear();
  GetRemote()->Clear();
  RefreshCurrentUser();
  const std::string uid = G(m_curUser.UID.GetString());
  if (IsCurrentGuest()) {
    TradeLog(L"[self select] load group info : guest");
    auto& hooks = GetWatchListHooks();
    auto live = [&](const MarketCode& code, bool supported) {
      if (!hooks.isLiveInstrument) {
        NoteMissingPiece(kLog, L"code dictionary test of the guest watch list");
        return false;
      }
      return hooks.isLiveInstrument(code, supported);
    };
    auto read = [&](const wchar_t* key, bool supported) {
      std::vector<MarketCode> kept;
      for (MarketCode code : ParseHashList(ReadIni(GuestFilePath(), L"Guest", key, 20000))) {
        if (code.market == 8) code = ConvertOldMarket8Code(code);
        if (live(code, supported)) kept.push_back(code);
      }
      return kept;
    };
    GroupItem group;
    group.gid = "0";
    group.name = DefaultGroupName();
    group.ver = "0";
    group.stockList = read(L"Choice", true);
    group.topList = read(L"Horder", false);
    GetGuest()->SetData({group});
  } else if (!uid.empty()) {
    TradeLog(Format(L"[self select] load group info : uid %s", W(uid)));
    const std::wstring path = UserFilePath(uid);
    if (!FolderExists(path.substr(0, path.find_last_of(L'\\')))) {
      TradeLog(Format(L"[self select] load group info : file not exist, uid %s", W(uid)));
      RequestGroupInfo_PC();
      return false;
    }
    std::vector<GroupItem> groups;
    std::wstring uploaded;
    LoadUserFile(path, groups, uploaded);
    m_pLocal->SetData(groups);
    GetRemote()->SetData(groups);
    if (uploaded.empty() || uploaded == L"1") {
      RequestGroupInfo_PC();
    } else {
      TradeLog(L"uploaded=0, send to server again when restart");
      RequestUpdateAll_PC(true);
    }
  }
  GetOld()->SetData(GetLocal()->GetData());
  for (const GroupItem& group : m_pOld->GetData())
    for (const MarketCode& code : group.stockList) MarkChoice(code, true);
  NotifyListsChanged(false);
  auto& picker = GetWatchListHooks().notifyContractPicker;
  if (!picker) {
    NoteMissingPiece(kLog, L"dialog factory (contract picker notice)");
    return false;
  }
  return picker();
}

bool OwnChoiceInterface::DoSaveGroupInfo(bool notUploaded) {
  GetOld();
  for (const GroupItem& group : m_pOld->GetData())
    for (const MarketCode& code : group.stockList) MarkChoice(code, false);
  RefreshCurrentUser();
  if (IsCurrentGuest()) {
    const std::wstring path = GuestFilePath();
    if (path.empty() || GetGuest()->GetSelectGroupCount() == 0) return false;
    CreateParentFolders(path.c_str());
    const GroupItem& group = GetGuest()->GetData()[0];
    WritePrivateProfileStringW(L"Guest", L"Choice", HashList(group.stockList).c_str(), path.c_str());
    WritePrivateProfileStringW(L"Guest", L"Horder", HashList(group.topList).c_str(), path.c_str());
  } else {
    const std::string uid = G(m_curUser.UID.GetString());
    if (!uid.empty()) {
      const std::wstring path = UserFilePath(uid);
      CreateParentFolders(path.c_str());
      if (!WriteUserFile(path, GetLocal()->GetData(), notUploaded))
        TradeLog(Format(L"[self select] save group info failed, uid %s", W(uid)));
    }
  }
  GetOld()->SetData(GetLocal()->GetData());
  for (const GroupItem& group : m_pOld->GetData())
    for (const MarketCode& code : group.stockList) MarkChoice(code, true);
  CheckSyncLocalChoice(nullptr);
  NotifyListsChanged(true);
  auto& picker = GetWatchListHooks().notifyContractPicker;
  if (!picker) {
    NoteMissingPiece(kLog, L"dialog factory (contract picker notice)");
    return false;
  }
  return picker();
}

void OwnChoiceInterface::ClearGuestChoice() {
  const std::wstring path = GuestFilePath();
  if (path.empty()) return;
  GetGuest()->Clear();
  CreateParentFolders(path.c_str());
  WritePrivateProfileStringW(L"Guest", L"Choice", L"", path.c_str());
  WritePrivateProfileStringW(L"Guest", L"Horder", L"", path.c_str());
}

// ---- Recently viewed ---------------------------------------------------------------------------------

std::wstring OwnChoiceInterface::RecentlyFilePath() const {
  const std::wstring root = ConfigCopyHelper::GetInstance()->GetModuleDir(false);
  return root.empty() ? std::wstring() : root + L"\\trade\\config\\Recently.ini";
}

void OwnChoiceInterface::SaveRecentlyView() const {
  const std::wstring path = RecentlyFilePath();
  CreateParentFolders(path.c_str());
  WritePrivateProfileStringW(L"Recent", L"Recent", HashList(m_vecRecentlyView).c_str(), path.c_str());
}

void OwnChoiceInterface::NotifyRecently(int command, LPARAM lParam) {
  auto& hooks = GetWatchListHooks();
  if (hooks.postBroadcast) {
    hooks.postBroadcast(command);
  } else {
    NoteMissingPiece(kLog, L"view manager broadcast of watch-list changes");
  }
  if (hooks.postFrameCommand) hooks.postFrameCommand(0, command, lParam, true);
}

void OwnChoiceInterface::AddRecentlyView(MarketCode code) {
  if (code.code.empty()) return;
  auto it = std::find(m_vecRecentlyView.begin(), m_vecRecentlyView.end(), code);
  if (it != m_vecRecentlyView.end()) m_vecRecentlyView.erase(it);
  m_vecRecentlyView.insert(m_vecRecentlyView.begin(), code);
  if (m_vecRecentlyView.size() > 50) m_vecRecentlyView.pop_back();
  if (RecentlyFilePath().empty()) return;
  SaveRecentlyView();
  NotifyRecently(BC_RECENTLY_VIEWED_ADDED, 1);
}

void OwnChoiceInterface::DeleteRecentlyView(MarketCode code) {
  if (code.code.empty() || m_vecRecentlyView.empty()) return;
  auto it = std::find(m_vecRecentlyView.begin(), m_vecRecentlyView.end(), code);
  if (it == m_vecRecentlyView.end()) return;
  m_vecRecentlyView.erase(it);
  if (RecentlyFilePath().empty()) return;
  SaveRecentlyView();
  NotifyRecently(BC_RECENTLY_VIEWED_DELETED, 0);
}

void OwnChoiceInterface::DeleteRecentlyView(std::vector<MarketCode> codes) {
  for (const MarketCode& code : codes) {
    auto it = std::find(m_vecRecentlyView.begin(), m_vecRecentlyView.end(), code);
    if (it != m_vecRecentlyView.end()) m_vecRecentlyView.erase(it);
  }
  if (RecentlyFilePath().empty()) return;
  SaveRecentlyView();
  NotifyRecently(BC_RECENTLY_VIEWED_DELETED, 0);
}

void OwnChoiceInterface::ClearRecentlyView() {
  m_vecRecentlyView.clear();
  SaveRecentlyView();
  NotifyRecently(BC_RECENTLY_VIEWED_CLEARED, 0);
}

void OwnChoiceInterface::ReadRecentlyView() {
  m_vecRecentlyView.clear();
  const std::wstring path = RecentlyFilePath();
  if (path.empty()) return;
  m_vecRecentlyView = ParseHashList(ReadIni(path, L"Recent", L"Recent", 1000));
}

// ---- Filters -----------------------------------------------------------------------------------------

std::wstring OwnChoiceInterface::FilterFilePath(bool guest, const std::string& uid) const {
  const std::wstring root = ConfigCopyHelper::GetInstance()->GetModuleDir(false);
  if (root.empty()) return {};
  if (guest) return root + L"\\trade\\config\\GuestChoiceFilter.ini";
  return root + L"\\config\\User\\" + W(uid) + L"\\SelfSelectFilter.ini";
}

namespace {

void ParseFilter(const std::wstring& value, std::vector<int>& flags) {
  std::vector<std::wstring> pairs;
  SplitWString(pairs, value.c_str(), L",");
  for (const std::wstring& pair : pairs) {
    std::vector<std::wstring> parts;
    SplitWString(parts, pair.c_str(), L"|");
    if (parts.size() != 2) continue;
    const long index = wcstol(parts[0].c_str(), nullptr, 10);
    if (index >= 0 && index < static_cast<long>(flags.size()))
      flags[static_cast<size_t>(index)] = static_cast<int>(wcstol(parts[1].c_str(), nullptr, 10));
  }
}

const std::vector<int> kAllCategories{1, 1, 1, 1, 1};

}  // namespace

void OwnChoiceInterface::LoadFilterType() {
  m_vecFilterType = kAllCategories;
  if (IsCurrentGuest()) {
    TradeLog(L"[self select] load filter info : guest");
    ParseFilter(ReadIni(FilterFilePath(true, ""), L"Guest", L"Filter", 20000), m_vecFilterType);
    return;
  }
  const std::string uid = G(m_curUser.UID.GetString());
  if (uid.empty()) return;
  TradeLog(Format(L"[self select] load filter info : uid %s", W(uid)));
  const std::wstring path = FilterFilePath(false, uid);
  if (FolderExists(path.substr(0, path.find_last_of(L'\\')))) {
    ParseFilter(ReadIni(path, L"SelfSelect", L"Filter", 20000), m_vecFilterType);
  } else {
    TradeLog(Format(L"[self select] load filter info : file not exist, uid %s set to selectall", W(uid)));
  }
}

void OwnChoiceInterface::SetFilterType(std::vector<int>& flags) {
  m_vecFilterType = flags;
  std::wstring value;
  for (size_t i = 0; i < flags.size(); ++i) {
    if (i != 0) value += L",";
    value += std::to_wstring(i) + L"|" + std::to_wstring(flags[i]);
  }
  if (IsCurrentGuest()) {
    TradeLog(L"[self select] save filter info : guest");
    const std::wstring path = FilterFilePath(true, "");
    CreateParentFolders(path.c_str());
    WritePrivateProfileStringW(L"Guest", L"Filter", value.c_str(), path.c_str());
  } else {
    const std::string uid = G(m_curUser.UID.GetString());
    if (!uid.empty()) {
      TradeLog(Format(L"[self select] save filter info : uid %s", W(uid)));
      const std::wstring path = FilterFilePath(false, uid);
      CreateParentFolders(path.c_str());
      WritePrivateProfileStringW(L"SelfSelect", L"Filter", value.c_str(), path.c_str());
    }
  }
  NotifyListsChanged(false);
}

int OwnChoiceInterface::CurrentFilterStatus(std::string uid) {
  if (uid.empty()) return m_vecFilterType != kAllCategories ? 1 : 0;
  const std::wstring path = FilterFilePath(false, uid);
  if (!FolderExists(path.substr(0, path.find_last_of(L'\\')))) return 0;
  std::vector<int> flags = kAllCategories;
  ParseFilter(ReadIni(path, L"SelfSelect", L"Filter", 20000), flags);
  return flags != kAllCategories ? 1 : 0;
}

CString OwnChoiceInterface::GetFilterTip() const {
  if (m_vecFilterType == kAllCategories) return CString();
  static const wchar_t* const kLabels[] = {L"\u671f\u8d27\u3001", L"\u6caa\u6df1\u4eac\u3001", L"\u80a1\u8f6c\u3001",
                                           L"\u57fa\u91d1\u3001", L"\u5176\u4ed6\u3001"};
  std::wstring tip;
  for (size_t i = 0; i < 5 && i < m_vecFilterType.size(); ++i)
    if (m_vecFilterType[i] != 0) tip += kLabels[i];
  if (tip.size() > 1) tip.pop_back();
  return CString((L"\u5df2\u7b5b\u9009\uff1a" + tip).c_str());
}

}  // namespace DERURIR
