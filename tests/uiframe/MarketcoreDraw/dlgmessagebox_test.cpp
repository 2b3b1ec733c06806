// The shared message box: button sets and styles, the text layout, the answers of its buttons and keys
// inside the modal bracket, and what it draws.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "DrawFixture.h"
#include "GlobalContext.h"
#include "Marketcore/DlgMessageBox.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/SkinnedMfcDialogs.h"
#include "Marketcore/dict/DictHooks.h"
#include "dui/UIlib.h"
#include "ui/qt_seam.h"
#include "win/input.h"
#include "win/message.h"
#include "win/timer.h"

namespace {

class DlgMessageBoxTest : public drawtest::EnvironmentTest {
 protected:
  void SetClientType(int type) {
    int* value = nullptr;
    ASSERT_TRUE(GetContextClientType(&value));
    *value = type;
  }
};

// Runs `act` once on the open box (from a thread timer that waits for its window), then the modal loop
// goes on. A box still open long after is closed with a code no button gives, so a lost input fails
// the test instead of hanging it.
std::function<void(CDlgMessageBox&)> g_act;
CDlgMessageBox* g_box = nullptr;
int g_ticks = 0;
void Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_box || !::IsWindow(g_box->GetSafeHwnd()) || !::IsWindowVisible(g_box->GetSafeHwnd())) return;
  if (g_act) {
    auto act = std::move(g_act);
    g_act = nullptr;
    act(*g_box);
  } else if (++g_ticks > 3000) {
    g_box->EndDialog(99);
  }
}

int RunBox(CDlgMessageBox& box, std::function<void(CDlgMessageBox&)> act) {
  g_box = &box;
  g_act = std::move(act);
  g_ticks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, Tick);
  const int result = int(box.DoModal());
  KillTimer(nullptr, timer);
  g_box = nullptr;
  return result;
}

// Runs `act` once the window `hwnd()` gives is visible, inside the modal run `run`.
std::function<void()> g_windowAct;
std::function<HWND()> g_window;
int g_windowTicks = 0;
// Runs once on the window that becomes active over the watched one (a question it asks).
std::function<void(HWND)> g_overAct;
void WindowTick(HWND, UINT, UINT_PTR, DWORD) {
  const HWND h = g_window ? g_window() : nullptr;
  if (!h || !::IsWindowVisible(h)) return;
  if (const HWND over = ::GetActiveWindow(); g_overAct && over && over != h && ::IsWindowVisible(over)) {
    auto act = std::move(g_overAct);
    g_overAct = nullptr;
    act(over);
    return;
  }
  if (g_windowAct) {
    auto act = std::move(g_windowAct);
    g_windowAct = nullptr;
    act();
  } else if (++g_windowTicks > 3000) {
    PostMessage(h, WM_CLOSE, 99, 0);
  }
}
int RunOn(std::function<HWND()> window, std::function<void()> act, const std::function<int()>& run) {
  g_window = std::move(window);
  g_windowAct = std::move(act);
  g_windowTicks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, WindowTick);
  const int result = run();
  KillTimer(nullptr, timer);
  g_window = nullptr;
  return result;
}

std::string duitest_Utf8(const DuiLib::CDuiString& s) { return QString::fromStdWString(s.GetString()).toStdString(); }

POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void Press(HWND h, POINT down, POINT up) {
  PostMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(down.x, down.y));
  PostMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
  PostMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(up.x, up.y));
  PostMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
}

// Beside the test programs: the fixture runs in a scratch folder that goes with the test.
void SavePicture(HWND h, const std::string& name) {
  QDir().mkpath(QStringLiteral(VZ_BIN_DIR "/screens"));
  const std::string path = std::string(VZ_BIN_DIR) + "/screens/" + name + ".png";
  EXPECT_TRUE(pf::ui::SaveWindowPicture(h, std::wstring(path.begin(), path.end())));
}

