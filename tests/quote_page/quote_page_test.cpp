// The first screen end to end: the real start-up over a copy of the shipped configuration (its module list
// and main page with one quote list), the host's main frame, and the quote links connected to the demo quote
// server on a free loopback port, as the log-on will start them. Prices move and flash, a header click
// sorts, a dragged column is stored, Down announces the next contract and Enter asks for its page; a picture
// is saved and the release is clean under ASan/LSan.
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
#include "DuidlgFactory.h"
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
#include "QuoteList.h"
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

// Forwards every event to the host's own processor and keeps what the elements raised.
struct EventTap : IElementEventProcessor {
  explicit EventTap(IElementEventProcessor* inner) : inner(inner) {}
  CComPtr<IElementEventProcessor> inner;
  std::vector<std::pair<std::wstring, std::wstring>> seen;  // event or command, parameter
  int InitObject() override { return inner->InitObject(); }
  int ReleaseObject() override { return inner->ReleaseObject(); }
  int EventProcessor(const wchar_t* source, const wchar_t* event, const wchar_t* param, const wchar_t* kind,
                     const wchar_t* addition) override {
    seen.emplace_back(event ? event : L"", param ? param : L"");
    return inner->EventProcessor(source, event, param, kind, addition);
  }
  int EventProcessorEx(_EVENT_DATA_* data, const wchar_t* param) override { return inner->EventProcessorEx(data, param); }
  int SetDefaultFocusForCurrentStyle() override { return inner->SetDefaultFocusForCurrentStyle(); }
  void SetExtOperDelegate(IEventProcessorExtOper* d) override { inner->SetExtOperDelegate(d); }
  int ExcuteBackSpace() override { return inner->ExcuteBackSpace(); }
};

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

class QuotePageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Registry, documents and public documents of this run live in its own folder.
    home_ = new fs::path(fs::temp_directory_path() / ("quote_page_home_" + std::to_string(getpid())));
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
fs::path* QuotePageTest::home_ = nullptr;

struct Cell {
  int x, y;
};

