// A private configuration root per test, a passport user to log in as, and the manager's neighbours
// replaced by recorders.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeAnswers.h"
#include "Marketcore/watchlist/OwnChoiceInterface.h"
#include "Marketcore/watchlist/PassUserMgr.h"
#include "Marketcore/watchlist/PreferSetting.h"
#include "TempTree.h"
#include "win/profile.h"
#include "win/registry.h"

namespace wltest {

namespace fs = std::filesystem;

// Code page 936 text of a UTF-8 literal (group names are stored that way).
inline std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8); }
inline MarketCode C(const char* code, uint16_t market = 113) { return MarketCode(market, code); }
inline std::vector<MarketCode> Codes(std::initializer_list<const char*> codes) {
  std::vector<MarketCode> out;
  for (const char* c : codes) out.push_back(C(c));
  return out;
}
inline std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Recorder {
  std::vector<std::wstring> notices;
  std::vector<int> broadcasts;
  std::vector<std::pair<int, LPARAM>> frameCommands;
  int offerAnswer = 0;
  std::vector<std::wstring> offers;
};

class WatchTest : public ::testing::Test {
 protected:
  WatchTest() {
    DERURIR::OwnChoiceInterface::ReleaseInstance();
    PassUserMgr::ReleaseInstance();
    CPreferSetting::ReleaseInstance();
    ConfigCopyHelper::ReleaseInstance();
    root_ = mctest::TempTree::Wide(tree_.MakeDir("userroot"));
    fs::copy_file(mctest::Fixture("configroot/cfglog.ini"), tree_.root() / "userroot/cfglog.ini");
    HKEY key = nullptr;
    const std::wstring sub = L"SOFTWARE\\VZ\\" + std::wstring(GetInstallKey().GetString());
    RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, L"configPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(root_.c_str()),
                   static_cast<DWORD>((root_.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    GetTradeAnswerHooks().frameStanding = [] { return 1; };
    auto& hooks = GetWatchListHooks();
    hooks = WatchListHooks();
    hooks.messageBox = [this](HWND, const std::wstring& text) { rec_.notices.push_back(text); };
    hooks.dlgMessageBox = [this](HWND, const std::wstring& text, const std::wstring&) {
      rec_.offers.push_back(text);
      return rec_.offerAnswer;
    };
    hooks.isLiveInstrument = [](const MarketCode& code, bool) { return code.code.rfind("dead", 0) != 0; };
    hooks.postBroadcast = [this](int command) { rec_.broadcasts.push_back(command); };
    hooks.postFrameCommand = [this](int, int command, LPARAM l, bool) { rec_.frameCommands.emplace_back(command, l); };
    hooks.notifyContractPicker = [] { return true; };
    hooks.serverDate = [] { return 20260315; };
    hooks.serviceRoot = [] { return std::wstring(); };
    hooks.serviceLocate = [] { return std::wstring(); };
  }
  ~WatchTest() override {
    DERURIR::OwnChoiceInterface::ReleaseInstance();
    PassUserMgr::ReleaseInstance();
    CPreferSetting::ReleaseInstance();
    ConfigCopyHelper::ReleaseInstance();
    GetWatchListHooks() = WatchListHooks();
    GetTradeAnswerHooks().frameStanding = nullptr;
  }

  // Logs in a passport account (an empty name is the guest).
  static void LogIn(const wchar_t* name, const wchar_t* uid, const wchar_t* ut = L"ut-demo") {
    PassUserMgr::GetInstance()->ChangeUserInfo(USER_LOGON_ACCOUNT, uid, name, 0, L"", L"", L"", L"", L"", ut, L"ct-demo",
                                               L"", L"", L"", 0, L"", L"0");
  }
  fs::path Root() const { return tree_.root() / "userroot"; }
  fs::path UserFile(const std::string& uid) const { return Root() / "config/User" / uid / "SelfSelectNew.ini"; }

  mctest::TempTree tree_;
  std::wstring root_;
  Recorder rec_;
};

}  // namespace wltest