TEST_F(DlgMessageBoxTest, ButtonSetsAndStylesFollowTypeCaptionsAndClient) {
  const struct {
    UINT type;
    const wchar_t* list;
    const wchar_t *primary, *second, *third;
  } cases[] = {
      {0, L"", L"确定", L"", L""},
      {0, L"知道了", L"知道了", L"", L""},
      {0, L"a,b", L"确定", L"", L""},  // wrong count: the defaults
      {1, L"", L"确定", L"取消", L""},
      {1, L"取消,去购买", L"去购买", L"取消", L""},
      {3, L"", L"是", L"否", L"取消"},
      {3, L"不保存,保存", L"是", L"否", L"取消"},
      {3, L"x,y,z", L"z", L"y", L"x"},
      {2, L"a,b", L"确定", L"取消", L""},  // other types: two buttons, never custom
  };
  for (const auto& c : cases) {
    CDlgMessageBox box;
    box.SetMessage(L"提示", L"text", c.type, 0, c.list, 70, false);
    EXPECT_EQ(box.ButtonCaption(CDlgMessageBox::kPrimary), CString(c.primary)) << c.type << " " << c.list;
    EXPECT_EQ(box.ButtonCaption(CDlgMessageBox::kSecond), CString(c.second)) << c.type << " " << c.list;
    EXPECT_EQ(box.ButtonCaption(CDlgMessageBox::kThird), CString(c.third)) << c.type << " " << c.list;
  }
  // Style 0 and 3 swap with the simulation client; the width is scaled.
  const struct {
    int client, style, expected;
  } styles[] = {{2, 0, 3}, {2, 1, 1}, {2, 3, 3}, {0, 3, 0}, {0, 2, 2}, {1, 3, 0}};
  for (const auto& s : styles) {
    SetClientType(s.client);
    CDlgMessageBox box;
    box.SetMessage(L"", L"", 0, s.style, L"", 70, false);
    EXPECT_EQ(box.Style(), s.expected) << s.client << "/" << s.style;
  }
  SetClientType(0);
  EXPECT_TRUE(GetDictHooks().messageBox);  // the dictionary's damaged-file message is this box
  dpi_->m_nScaleMode = 2;
  dpi_->m_nScalePercent = 150;
  CDlgMessageBox scaled;
  EXPECT_EQ(scaled.BoxSize().cx, 450);
  scaled.SetMessage(L"", L"", 0, 0, L"", 70, false);
  EXPECT_EQ(scaled.ButtonWidth(), 105);
}

TEST_F(DlgMessageBoxTest, ButtonsKeysAndTheCloseMessageGiveTheirResultsInsideTheBracket) {
  ColorConfig::GetInstance();
  const struct {
    const char* what;
    std::function<void(CDlgMessageBox&)> act;
    int result;
  } cases[] = {
      {"primary", [](CDlgMessageBox& b) { const POINT p = Middle(b.ButtonRect(1)); Press(b, p, p); }, IDOK},
      {"second", [](CDlgMessageBox& b) { const POINT p = Middle(b.ButtonRect(2)); Press(b, p, p); }, IDNO},
      {"third", [](CDlgMessageBox& b) { const POINT p = Middle(b.ButtonRect(3)); Press(b, p, p); }, IDCANCEL},
      {"close box", [](CDlgMessageBox& b) { const POINT p = Middle(b.ButtonRect(0)); Press(b, p, p); }, IDCLOSE},
      {"Enter", [](CDlgMessageBox& b) { PostMessage(b, WM_KEYDOWN, VK_RETURN, 1); }, IDOK},
      {"Escape", [](CDlgMessageBox& b) { PostMessage(b, WM_KEYDOWN, VK_ESCAPE, 1); }, IDCANCEL},
      {"1321", [](CDlgMessageBox& b) { PostMessage(b, WM_CLOSE_MODAL_DIALOG, 0, 0); }, IDCLOSE},
      // Pressed on one button and released on another ends nothing; Escape then does.
      {"moved off",
       [](CDlgMessageBox& b) {
         Press(b, Middle(b.ButtonRect(1)), Middle(b.ButtonRect(2)));
         PostMessage(b, WM_KEYDOWN, VK_ESCAPE, 1);
       },
       IDCANCEL},
  };
  for (const auto& c : cases) {
    CDlgMessageBox box;
    box.SetMessage(L"提示", L"要保存吗？", 3, 0, L"", 70, false);
    int countInside = -1;
    const int result = RunBox(box, [&](CDlgMessageBox& b) {
      countInside = env_->m_nModalNoticeCount;
      c.act(b);
    });
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(countInside, 1) << c.what;
    EXPECT_EQ(env_->m_nModalNoticeCount, 0) << c.what;
  }
}