TEST_F(QuotePageTest, LivePricesFlashSortMoveColumnsAndNavigate) {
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

    auto* tap = new EventTap(dynamic_cast<IElementEventProcessor*>(env->m_pEventProcessor.p));
    ASSERT_TRUE(tap->inner);
    CComPtr<IUnknown> host = env->m_pEventProcessor;
    env->m_pEventProcessor = tap;

    // The host's start-up login: with no login dialog in the build the quote links start as the guest.
    EXPECT_EQ(pivotapp::RunStartUpLogon(frame->m_hWnd), pivotapp::StartUpLogon::kGuest);
    HqModule* hq = HqModule::GetInstance();
    ASSERT_TRUE(PumpFor(60000, [&] { return hq->IsLogin(QUOTE_SERVER_DERURIR); })) << "the demo server logs the links on";

    // The page's own list, the main contracts, fills once the links are logged on, with nothing else done.
    int priced = 0;
    EXPECT_TRUE(PumpFor(60000, [&] {
      int column = -1;
      for (size_t c = 0; c < list->Columns().size(); ++c)
        if (list->Columns()[c].id == 3) column = static_cast<int>(c);
      const int rows = static_cast<int>(list->RowIndex().size());
      priced = 0;
      for (int r = 0; r < rows && column > 0; ++r) {
        const CString price = list->CellText(r, column);
        if (!price.IsEmpty() && price != L"--") ++priced;
      }
      return priced >= 41;
    })) << priced << " main contracts show a price";
    EXPECT_GE(grid->GetSelectRow(), 1) << "a row is selected once the list has arrived";

    // The list shows one exchange's contracts, as the market bar picks it.
    {
      CComPtr<CPackager<_ELEMENT_EVENT_INFO>> package = new CPackager<_ELEMENT_EVENT_INFO>;
      package->m_data.m_dwElementId = list->GetID();
      package->m_data.m_strCommand = L"ChangeMarketOrPlate";
      package->m_data.m_strParam = L"<params><type>0</type><market>113</market></params>";
      list->OnUserMessage(WM_ELEMENT_EVENT, 0, env->DepositObject(package));
    }
    int lastColumn = -1;
    for (size_t c = 0; c < list->Columns().size(); ++c)
      if (list->Columns()[c].id == 3) lastColumn = static_cast<int>(c);
    ASSERT_GT(lastColumn, 0);

    // After the first prices, at least a hundred rows show a price that changed (a few seconds at the demo's
    // rate; the deadline only allows for a busy machine).
    std::map<std::string, CString> first;
    std::set<std::string> moved;
    auto look = [&] {
      const int rows = static_cast<int>(list->RowIndex().size());
      for (int r = 0; r < rows; ++r) {
        const CString code = list->CellText(r, 1);
        const CString price = list->CellText(r, lastColumn);
        if (code.IsEmpty() || price.IsEmpty() || price == L"--") continue;
        const std::string key = win::WideToMultiByte(code.GetString(), CP_UTF8);
        const auto [it, fresh] = first.emplace(key, price);
        if (!fresh && it->second != price) moved.insert(key);
      }
      return moved.size() >= 100;
    };
    ASSERT_TRUE(PumpFor(60000, [&] { return !first.empty() || (look(), !first.empty()); })) << "no prices arrived";
    EXPECT_TRUE(PumpFor(60000, look)) << moved.size() << " of " << first.size() << " rows moved";
    EXPECT_GE(grid->GetRowCount(), 101);

    // Prices are scaled by each variety's own decimals, which the futures market description (asked for
    // when the link logs on) carries: rebar trades in the thousands, copper in the tens of thousands,
    // gold in the hundreds with two decimals.
    const std::map<std::string, std::pair<double, double>> magnitudes = {
        {"rb", {1000, 10000}}, {"cu", {10000, 200000}}, {"au", {100, 1000}}};
    std::map<std::string, double> seen;
    ASSERT_TRUE(PumpFor(60000, [&] {
      const int rows = static_cast<int>(list->RowIndex().size());
      for (int r = 0; r < rows; ++r) {
        const std::string code = win::WideToMultiByte(list->CellText(r, 1).GetString(), CP_UTF8);
        const CString price = list->CellText(r, lastColumn);
        if (code.size() < 2 || price.IsEmpty() || price == L"--") continue;
        const auto it = magnitudes.find(code.substr(0, 2));
        if (it == magnitudes.end() || !std::isdigit(static_cast<unsigned char>(code[2]))) continue;
        const double value = std::wcstod(price.GetString(), nullptr);
        if (value >= it->second.first && value < it->second.second) seen[it->first] = value;
      }
      return seen.size() == magnitudes.size();
    })) << seen.size() << " of the varieties show prices of their magnitude";

    // A changed cell flashes: somewhere on the shown page a price cell has the rise or fall colour the
    // list gives it.
    const POINT at = grid->GetPosition();
    auto cellPoint = [&](int row, int col) {
      RECT rc{};
      if (!grid->GetCellRect(row, col, &rc)) return Cell{-1, -1};
      return Cell{at.x + rc.left + 2, at.y + rc.top + 2};
    };
    auto cellCentre = [&](int row, int col) {
      RECT rc{};
      if (!grid->GetCellRect(row, col, &rc)) return Cell{-1, -1};
      return Cell{at.x + (rc.left + rc.right) / 2, at.y + (rc.top + rc.bottom) / 2};
    };
    int flashes = 0;
    std::set<COLORREF> colours;
    for (int attempt = 0; attempt < 600 && flashes == 0; ++attempt) {  // a minute at most
      PumpFor(100);
      ::UpdateWindow(view->m_hWnd);
      uitest::Pump();
      for (int row = 1; row < 20 && row < grid->GetRowCount(); ++row) {
        tagTGV_DISPINFO cell;
        cell.item.row = row;
        cell.item.col = lastColumn;
        if (!list->GetCellInfo(&cell)) continue;
        const COLORREF want = cell.item.crBkClr;
        if (want != GlobalConfig::g_ClrQuoteHighlightBkRed && want != GlobalConfig::g_ClrQuoteHighlightBkGreen)
          continue;
        const Cell p = cellPoint(row, lastColumn);
        const COLORREF shown = uitest::ShownPixel(view->m_hWnd, p.x, p.y);
        if (shown == want) ++flashes, colours.insert(shown);
      }
    }
    EXPECT_GT(flashes, 0) << "no price cell shown in its flash colour";
    fs::current_path(kStartFolder);
    uitest::SaveScreen(frame->m_hWnd, "quote_page_live");
    fs::current_path(config.Root());

    auto click = [&](Cell p) {
      const LPARAM where = MAKELPARAM(p.x, p.y);
      ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, where);
      ::SendMessage(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, where);
      ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, where);
      uitest::Pump();
    };

    // A header click sorts by that column: prices in order, rows without one last.
    click(cellCentre(0, lastColumn));
    PumpFor(50);
    EXPECT_EQ(list->GetSortColumn(), lastColumn);
    {
      std::vector<double> shown;
      bool absentSeen = false, absentThenPrice = false;
      for (int r = 0; r < static_cast<int>(list->RowIndex().size()); ++r) {
        const CString t = list->CellText(r, lastColumn);
        if (t == L"--" || t.IsEmpty()) {
          absentSeen = true;
          continue;
        }
        if (absentSeen) absentThenPrice = true;
        shown.push_back(_wtof(t));
      }
      ASSERT_GT(shown.size(), 100u);
      const bool up = std::is_sorted(shown.begin(), shown.end());
      const bool down = std::is_sorted(shown.rbegin(), shown.rend());
      EXPECT_TRUE(up || down) << "rows follow the clicked column";
      EXPECT_FALSE(absentThenPrice) << "rows without a price come last";
    }

    // Sorted by the open interest, the rows keep that order and the arrow its column when the column
    // before it is dragged past it.
    int interest = -1;
    for (size_t c = 0; c < list->Columns().size(); ++c)
      if (list->Columns()[c].id == 15) interest = static_cast<int>(c);
    ASSERT_GT(interest, 0);
    click(cellCentre(0, interest));
    PumpFor(50);
    ASSERT_EQ(list->GetSortColumn(), interest);
    ASSERT_EQ(grid->GetRelativeSortColumn(), interest);

    // A column dragged to another place is stored in the user's layout file once released.
    std::vector<int> before;
    grid->GetColOrder(before);
    const Cell from = cellPoint(0, 5), to = cellPoint(0, 8);
    ASSERT_GE(from.x, 0);
    ASSERT_GE(to.x, 0);
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(from.x + 10, from.y));
    ::SendMessage(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x + 10, from.y));
    for (int x = from.x + 10; x <= to.x + 10; x += 8)
      ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, from.y));
    ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x + 10, from.y));
    PumpFor(100);
    std::vector<int> after;
    grid->GetColOrder(after);
    EXPECT_NE(after, before) << "the drag moved a column";
    EXPECT_EQ(list->GetSortColumn(), interest) << "the rows stay sorted by the open interest";
    EXPECT_EQ(grid->GetRelativeSortColumn(), interest) << "the arrow stays on the sorted column";
    const std::wstring layout = list->GetLayoutFile();
    EXPECT_EQ(layout.rfind(root, 0), 0u) << std::string(win::WideToMultiByte(layout, CP_UTF8));
    wchar_t stored[512] = {};
    GetPrivateProfileStringW(L"headerSeq", L"0", L"", stored, 512, layout.c_str());
    std::wstring expected;
    for (size_t i = 0; i < after.size(); ++i) expected += (i ? L"," : L"") + std::to_wstring(after[i]);
    EXPECT_EQ(std::wstring(stored), expected);

    // Down moves the selection to the next row and announces its contract; Enter asks for its page.
    click(cellCentre(3, 1));
    tap->seen.clear();
    ::SendMessage(view->m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessage(view->m_hWnd, WM_KEYUP, VK_DOWN, 0);
    PumpFor(50);
    const std::string next = win::WideToMultiByte(list->CellText(3, 1).GetString(), CP_UTF8);
    bool announced = false;
    for (const auto& [event, param] : tap->seen)
      if (event == L"change_code" && param.find(win::MultiByteToWide(next, CP_UTF8)) != std::wstring::npos)
        announced = true;
    EXPECT_TRUE(announced) << "change_code for " << next;
    EXPECT_EQ(QuoteReqInfo::GetInstance()->GetLastSelectedMarketCode().code, next);

    // A right click reaches the list: it selects its row and the list notes the menu it cannot show yet.
    Lumberly::SetMemoryOutput(true);
    Lumberly::TakeMemoryRecords();
    {
      const Cell p = cellCentre(5, 1);
      ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
      ::SendMessage(view->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
      ::SendMessage(view->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
      PumpFor(50);
    }
    EXPECT_EQ(grid->GetSelectRow(), 5) << "the right click selects its row";
    {
      auto* menus = dynamic_cast<IDuidlgFactory*>(env->m_pDuidlgFactory.p);
      ASSERT_TRUE(menus);
      EXPECT_TRUE(menus->FindSingleDialog(3, 0)) << "the right click shows the row's pop-up menu";
      menus->CloseSingleDialog(3, 0);  // closed, so its window and object go before the host does
      PumpFor(50);
    }
    click(cellCentre(4, 1));

    tap->seen.clear();
    ::SendMessage(view->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    ::SendMessage(view->m_hWnd, WM_KEYUP, VK_RETURN, 0);
    PumpFor(100);
    bool asked = false;
    for (const auto& [event, param] : tap->seen)
      if (event.find(L"K线") != std::wstring::npos && param.find(win::MultiByteToWide(next, CP_UTF8)) != std::wstring::npos)
        asked = true;
    EXPECT_TRUE(asked) << "Enter asks for the contract's quote page";
    bool pageNoted = false;
    for (const auto& r : Lumberly::TakeMemoryRecords())
      pageNoted = pageNoted || r.text.find(L"quote page \"行情.无简表.K线.盘口\" is not built") != std::wstring::npos;
    EXPECT_TRUE(pageNoted) << "the missing page is logged";
    Lumberly::SetMemoryOutput(false);
    // The shipped configuration has no such page yet: the switch fails, the page history keeps no entry
    // for it and the quote page stays.
    EXPECT_EQ(StyleManager::GetInstance()->GetCurStyleParam().find(win::MultiByteToWide(next, CP_UTF8)),
              std::wstring::npos);
    auto* workspace = dynamic_cast<CWorkspaceFrame*>(CWnd::FromHandlePermanent(env->m_hWorkspaceFrameWnd));
    ASSERT_NE(workspace, nullptr);
    ASSERT_TRUE(workspace->GetCurrentStyle());
    EXPECT_EQ(workspace->GetCurrentStyle()->GetStyleName(), L"quote");
    CComPtr<CElementContainer> still;
    EXPECT_TRUE(view->FindContainer(view->GetContainerIDByName(L"QuoteList"), &still));
    EXPECT_EQ(still.p, element.p);

    fs::current_path(kStartFolder);
    uitest::SaveScreen(frame->m_hWnd, "quote_page_sorted");
    fs::current_path(config.Root());

    env->m_pEventProcessor = host;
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
