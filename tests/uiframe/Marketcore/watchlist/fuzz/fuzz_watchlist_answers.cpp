// The first byte picks the answer handler (query, full update, addition, deletion, group order, name
// check, frequency configuration); the rest is the answer body as the service sent it.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <rapidjson/document.h>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/TradeAnswers.h"
#include "Marketcore/watchlist/OwnChoiceInterface.h"
#include "Marketcore/watchlist/PassUserMgr.h"
#include "win/registry.h"

namespace {

using DERURIR::GroupItem;

void UsePrivateRoot() {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "fuzz_watchlist_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) abort();
  const fs::path root = fs::path(pattern) / "userroot";
  fs::create_directories(root);
  setenv("VZ_REGISTRY_DIR", (fs::path(pattern) / "registry").c_str(), 1);
  setenv("VZ_SHELL_ROOT", (fs::path(pattern) / "shell").c_str(), 1);
  fs::copy_file(fs::path(VZ_SOURCE_DIR) / "tests/uiframe/Marketcore/fixtures/configroot/cfglog.ini", root / "cfglog.ini");
  const std::wstring wide = root.wstring();
  HKEY key = nullptr;
  const std::wstring sub = L"SOFTWARE\\VZ\\" + std::wstring(GetInstallKey().GetString());
  RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExW(key, L"configPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                 static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UsePrivateRoot();
  GetTradeAnswerHooks().frameStanding = [] { return 1; };
  GetWatchListHooks().serviceRoot = [] { return std::wstring(); };
  GetWatchListHooks().serviceLocate = [] { return std::wstring(); };
  GetWatchListHooks().notifyContractPicker = [] { return true; };
  GetWatchListHooks().randomPercent = [] { return 50; };
  PassUserMgr::GetInstance()->ChangeUserInfo(USER_LOGON_ACCOUNT, L"u1", L"fuzz", 0, L"", L"", L"", L"", L"", L"ut",
                                             L"ct", L"", L"", L"", 0, L"", L"0");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // A fresh manager per input: requests the merges start never complete here, and must not pile up.
  DERURIR::OwnChoiceInterface::ReleaseInstance();
  auto* manager = DERURIR::OwnChoiceInterface::GetInstance();
  manager->RefreshOwnChoice();
  const GroupItem def{"1", DERURIR::DefaultGroupName(), "3", {MarketCode(113, "a"), MarketCode(113, "b")},
                      {MarketCode(113, "a")}};
  const GroupItem other{"2", "B", "1", {MarketCode(114, "c")}, {}};
  manager->GetLocal()->SetData({def, other});
  manager->GetRemote()->SetData({def});
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int which = data[0] % 7;
  if (which == 6) {
    manager->ParseFreqencyConfig_PC(body);
    DERURIR::OwnChoiceInterface::ResetServiceDomain();
    return 0;
  }
  rapidjson::Document doc;
  doc.Parse(body.c_str(), body.size());
  if (doc.HasParseError()) return 0;
  DERURIR::ReqInfo info;
  info.selectType = which == 5 && size > 1 && (data[1] & 1) ? DERURIR::SELECT_TYPE_EDIT : DERURIR::SELECT_TYPE_LOCAL;
  info.groupName = "N";
  info.oldGroupName = "B";
  info.operType = size > 2 ? data[2] & 1 : 0;
  switch (which) {
    case 0: manager->ParseGroupInfo_PC(doc, info); break;
    case 1: manager->ParseUpdateAll_PC(doc, info); break;
    case 2: manager->ParseUploadAll_Add(doc, info); break;
    case 3: manager->ParseUploadAll_Delete(doc, info); break;
    case 4: manager->ParseSortGroup(doc, info); break;
    default: manager->ParseCheckGroupName_PC(doc, info); break;
  }
  return 0;
}
