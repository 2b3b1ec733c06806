// The shipped watch-list page end to end: the real start-up over a copy of the shipped configuration, the
// quote links connected to the demo quote server, a default group of twelve contracts; the watch list shows
// their live prices through its own subscription, sorts by a header click and checks rows; pictures saved.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "DemoServer.h"
#include "FrameFixture.h"
#include "FrameInterfaces.h"
#include "MainFrame.h"
#include "Lumberly/Logger.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/HqModule.h"
#include "StartUpLogon.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteReqInfo.h"
#include "Marketcore/StyleManager.h"
#include "OwnChoiceList.h"
#include "QuoteList.h"
#include "Marketcore/watchlist/OwnChoiceInterface.h"
#include "Marketcore/watchlist/SelfSelectData.h"
#include "UiTestApp.h"
#include "ViewManager.h"
#include "WorkspaceFrame.h"
#include "mfc/winapp.h"
#include "win/clock.h"
#include "win/codepage.h"
#include "win/profile.h"
#include "win/registry.h"

namespace {

namespace fs = std::filesystem;

const fs::path kStartFolder = fs::current_path();

// Replaces every occurrence of `from` in the file.
void ReplaceInFile(const fs::path& file, const std::string& from, const std::string& to) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Handles messages for `ms` of real time (at least once, however late this thread runs), or until `done`
// holds.
bool PumpFor(int ms, const std::function<bool()>& done = nullptr) {
  const DWORD start = GetTickCount();
  do {
    uitest::Pump();
    if (done && done()) return true;
    Sleep(5);
  } while (GetTickCount() - start < static_cast<DWORD>(ms));
  return done && done();
}

class OwnChoicePageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Registry, documents and public documents of this run live in its own folder.
    home_ = new fs::path(fs::temp_directory_path() / ("ownchoice_page_home_" + std::to_string(getpid())));
    fs::create_directories(*home_);
    setenv("HOME", home_->c_str(), 1);
    setenv("VZ_REGISTRY_DIR", (*home_ / "registry").c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "XDG_PUBLICSHARE_DIR"}) unsetenv(name);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(*home_, ec);
    delete home_;
    home_ = nullptr;
  }
  static fs::path* home_;
};
fs::path* OwnChoicePageTest::home_ = nullptr;

