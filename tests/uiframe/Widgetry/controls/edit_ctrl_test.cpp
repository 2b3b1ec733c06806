// The self-drawn edit box: input rules, deleting, the bounded selection, undo, the clipboard, what a
// password box never lets out, the parent's notifications, and what is painted (PNG).
#include <gtest/gtest.h>

#include <QtGui/QInputMethodEvent>
#include <QtWidgets/QApplication>

#include <string>
#include <vector>

#include "EditCtrl.h"
#include "TestHost.h"
#include "UiTestApp.h"
#include "ui/clipboard.h"
#include "ui/ime.h"
#include "win/globalmem.h"
#include "win/input.h"
#include "win/message.h"

namespace {

constexpr UINT kId = 1201;

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env = wtest::Environment();
    parent = uitest::MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 260, 60});
    ASSERT_TRUE(parent);
    uitest::SetHandler(parent, [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
      if (m == WM_COMMAND && HIWORD(w) == EN_CHANGE && LOWORD(w) == kId) ++changes;
      if (m == WM_NOTIFY) {
        const auto* nm = reinterpret_cast<const EDITCTRL_NOTIFY*>(l);
        notes.push_back(nm->code);
        if (nm->code == WM_KEYDOWN) keys.push_back(static_cast<const EDITCTRL_KEY_DATA*>(nm->data)->key);
        if (nm->code == WM_MOUSEWHEEL) wheel = static_cast<const EDITCTRL_WHEEL_DATA*>(nm->data)->delta;
      }
      return false;
    });
    ASSERT_TRUE(edit.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), CWnd::FromHandle(parent),
                            kId));
    uitest::Pump();
  }
  void TearDown() override {
    edit.DestroyWindow();
    uitest::Reset();
  }
  void Type(const std::wstring& s) {
    for (wchar_t c : s) edit.SendMessage(WM_CHAR, c, 1);
  }
  void Key(UINT vk) { edit.SendMessage(WM_KEYDOWN, vk, 1); }
  // Ctrl held as the key state sees it: the keys come through the queue.
  void Ctrl(char letter) {
    ::PostMessage(edit.m_hWnd, WM_KEYDOWN, VK_CONTROL, 1);
    ::PostMessage(edit.m_hWnd, WM_KEYDOWN, static_cast<WPARAM>(letter), 1);
    ::PostMessage(edit.m_hWnd, WM_KEYUP, VK_CONTROL, 0xC0000001);
    uitest::Pump();
  }
  // A paint brings the recorded length up to date, as between two keystrokes on screen.
  void Paint() {
    edit.InvalidateRect(nullptr, FALSE);
    edit.UpdateWindow();
  }
  std::wstring Text() const { return std::wstring(edit.GetText().GetString()); }
  static std::wstring Clipboard() {
    std::wstring out;
    if (!::OpenClipboard(nullptr)) return L"<closed>";
    if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
      out = static_cast<const wchar_t*>(::GlobalLock(h));
      ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return out;
  }
  static void SetClipboard(const std::wstring& text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* p = static_cast<wchar_t*>(::GlobalLock(mem));
    std::copy(text.begin(), text.end(), p);
    p[text.size()] = 0;
    ::GlobalUnlock(mem);
    ::SetClipboardData(CF_UNICODETEXT, mem);
    ::CloseClipboard();
  }
  COLORREF Pixel(int x, int y) {
    HDC dc = ::GetDC(edit.m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(edit.m_hWnd, dc);
    return c;
  }
  // Columns of the text area holding a pixel of `colour`.
  std::vector<int> ColumnsWith(COLORREF colour) {
    std::vector<int> xs;
    for (int x = 0; x < 200; ++x)
      for (int y = 4; y < 26; ++y)
        if (Pixel(x, y) == colour) {
          xs.push_back(x);
          break;
        }
    return xs;
  }

  CComPtr<CGlobalEnv> env;
  HWND parent = nullptr;
  CEditCtrl edit;
  int changes = 0;
  std::vector<UINT> notes;
  std::vector<UINT> keys;
  int wheel = 0;
};