TEST_F(DlgMessageBoxTest, TextWrapsAndTheBoxGrowsUntilItFits) {
  ColorConfig::GetInstance();
  // A short line is centred; empty paragraphs make no lines.
  CDlgMessageBox shortBox;
  shortBox.SetMessage(L"提示", L"\n\n保存成功\n\n", 0, 0, L"", 70, false);
  RunBox(shortBox, [](CDlgMessageBox& b) {
    EXPECT_EQ(b.Lines().size(), 1u);
    EXPECT_GT(b.TextOrigin().x, 20);
    RECT rc{};
    GetClientRect(b, &rc);
    EXPECT_EQ(rc.right, 300);
    EXPECT_EQ(rc.bottom, 200);
    EXPECT_EQ(b.TextOrigin().y, 52 + (92 - 16) / 2);
    b.EndDialog(IDOK);
  });
  // A long text breaks at the box's width and grows the box in steps of 12 x 8 until every line fits
  // between the title and the buttons.
  CString longText;
  for (int i = 0; i < 12; ++i) longText += L"交易连接已断开，请重新登录后再试一次。";
  CDlgMessageBox longBox;
  longBox.SetMessage(L"温馨提示", longText, 1, 0, L"", 70, false);
  RunBox(longBox, [&](CDlgMessageBox& b) {
    const SIZE size = b.BoxSize();
    EXPECT_GT(size.cx, 300);
    EXPECT_EQ((size.cx - 300) % 12, 0);
    EXPECT_EQ((size.cx - 300) / 12 * 8, size.cy - 200);
    const int lines = int(b.Lines().size());
    EXPECT_GT(lines, 3);
    EXPECT_LE(lines * 22 - 6, size.cy - 108);
    CString joined;
    for (const CString& line : b.Lines()) joined += line;
    EXPECT_EQ(joined, longText);  // nothing lost at the breaks
    EXPECT_EQ(b.TextOrigin().x, 20);  // broken text stays at the margin
    SavePicture(b, "dlgmessagebox_long");
    b.EndDialog(IDOK);
  });
}