TEST_F(OwnChoicePageTest, WatchListPageShowsLivePricesSortsAndMultiSelects) {
  // The trade code table gives each contract its kind and so its price decimals; without the shipped
  // dictionary files every futures price would be scaled as if it had two decimals.
  for (const char* market : {"113", "114", "115", "220"})
    ASSERT_TRUE(fs::exists(fs::path(VZ_BIN_DIR) / "Data/Dict" / (std::string(market) + ".dat")))
        << "shipped dictionary file " << market << ".dat is missing beside the program (target dict_files)";
  qpeer::DemoOptions options;
  options.seed = 25;
  options.pushMs = 500;
  qpeer::DemoServer demo(options);
  const std::string port = std::to_string(demo.Port());

  // The shipped configuration with the server lists naming the demo server's port, made the user's
  // configuration root (a finished first-run copy), so settings land in the copy.
  frametest::ShippedConfigCopy config;
  for (const char* file : {"config/Template/free/skeleton_cloud.xml", "config/Template/free/skeleton_cloud_l2.xml",
                           "config/pc-iprange-skeleton.xml"})
    ReplaceInFile(config.Root() / file, "17400", port);
  const std::wstring root = config.Root().wstring();
  const std::wstring copyLog = root + L"/cfglog.ini";
  for (const wchar_t* item : configroot::kCopyLogItems)
    WritePrivateProfileStringW(L"ConfigCopyLog", item, L"1", copyLog.c_str());
  {
    HKEY key = nullptr;
    const std::wstring sub = L"SOFTWARE\\VZ\\" + std::wstring(GetInstallKey().GetString());
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"configPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(root.c_str()),
                   static_cast<DWORD>((root.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }

  CComPtr<CGlobalEnv> env = frametest::StartEnvironment(true);
  ASSERT_TRUE(env);

  {
    CWinApp app(L"Pivotapp");
    pivotapp::CMainFrame* frame = pivotapp::CreateMainFrame(app, L"main", false);
    ASSERT_NE(frame, nullptr);
    uitest::Pump();  // the frame's own placement first
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1280, 800);
    uitest::Pump();
    RECT placed{};
    ::GetWindowRect(frame->m_hWnd, &placed);
    EXPECT_EQ(placed.right - placed.left, 1280);
    CViewManager* view = CViewManager::FromEnvironment();
    ASSERT_NE(view, nullptr);
    CComPtr<CElementContainer> element;
    ASSERT_TRUE(view->FindContainer(view->GetContainerIDByName(L"QuoteList"), &element));
    auto* list = dynamic_cast<ECQuoteList*>(element.p);
    ASSERT_NE(list, nullptr) << "the shipped main page holds the quote list";
    CTGridCtrl* grid = list->GetGrid();
    ASSERT_NE(grid, nullptr);

    // The host's start-up login: the quote links start as the guest.
    EXPECT_EQ(pivotapp::RunStartUpLogon(frame->m_hWnd), pivotapp::StartUpLogon::kGuest);
    HqModule* hq = HqModule::GetInstance();
    ASSERT_TRUE(PumpFor(60000, [&] { return hq->IsLogin(QUOTE_SERVER_DERURIR); })) << "the demo server logs the links on";

    // Twelve contracts of one exchange, as the market bar shows them, make the default group.
    {
      CComPtr<CPackager<_ELEMENT_EVENT_INFO>> package = new CPackager<_ELEMENT_EVENT_INFO>;
      package->m_data.m_dwElementId = list->GetID();
      package->m_data.m_strCommand = L"ChangeMarketOrPlate";
      package->m_data.m_strParam = L"<params><type>0</type><market>113</market></params>";
      list->OnUserMessage(WM_ELEMENT_EVENT, 0, env->DepositObject(package));
    }
    ASSERT_TRUE(PumpFor(60000, [&] { return list->RowIndex().size() >= 12; })) << "the exchange's list arrives";
    DERURIR::GroupItem group;
    group.name = DERURIR::DefaultGroupName();
    for (int r = 0; r < 12; ++r)
      group.stockList.emplace_back(113, win::WideToMultiByte(static_cast<const wchar_t*>(list->CellText(r, 1)), 936));
    DERURIR::OwnChoiceInterface::GetInstance()->GetLocal()->SetData({group});

    // The shipped watch-list page.
    auto* workspace = dynamic_cast<CWorkspaceFrame*>(CWnd::FromHandlePermanent(env->m_hWorkspaceFrameWnd));
    ASSERT_NE(workspace, nullptr);
    ASSERT_TRUE(workspace->SetWorkspaceStyle(L"自选_K线"));
    uitest::Pump();
    CComPtr<CElementContainer> ownElement;
    ASSERT_TRUE(view->FindContainer(view->GetContainerIDByName(L"OwnChoiceList"), &ownElement));
    auto* own = dynamic_cast<ECOwnChoiceList*>(ownElement.p);
    ASSERT_NE(own, nullptr) << "the shipped page holds the watch list";
    ASSERT_EQ(own->Rows().size(), 12u);
    CTGridCtrl* ownGrid = own->GetGrid();
    ASSERT_NE(ownGrid, nullptr);

    // Prices arrive and move through the watch-list subscription alone.
    auto prices = [&] {
      std::vector<CString> out;
      for (int r = 0; r < 12; ++r) out.push_back(own->CellText(r, 3));
      return out;
    };
    int priced = 0;
    EXPECT_TRUE(PumpFor(60000, [&] {
      priced = 0;
      for (const CString& p : prices()) priced += !p.IsEmpty() && p != L"--";
      return priced == 12;
    })) << priced << " watched contracts show a price";
    const std::vector<CString> first = prices();
    EXPECT_TRUE(PumpFor(60000, [&] { return prices() != first; })) << "pushes move the watched prices";
    fs::current_path(kStartFolder);
    uitest::SaveScreen(frame->m_hWnd, "ownchoice_page_live");
    fs::current_path(config.Root());

    // A header click on the latest price sorts the rows, and pushes keep them sorted.
    ASSERT_TRUE(ownGrid->SortItems(3, FALSE));
    auto sorted = [&] {
      for (int r = 1; r < 12; ++r)
        if (_wtof(ownGrid->GetItemText(r, 3)) < _wtof(ownGrid->GetItemText(r + 1, 3))) return false;
      return true;
    };
    EXPECT_TRUE(sorted());
    PumpFor(1500);
    EXPECT_TRUE(sorted()) << "still sorted after pushes";

    // Two rows checked by their check boxes.
    for (int row : {2, 4}) {
      tagNM_TGRIDVIEW nm;
      nm.hdr.code = 1135;
      nm.iRow = row;
      own->OnGridNotify(&nm);
    }
    EXPECT_TRUE(own->IsMultipleChoose());
    EXPECT_EQ(own->GetCheckedIds().size(), 2u);
    uitest::Pump();
    fs::current_path(kStartFolder);
    uitest::SaveScreen(frame->m_hWnd, "ownchoice_page_sorted_multiselect");
    fs::current_path(config.Root());

    // Exit kind 1: the placement is saved and the exit question is not asked (it has its own tests).
    ::SendMessage(frame->m_hWnd, WM_CLOSE, 0, 1);
    uitest::Pump();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message != WM_QUIT) DispatchMessage(&msg);
  }
  EXPECT_EQ(env->ReleaseObject(), 1);
}

}  // namespace