TEST_F(EditTest, InputRules) {
  const struct {
    CEditCtrl::InputType type;
    int precision;
    const wchar_t* before;
    int caret;  // -1: at the end
    wchar_t typed;
    int accepted;
    const wchar_t* after;
  } cases[] = {
      {CEditCtrl::kDigits, 0, L"", -1, L'.', 0, L""},
      {CEditCtrl::kDigits, 0, L"", -1, L'a', 0, L""},
      {CEditCtrl::kDigits, 0, L"", -1, L'7', 1, L"7"},
      {CEditCtrl::kAnyChar, 0, L"a", -1, L' ', 1, L"a "},
      {CEditCtrl::kAnyChar, 0, L"a", -1, L'中', 1, L"a中"},
      {CEditCtrl::kDecimal, 2, L"1.23", -1, L'4', 0, L"1.23"},
      {CEditCtrl::kDecimal, 2, L"1.23", 0, L'4', 1, L"41.23"},
      {CEditCtrl::kDecimal, 2, L"1.2", -1, L'.', 1, L"1.2."},  // a second point is not refused
      {CEditCtrl::kDecimal, 0, L"1.2345", -1, L'6', 1, L"1.23456"},
      {CEditCtrl::kDecimal, 2, L"1", -1, L'x', 0, L"1"},
  };
  for (const auto& c : cases) {
    edit.SetInputType(c.type);
    edit.SetFloatPrecision(c.precision);
    edit.SetText(CString(c.before));
    Paint();
    if (c.caret >= 0) Key(VK_HOME);
    changes = 0;
    EXPECT_EQ(edit.InsertChar(c.typed), c.accepted) << c.before << " + " << static_cast<int>(c.typed);
    EXPECT_EQ(Text(), c.after) << c.before;
    EXPECT_EQ(changes, c.accepted);
  }
  // With the two decimals selected a digit replaces them.
  edit.SetText(CString(L"1.23"));
  Paint();
  ASSERT_EQ(edit.SetSel(2, 4), 1);
  EXPECT_EQ(edit.InsertChar(L'4'), 1);
  EXPECT_EQ(Text(), L"1.4");
}

TEST_F(EditTest, TheLengthLimitRefusesAndSaysSo) {
  edit.SetMaxNumLen(3);
  edit.SetText(CString(L"abc"));
  Paint();
  changes = 0;
  EXPECT_EQ(edit.InsertChar(L'd'), 0);
  EXPECT_EQ(Text(), L"abc");
  EXPECT_EQ(changes, 0);
  SetClipboard(L"xyz");
  Ctrl('V');
  EXPECT_EQ(Text(), L"abc");
}