TEST_F(DlgMessageBoxTest, PaintsTheSkinAndTheStyle) {
  ColorConfig::GetInstance();
  const struct {
    int style;
    COLORREF frame;
    const char* name;
  } cases[] = {{0, RGB(253, 107, 58), "dlgmessagebox_style0"},
               {1, RGB(58, 165, 253), "dlgmessagebox_style1"},
               {3, RGB(129, 132, 138), "dlgmessagebox_style3"}};
  SetClientType(0);
  // The shipped palettes have no button fills yet; the box reads them by key.
  for (const wchar_t* suffix : {L".White", L".Black", L".Gray"}) {
    skin_->m_mapColors[std::wstring(L"Popup.Cancel.Bk.Normal") + suffix] = 0xFF3A3D45;
    skin_->m_mapColors[std::wstring(L"Popup.Cancel.Bk.Hover") + suffix] = 0xFF4A4E58;
    skin_->m_mapColors[std::wstring(L"Popup.Cancel.Bk.Press") + suffix] = 0xFF2A2C32;
  }
  for (const auto& c : cases) {
    if (c.style == 3) SetClientType(2);
    CDlgMessageBox box;
    box.SetMessage(L"提示", L"确定要删除这条画线吗？", 3, c.style, L"", 70, false);
    RunBox(box, [&](CDlgMessageBox& b) {
      b.UpdateWindow();
      QImage picture = pf::ui::WidgetOf(b)->grab().toImage();
      auto at = [&](int x, int y) {
        const QRgb p = picture.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
      };
      const RECT primary = b.ButtonRect(CDlgMessageBox::kPrimary);
      EXPECT_EQ(at(primary.left, primary.top + 5), c.frame) << c.name;
      EXPECT_EQ(at(1, 100), b.BackgroundColor()) << c.name;
      EXPECT_EQ(at(0, 100), b.BorderColor()) << c.name;
      if (c.style == 3) {
        EXPECT_EQ(b.BackgroundColor(), RGB(242, 242, 242));
      }
      // Hovering the second button takes its hover fill.
      const COLORREF normal = at(b.ButtonRect(2).left + 2, b.ButtonRect(2).top + 2);
      const POINT p = Middle(b.ButtonRect(2));
      SendMessage(b, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
      b.UpdateWindow();
      picture = pf::ui::WidgetOf(b)->grab().toImage();
      EXPECT_NE(at(b.ButtonRect(2).left + 2, b.ButtonRect(2).top + 2), normal) << c.name;
      SavePicture(b, c.name);
      b.EndDialog(IDOK);
    });
  }
  SetClientType(0);
}

// The file dialog on a scratch folder: opens folders, takes a file by click, asks before saving over one,
// and answers Cancel with IDCANCEL.
TEST_F(DlgMessageBoxTest, FileDialogChoosesAPathInsideTheBracket) {
  ColorConfig::GetInstance();
  CGlobalEnv::SetProgramFolder(std::filesystem::path(VZ_SOURCE_DIR).wstring().c_str());
  const std::filesystem::path root = std::filesystem::current_path() / "files";
  std::filesystem::create_directories(root / "sub");
  for (const char* f : {"a.csv", "b.txt", "sub/c.csv"}) std::ofstream(root / f) << "x";
  auto control = [](CTVXFileDialog& d, const wchar_t* name) {
    return d.PaintManager() ? d.PaintManager()->FindControl(name) : nullptr;
  };
  auto entries = [&](CTVXFileDialog& d) {
    std::vector<std::string> out;
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(control(d, L"file_dialog_list"));
    for (int i = 0; list && i < list->GetCount(); ++i) out.push_back(duitest_Utf8(list->GetItemAt(i)->GetText()));
    return out;
  };
  auto click = [&](CTVXFileDialog& d, DuiLib::CControlUI* c) {
    ASSERT_NE(c, nullptr);
    d.PaintManager()->SendNotify(c, DUI_MSGTYPE_CLICK);
  };
  std::wstring start = (root / "Table.csv").wstring();
  std::replace(start.begin(), start.end(), L'/', L'\\');  // callers join with backslashes

  // Save: starts in the folder with the proposed name, csv files only.
  CTVXFileDialog save(FALSE, L"csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"文件 (*.csv)|*.csv||");
  save.m_ofn.lpstrInitialDir = start.c_str();
  std::vector<std::string> shown;
  std::string proposed;
  int countInside = -1;
  const int saved = RunOn([&] { return save.GetSafeHwnd(); }, [&] {
    shown = entries(save);
    proposed = duitest_Utf8(control(save, L"file_dialog_name")->GetText());
    countInside = env_->m_nModalNoticeCount;
    UpdateWindow(save.GetSafeHwnd());
    SavePicture(save.GetSafeHwnd(), "tvxfiledialog");
    click(save, control(save, L"file_dialog_ok"));
  }, [&] { return int(save.DoModal()); });
  EXPECT_EQ(saved, IDOK);
  EXPECT_EQ(shown, (std::vector<std::string>{"[文件夹] sub", "a.csv"}));
  EXPECT_EQ(proposed, "Table.csv");
  EXPECT_EQ(countInside, 1);
  EXPECT_EQ(std::filesystem::path(save.GetPathName().GetString()), root / "Table.csv");
  EXPECT_EQ(save.GetFileExt(), CString(L"csv"));

  // Open: a folder entry opens it, a file entry names the file.
  CTVXFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, L"全部|*.*||");
  const std::wstring rootText = root.wstring();
  open.m_ofn.lpstrInitialDir = rootText.c_str();
  std::vector<std::string> inSub;
  const int opened = RunOn([&] { return open.GetSafeHwnd(); }, [&] {
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(control(open, L"file_dialog_list"));
    click(open, list->GetItemAt(0));  // the folder
    inSub = entries(open);
    click(open, list->GetItemAt(0));  // c.csv
    click(open, control(open, L"file_dialog_ok"));
  }, [&] { return int(open.DoModal()); });
  EXPECT_EQ(opened, IDOK);
  EXPECT_EQ(inSub, std::vector<std::string>{"c.csv"});
  EXPECT_EQ(std::filesystem::path(open.GetPathName().GetString()), root / "sub" / "c.csv");

  // Saving over a file asks first; the answer OK goes on.
  CTVXFileDialog over(FALSE, L"csv", nullptr, OFN_OVERWRITEPROMPT, nullptr);
  over.m_ofn.lpstrInitialDir = rootText.c_str();
  bool asked = false;
  const int replaced = RunOn([&] { return over.GetSafeHwnd(); }, [&] {
    control(over, L"file_dialog_name")->SetText(L"b.txt");
    g_overAct = [&](HWND box) {
      asked = true;
      PostMessage(box, WM_KEYDOWN, VK_RETURN, 1);
    };
    click(over, control(over, L"file_dialog_ok"));
  }, [&] { return int(over.DoModal()); });
  EXPECT_TRUE(asked);
  EXPECT_EQ(replaced, IDOK);
  EXPECT_EQ(std::filesystem::path(over.GetPathName().GetString()), root / "b.txt");

  // A name that is not there cannot be opened; Cancel then ends it.
  CTVXFileDialog missing(TRUE);
  missing.m_ofn.lpstrInitialDir = rootText.c_str();
  const int cancelled = RunOn([&] { return missing.GetSafeHwnd(); }, [&] {
    control(missing, L"file_dialog_name")->SetText(L"nothing.csv");
    click(missing, control(missing, L"file_dialog_ok"));
    click(missing, control(missing, L"file_dialog_cancel"));
  }, [&] { return int(missing.DoModal()); });
  EXPECT_EQ(cancelled, IDCANCEL);
  EXPECT_EQ(missing.GetPathName(), CString(L""));
  CGlobalEnv::SetProgramFolder(nullptr);
}

// The MFC dialog base runs its loop in the same bracket.
TEST_F(DlgMessageBoxTest, NewDialogRunsInsideTheBracket) {
  PfDialogTemplate t{};
  t.head = DLGTEMPLATE{WS_POPUP | DS_SETFONT, 0, 0, 0, 0, 100, 60};
  pf::RegisterDialogTemplate(47001, t);
  struct Dialog : CTVXNewDialog {
    Dialog() : CTVXNewDialog(47001, nullptr) {}
    BOOL OnInitDialog() override {
      CTVXNewDialog::OnInitDialog();
      PostMessage(WM_USER + 7, 0, 0);
      return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
      if (msg->message == WM_USER + 7) {
        count = CGlobalEnv::GetGlobalEnv()->m_nModalNoticeCount;
        EndDialog(5);
        return TRUE;
      }
      return CTVXNewDialog::PreTranslateMessage(msg);
    }
    int count = -1;
  } dialog;
  EXPECT_EQ(dialog.DoModal(), 5);
  EXPECT_EQ(dialog.count, 1);
  EXPECT_EQ(env_->m_nModalNoticeCount, 0);
}

}  // namespace