TEST_F(EditTest, SetTextCaretAndNotifications) {
  edit.SetText(CString(L"abc"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(edit.GetCaretIndex(), 3);
  edit.SetText(std::string("\xD6\xD0\xCE\xC4"));  // two Chinese characters in code page 936
  EXPECT_EQ(Text(), L"中文");
  EXPECT_EQ(edit.GetCaretIndex(), 2);
  std::string back;
  edit.GetText(back);
  EXPECT_EQ(back, "\xD6\xD0\xCE\xC4");
}

TEST_F(EditTest, DeletingAndTheBoundedSelection) {
  edit.SetText(CString(L"abcd"));
  Paint();
  ASSERT_EQ(edit.SetSel(1, 3), 1);
  changes = 0;
  Type(L"\b");
  EXPECT_EQ(Text(), L"ad");
  EXPECT_EQ(edit.GetCaretIndex(), 1);
  EXPECT_EQ(changes, 1);
  Key(VK_HOME);
  changes = 0;
  Type(L"\b");  // at caret 0, nothing selected
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Text(), L"ad");
  Key(VK_DELETE);  // the character at the selection start
  EXPECT_EQ(Text(), L"d");
  Paint();
  EXPECT_EQ(edit.SetSel(0, -1), 0);
  EXPECT_EQ(edit.GetSelStart(), 0);
  EXPECT_EQ(edit.SetSel(0, 2), 0);  // beyond the recorded length
  EXPECT_EQ(edit.SetSel(0, 1), 1);
}

TEST_F(EditTest, UndoGoesBackToTheLastFocusGainOnce) {
  edit.SetText(CString(L"start"));
  edit.SendMessage(WM_SETFOCUS, 0, 0);
  Type(L"XY");
  Ctrl('Z');
  EXPECT_EQ(Text(), L"start");
  Type(L"Q");
  Ctrl('Z');
  EXPECT_EQ(Text(), L"start");
  Ctrl('Z');
  EXPECT_EQ(Text(), L"start");
  edit.SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(notes, (std::vector<UINT>{WM_SETFOCUS, WM_KILLFOCUS}));
}

TEST_F(EditTest, ClipboardKeysAndStandardPaste) {
  edit.SetText(CString(L"hello"));
  Paint();
  SetClipboard(L"kept");
  Ctrl('C');  // nothing selected
  Ctrl('X');
  EXPECT_EQ(Clipboard(), L"kept");
  EXPECT_EQ(Text(), L"hello");
  edit.SelectAllText();
  Paint();
  Ctrl('C');
  EXPECT_EQ(Clipboard(), L"hello");

  edit.SetText(CString(L""));
  edit.SetStandardPasteText(true);
  edit.SetInputType(CEditCtrl::kDigits);
  SetClipboard(L"  12\r\n");
  Ctrl('V');
  EXPECT_EQ(Text(), L"12");
  SetClipboard(L"   ");  // only blanks: passed on, and each space refused
  Ctrl('V');
  EXPECT_EQ(Text(), L"12");
}

TEST_F(EditTest, APasswordNeverLeavesTheBox) {
  edit.SetPwdFlag(1);
  edit.SetText(CString(L"abc"));
  edit.SendMessage(WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(edit.GetUndoCopy().empty());  // no undo copy
  EXPECT_EQ(edit.GetShowText(), L"●●●");
  edit.SelectAllText();
  Paint();
  Ctrl('C');
  EXPECT_EQ(Clipboard(), L"●●●");
  Ctrl('X');
  EXPECT_EQ(Clipboard(), L"●●●");
  EXPECT_EQ(Text(), L"");
  Type(L"pw");
  Ctrl('Z');  // nothing to go back to
  EXPECT_EQ(Text(), L"pw");
  edit.SendMessage(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);  // the input method gives nothing to a password
  EXPECT_EQ(Text(), L"pw");
  // Switching a box to password mode drops the copy it had.
  CEditCtrl plain;
  ASSERT_TRUE(plain.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 40, 210, 60), CWnd::FromHandle(parent),
                           kId + 1));
  plain.SetText(CString(L"secret"));
  plain.SendMessage(WM_SETFOCUS, 0, 0);
  EXPECT_EQ(plain.GetUndoCopy(), L"secret");
  plain.SetPwdFlag(1);
  EXPECT_TRUE(plain.GetUndoCopy().empty());
}

TEST_F(EditTest, KeysWheelAndClickReachTheParent) {
  edit.SetText(CString(L"ab"));
  notes.clear();
  for (UINT k : {VK_UP, VK_NEXT, VK_RETURN, VK_LEFT}) Key(k);
  EXPECT_EQ(keys, (std::vector<UINT>{VK_UP, VK_NEXT, VK_RETURN}));
  edit.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(50, 20));
  EXPECT_EQ(wheel, -120);
  edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 10));
  edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(150, 10));
  EXPECT_EQ(notes.back(), static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(edit.GetCaretIndex(), 2);  // right of the text: its end
  // Read-only: keys do nothing at all, characters are ignored.
  edit.SetReadOnly(1);
  keys.clear();
  Key(VK_UP);
  Type(L"z");
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(Text(), L"ab");
}

TEST_F(EditTest, InputMethodTextIsTypedButNeverIntoAPassword) {
  const auto commit = [&](const wchar_t* text) {
    QInputMethodEvent event;
    event.setCommitString(QString::fromWCharArray(text));
    QApplication::sendEvent(uitest::Widget(parent), &event);
    uitest::Pump();
  };
  edit.SetInputType(CEditCtrl::kAnyChar);
  ::SetFocus(edit.m_hWnd);
  uitest::Pump();
  ASSERT_TRUE(edit.IsFocus());
  commit(L"螺纹钢");
  EXPECT_EQ(Text(), L"螺纹钢");
  edit.SetPwdFlag(1);
  commit(L"密码");
  EXPECT_EQ(Text(), L"螺纹钢");
  // Input-char-only: no input method while the box has the focus, back afterwards.
  edit.SetPwdFlag(0);
  edit.SetInputCharOnly(1);
  ::SetFocus(parent);
  ::SetFocus(edit.m_hWnd);
  EXPECT_EQ(::ImmGetContext(edit.m_hWnd), nullptr);
  ::SetFocus(parent);
  HIMC back = ::ImmGetContext(edit.m_hWnd);
  EXPECT_NE(back, nullptr);
  ::ImmReleaseContext(edit.m_hWnd, back);
}

TEST_F(EditTest, TabGoesToTheOwnerFirstAndArrowsStayInTheBox) {
  struct Owner : EditCtrlMsgInterface {
    bool answer = false;
    int asked = 0;
    bool OnTabKeyDown(CEditCtrl*) override { return ++asked, answer; }
  } owner;
  edit.SetMsgInterface(&owner);
  MSG tab{edit.m_hWnd, WM_KEYDOWN, VK_TAB, 1, 0, {}};
  EXPECT_FALSE(edit.PreTranslateMessage(&tab));
  owner.answer = true;
  EXPECT_TRUE(edit.PreTranslateMessage(&tab));
  EXPECT_EQ(owner.asked, 2);
  edit.SetText(CString(L"ab"));
  MSG left{edit.m_hWnd, WM_KEYDOWN, VK_LEFT, 1, 0, {}};
  EXPECT_TRUE(edit.PreTranslateMessage(&left));
  EXPECT_EQ(edit.GetCaretIndex(), 1);
  MSG ch{edit.m_hWnd, WM_CHAR, L'x', 1, 0, {}};
  EXPECT_TRUE(edit.PreTranslateMessage(&ch));
  EXPECT_EQ(Text(), L"axb");
}

TEST_F(EditTest, PaintsTextSelectionCaretAndMask) {
  edit.SetText(CString(L"Hello 你好"));
  edit.SendMessage(WM_SETFOCUS, 0, 0);
  edit.SendMessage(WM_TIMER, CEditCtrl::kCaretTimer, 0);  // caret on
  Key(VK_HOME);
  Key(VK_RIGHT);
  Paint();
  uitest::SaveScreen(edit.m_hWnd, "edit_text_caret");
  // Dark text pixels, and the 1-pixel black caret after the first character.
  EXPECT_FALSE(ColumnsWith(RGB(0x33, 0x33, 0x33)).empty());
  const std::vector<int> black = ColumnsWith(RGB(0, 0, 0));
  ASSERT_FALSE(black.empty());
  EXPECT_GT(black.front(), 4);
  EXPECT_LT(black.front(), 20);
  EXPECT_EQ(Pixel(1, 1), RGB(255, 255, 255));

  edit.SetSel(0, 5);
  Paint();
  uitest::SaveScreen(edit.m_hWnd, "edit_selection");
  const std::vector<int> sel = ColumnsWith(RGB(0, 120, 215));
  ASSERT_FALSE(sel.empty());
  EXPECT_EQ(sel.front(), 4);  // the text starts at x 4
  EXPECT_LT(sel.back(), 60);  // "Hello" only

  edit.SetPwdFlag(1);
  edit.SetText(CString(L"abc"));
  Paint();
  uitest::SaveScreen(edit.m_hWnd, "edit_password");
  const std::vector<int> dots = ColumnsWith(RGB(0x33, 0x33, 0x33));
  ASSERT_FALSE(dots.empty());
  EXPECT_GE(dots.front(), 4);

  edit.SetPwdFlag(0);
  edit.SetText(CString(L""));
  edit.SetDefaultText(L"请输入账号");
  edit.SendMessage(WM_KILLFOCUS, 0, 0);
  Paint();
  uitest::SaveScreen(edit.m_hWnd, "edit_placeholder");
  EXPECT_FALSE(ColumnsWith(RGB(0x99, 0x99, 0x99)).empty());
}

}  // namespace
