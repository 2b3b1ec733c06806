// Skinned edits end to end: the editing window made on focus, typing and its
// notifications, number modes, the input method, keys, clipboard and the
// maximum length, password and selection drawing, and the edit's frame.
#include <gtest/gtest.h>

#include <QtGui/QInputMethodEvent>
#include <QtWidgets/QApplication>

#include "DuiTestApp.h"
#include "ui/clipboard.h"
#include "ui/qt_seam.h"
#include "win/globalmem.h"
#include "win/paint.h"
#include "win/windowpos.h"

using namespace DuiLib;
using duitest::TestWindow;

namespace {

const char* kTwoEdits = R"(<Window size="300,80">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF" inset="10,10,10,10" childpadding="10">
    <EditCtrl name="e1" height="24" bordersize="1" bordercolor="#FF808080" textpadding="4,2,4,2"/>
    <EditCtrl name="e2" height="24" bordersize="1" bordercolor="#FF808080" textpadding="4,2,4,2"/>
  </VerticalLayout></Window>)";

std::vector<std::string> Only(const std::vector<std::string>& notes, std::initializer_list<const char*> types) {
  std::vector<std::string> out;
  for (const auto& n : notes)
    for (const char* t : types)
      if (n.rfind(std::string(t) + ":", 0) == 0) out.push_back(n);
  return out;
}

CEditCtrlUI* Edit(TestWindow& w, LPCTSTR name) { return static_cast<CEditCtrlUI*>(w.Find(name)); }

HWND EditWindow(CEditCtrlUI* e) { return e && e->GetEditCtrlWnd() ? e->GetEditCtrlWnd()->GetHWND() : nullptr; }

// Clicks the middle of the edit and returns its editing window.
HWND FocusEdit(HWND top, CEditCtrlUI* e) {
  const RECT r = e->GetPos();
  duitest::Click(top, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return EditWindow(e);
}

void Type(HWND edit, const std::wstring& chars) {
  for (wchar_t c : chars) PostMessage(edit, WM_CHAR, WPARAM(c), 1);
  duitest::Pump();
}

void PostKey(HWND edit, UINT vk) {
  PostMessage(edit, WM_KEYDOWN, vk, 1);
  duitest::Pump();
}

void SetClipboardText(HWND owner, const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* p = static_cast<wchar_t*>(GlobalLock(block));
  std::copy(text.begin(), text.end(), p);
  p[text.size()] = 0;
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

TEST(Edit, FocusMakesTheEditingWindowAndFocusLossEndsItInPairs) {
  TestWindow w(kTwoEdits);
  HWND h = w.Open(0, 0);
  ASSERT_TRUE(h);
  CEditCtrlUI* e1 = Edit(w, L"e1");
  CEditCtrlUI* e2 = Edit(w, L"e2");
  HWND child = FocusEdit(h, e1);
  ASSERT_TRUE(child);
  EXPECT_EQ(GetFocus(), child);
  EXPECT_EQ(GetParent(child), h);
  EXPECT_TRUE(e1->IsFocusForInput());
  POINT tl{0, 0};
  MapWindowPoints(child, h, &tl, 1);
  EXPECT_EQ(tl.x, e1->GetPos().left + 4);  // over the text rectangle
  EXPECT_EQ(tl.y, e1->GetPos().top + 2);
  // Another edit: the first window goes, the second comes.
  HWND child2 = FocusEdit(h, e2);
  ASSERT_TRUE(child2);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(e1->GetEditCtrlWnd(), nullptr);
  // Tab in the editing window moves on (wrapping round to the first edit).
  PostKey(child2, VK_TAB);
  EXPECT_TRUE(e1->IsFocusForInput());
  EXPECT_FALSE(IsWindow(child2));
  EXPECT_EQ(Only(w.notes, {"setfocus", "killfocus", "editsetfocus", "editkillfocus", "tab"}),
            (std::vector<std::string>{"editsetfocus:e1", "setfocus:e1",                          //
                                      "editkillfocus:e1", "killfocus:e1", "editsetfocus:e2", "setfocus:e2",  //
                                      "tab:e2", "editkillfocus:e2", "killfocus:e2", "editsetfocus:e1",
                                      "setfocus:e1"}));
  // The keyboard taken away from the window ends the editing; typing when it
  // comes back resumes it, unless the edit may not take the focus back.
  SetFocus(nullptr);
  duitest::Pump();
  EXPECT_EQ(e1->GetEditCtrlWnd(), nullptr);
  EXPECT_EQ(w.Pm().GetFocus(), e1);
  SetFocus(h);
  PostMessage(h, WM_CHAR, L'k', 1);
  duitest::Pump();
  EXPECT_TRUE(e1->IsFocusForInput());
  EXPECT_EQ(duitest::Utf8(e1->GetText()), "k");
  SetFocus(nullptr);
  duitest::Pump();
  e1->SetReFocusOnThis(false);
  SetFocus(h);
  PostMessage(h, WM_CHAR, L'j', 1);
  duitest::Pump();
  EXPECT_EQ(e1->GetEditCtrlWnd(), nullptr);
  EXPECT_EQ(duitest::Utf8(e1->GetText()), "k");
  // Taking the manager's focus away ends the editing too.
  e1->SetReFocusOnThis(true);
  FocusEdit(h, e1);
  w.Pm().SetFocus(nullptr);
  duitest::Pump();
  EXPECT_EQ(e1->GetEditCtrlWnd(), nullptr);
  DestroyWindow(h);
}

TEST(Edit, EveryKeystrokeNotifiesAndSetTextCanMarkItsOwnChange) {
  TestWindow w(kTwoEdits);
  std::vector<LPARAM> params;
  w.onNotify = [&](TNotifyUI& m) {
    if (m.sType == DUI_MSGTYPE_TEXTCHANGED) params.push_back(m.lParam);
  };
  HWND h = w.Open(0, 0);
  ASSERT_TRUE(h);
  CEditCtrlUI* e1 = Edit(w, L"e1");
  HWND child = FocusEdit(h, e1);
  ASSERT_TRUE(child);
  Type(child, L"ab");
  Type(child, L"\b");
  Type(child, L"c");
  EXPECT_EQ(duitest::Utf8(e1->GetText()), "ac");
  EXPECT_EQ(params, (std::vector<LPARAM>{0, 0, 0, 0}));
  // Backspace at the start changes nothing and says nothing.
  PostKey(child, VK_HOME);
  Type(child, L"\b");
  EXPECT_EQ(params.size(), 4u);
  params.clear();
  e1->SetText(L"quiet");
  e1->SetText(L"told", true);
  EXPECT_EQ(params, (std::vector<LPARAM>{1}));
  EXPECT_EQ(duitest::Utf8(e1->GetEditCtrlWnd()->GetEditText()), "told");  // the open window follows
  // Delete and arrows over a selection.
  e1->SetSel(1, 3);
  PostKey(child, VK_DELETE);
  EXPECT_EQ(duitest::Utf8(e1->GetText()), "td");
  DestroyWindow(h);
}

TEST(Edit, NumberModesRefuseWhatCannotBecomeANumber) {
  struct Case {
    int mode;
    bool negative;
    int decimals;
    const wchar_t* typed;
    const char* kept;
  };
  const Case cases[] = {
      {0, false, 0, L"a1-.", "a1-."},
      {1, false, 0, L"12a3-.4", "1234"},
      {1, true, 0, L"-1-2", "-12"},
      {1, false, 0, L"-7", "7"},
      {2, false, 0, L"1.5.2x", "1.52"},
      {2, true, 2, L"-3.145", "-3.14"},
      {2, true, 0, L"0-.-9", "0.9"},
  };
  for (const Case& c : cases) {
    TestWindow w(kTwoEdits);
    HWND h = w.Open(0, 0);
    ASSERT_TRUE(h);
    CEditCtrlUI* e = Edit(w, L"e1");
    e->SetNumberMode(c.mode);
    e->SetNegativeSupport(c.negative);
    e->SetDecimal(c.decimals);
    HWND child = FocusEdit(h, e);
    ASSERT_TRUE(child);
    Type(child, c.typed);
    EXPECT_EQ(duitest::Utf8(e->GetText()), c.kept) << "mode " << c.mode << " negative " << c.negative;
    DestroyWindow(h);
  }
}

// An edit bringing its own window, as derived edits do: the window's hook
// sees the messages exactly as sent.
struct RecordingWnd : CEditCtrlWnd {
  std::vector<UINT>* seen;
  explicit RecordingWnd(std::vector<UINT>* s) : seen(s) {}
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_IME_STARTCOMPOSITION || msg == WM_IME_COMPOSITION || msg == WM_IME_ENDCOMPOSITION ||
        msg == WM_CHAR || msg == WM_KEYDOWN)
      seen->push_back(msg);
    return CEditCtrlWnd::HandleMessage(msg, wParam, lParam);
  }
  int ScrollX() const { return m_nScrollX; }
  std::string Preedit() const { return duitest::Utf8(m_sPreedit); }
};
struct RecordingEdit : CEditCtrlUI {
  std::vector<UINT> seen;
  RecordingWnd* last = nullptr;
  CEditCtrlWnd* CreateEditCtrlWnd() override { return last = new RecordingWnd(&seen); }
};

// Opens a window whose skin's "MyEdit" is a RecordingEdit, handed back through `edit`.
HWND OpenRecording(TestWindow& w, RecordingEdit*& edit) {
  w.create = [&edit](LPCTSTR cls) -> CControlUI* {
    return std::wstring(cls) == L"MyEdit" ? edit = new RecordingEdit : nullptr;
  };
  return w.Open(0, 0);
}

TEST(Edit, InputMethodCommitArrivesAsCompositionThenCharacters) {
  TestWindow w(R"(<Window size="200,40"><VerticalLayout bkcolor="#FFFFFFFF">
      <MyEdit name="ime" height="24"/></VerticalLayout></Window>)");
  RecordingEdit* edit = nullptr;
  w.create = [&](LPCTSTR cls) -> CControlUI* {
    if (std::wstring(cls) != L"MyEdit") return nullptr;
    return edit = new RecordingEdit;
  };
  HWND h = w.Open(0, 0);
  ASSERT_TRUE(h && edit);
  HWND child = FocusEdit(h, edit);
  ASSERT_TRUE(child);
  Type(child, L"x");
  edit->seen.clear();
  w.notes.clear();
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("中文"));
  QApplication::sendEvent(pf::ui::WidgetOf(h), &commit);
  duitest::Pump();
  EXPECT_EQ(duitest::Utf8(edit->GetText()), "x中文");
  EXPECT_EQ(edit->seen, (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION,
                                           WM_CHAR, WM_CHAR}));
  EXPECT_EQ(Only(w.notes, {"textchanged"}), (std::vector<std::string>{"textchanged:ime", "textchanged:ime"}));
  // A password takes no input method: the text comes as plain characters.
  edit->SetPasswordMode(true);
  w.Pm().SetFocus(nullptr);
  duitest::Pump();
  child = FocusEdit(h, edit);
  ASSERT_TRUE(child);
  edit->seen.clear();
  QApplication::sendEvent(pf::ui::WidgetOf(h), &commit);
  duitest::Pump();
  EXPECT_EQ(edit->seen, (std::vector<UINT>{WM_CHAR, WM_CHAR}));
  DestroyWindow(h);
}

// The text under composition reaches the edit from the platform and is drawn at the caret; the commit
// ends it without a second start, and a dropped composition leaves the text as it was.
TEST(Edit, InputMethodPreeditIsShownAtTheCaretUntilCommitted) {
  TestWindow w(R"(<Window size="200,40"><VerticalLayout bkcolor="#FFFFFFFF">
      <MyEdit name="ime" height="24"/></VerticalLayout></Window>)");
  RecordingEdit* edit = nullptr;
  HWND h = OpenRecording(w, edit);
  ASSERT_TRUE(h && edit);
  HWND child = FocusEdit(h, edit);
  ASSERT_TRUE(child);
  Type(child, L"ab");
  PostKey(child, VK_LEFT);  // the caret between a and b
  UpdateWindow(child);
  // Ink right of "ab": where the preedit goes.
  auto inkRightOfText = [&] {
    duitest::Picture picture(child);
    const COLORREF blank = picture.At(150, 12);
    int ink = 0;
    for (int x = 24; x < 48; ++x)
      for (int y = 2; y < 22; ++y) ink += picture.At(x, y) != blank;
    return ink;
  };
  EXPECT_EQ(inkRightOfText(), 0);
  edit->seen.clear();
  auto preedit = [&](const QString& text) {
    QInputMethodEvent e(text, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(text.size()), 1)});
    QApplication::sendEvent(pf::ui::WidgetOf(h), &e);
    duitest::Pump();
    UpdateWindow(child);
  };
  preedit(QStringLiteral("zhong"));
  preedit(QStringLiteral("zhongwen"));
  EXPECT_EQ(edit->last->Preedit(), "zhongwen");
  EXPECT_EQ(duitest::Utf8(edit->GetText()), "ab");  // not text until committed
  EXPECT_EQ(edit->seen, (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION}));
  // Drawn at the caret: the text now reaches further right.
  EXPECT_GT(inkRightOfText(), 20);
  duitest::SaveScreen(child, "dui_edit_preedit");
  edit->seen.clear();
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("中文"));
  QApplication::sendEvent(pf::ui::WidgetOf(h), &commit);
  duitest::Pump();
  EXPECT_EQ(duitest::Utf8(edit->GetText()), "a中文b");
  EXPECT_EQ(edit->last->Preedit(), "");
  EXPECT_EQ(edit->seen, (std::vector<UINT>{WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION, WM_CHAR, WM_CHAR}));
  // Dropped: one composition message without text, then the end.
  preedit(QStringLiteral("x"));
  edit->seen.clear();
  preedit(QString());
  EXPECT_EQ(edit->seen, (std::vector<UINT>{WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
  EXPECT_EQ(edit->last->Preedit(), "");
  EXPECT_EQ(duitest::Utf8(edit->GetText()), "a中文b");
  DestroyWindow(h);
}

TEST(Edit, LongTextScrollsToKeepTheCaretInView) {
  TestWindow w(R"(<Window size="120,40"><VerticalLayout bkcolor="#FFFFFFFF">
      <MyEdit name="long" height="24"/></VerticalLayout></Window>)");
  RecordingEdit* edit = nullptr;
  HWND h = OpenRecording(w, edit);
  ASSERT_TRUE(h && edit);
  HWND child = FocusEdit(h, edit);
  ASSERT_TRUE(child);
  Type(child, L"0123456789012345678901234567890123456789");
  UpdateWindow(child);
  EXPECT_GT(edit->last->ScrollX(), 0);
  PostKey(child, VK_HOME);
  UpdateWindow(child);
  EXPECT_EQ(edit->last->ScrollX(), 0);
  EXPECT_EQ(edit->last->GetCaretPos(), 0);
  PostKey(child, VK_END);
  UpdateWindow(child);
  EXPECT_GT(edit->last->ScrollX(), 0);
  duitest::SaveScreen(h, "edit_scrolled");
  DestroyWindow(h);
}

TEST(Edit, ReturnArrowsWheelAndEscapeReachTheWindow) {
  TestWindow w(kTwoEdits);
  std::vector<WPARAM> defaults;
  w.onKey = [&](WPARAM k) -> LRESULT {
    defaults.push_back(k);
    return FALSE;
  };
  HWND h = w.Open(0, 0);
  ASSERT_TRUE(h);
  CEditCtrlUI* e1 = Edit(w, L"e1");
  HWND child = FocusEdit(h, e1);
  ASSERT_TRUE(child);
  w.notes.clear();
  for (UINT k : {VK_RETURN, VK_UP, VK_DOWN}) PostKey(child, k);
  SendMessage(child, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
  EXPECT_EQ(w.notes, (std::vector<std::string>{"return:e1", "vkup:e1", "vkdwon:e1", "mousewheel:e1"}));
  PostKey(child, VK_ESCAPE);
  EXPECT_EQ(defaults, std::vector<WPARAM>{VK_ESCAPE});
  DestroyWindow(h);
}

// In the kit's modal loop a key for the focused editor passes the dialog's pre-filters first: a key the
// dialog takes never reaches the editor, one it leaves does.
TEST(Edit, ModalLoopOffersKeysToTheDialogBeforeTheFocusedEditor) {
  TestWindow w(kTwoEdits);
  std::vector<WPARAM> defaults;
  bool takeReturn = true;
  w.onKey = [&](WPARAM k) -> LRESULT {
    defaults.push_back(k);
    if (k == VK_ESCAPE) w.Close(5);
    return k == VK_ESCAPE || (k == VK_RETURN && takeReturn);
  };
  HWND h = w.Open(0, 0);
  ASSERT_TRUE(h);
  HWND child = FocusEdit(h, Edit(w, L"e1"));
  ASSERT_TRUE(child);
  struct Filter : IMessageFilterUI {
    std::vector<WPARAM> chars;
    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM, bool& handled) override {
      if (msg == WM_CHAR && wParam == L'#') {
        chars.push_back(wParam);
        handled = true;
      }
      return 0;
    }
  } filter;
  w.Pm().AddPreMessageFilter(&filter);
  w.notes.clear();
  PostMessage(child, WM_KEYDOWN, VK_RETURN, 1);
  PostMessage(child, WM_CHAR, L'#', 1);
  PostMessage(child, WM_CHAR, L'k', 1);
  PostMessage(child, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(w.ShowModal(), 5u);
  EXPECT_EQ(defaults, (std::vector<WPARAM>{VK_RETURN, VK_ESCAPE}));  // each once, before the editor
  EXPECT_EQ(Only(w.notes, {"return"}), std::vector<std::string>{});
  EXPECT_EQ(filter.chars, std::vector<WPARAM>{L'#'});
  EXPECT_EQ(duitest::Utf8(Edit(w, L"e1")->GetText()), "k");
  w.Pm().RemovePreMessageFilter(&filter);
}

TEST(Edit, PasteIsCutAtTheMaximumAndReadOnlyOnlyCopies) {
  TestWindow w(kTwoEdits);
  HWND h = w.Open(0, 0);
  ASSERT_TRUE(h);
  CEditCtrlUI* e1 = Edit(w, L"e1");
  e1->SetMaxChar(6);
  HWND child = FocusEdit(h, e1);
  ASSERT_TRUE(child);
  CEditCtrlWnd* wnd = e1->GetEditCtrlWnd();
  Type(child, L"ab");
  SetClipboardText(h, L"cd\r\nefghij");
  w.notes.clear();
  wnd->Paste();
  EXPECT_EQ(duitest::Utf8(e1->GetText()), "abcdef");  // line break dropped, cut at six
  EXPECT_EQ(Only(w.notes, {"textchanged"}).size(), 1u);
  Type(child, L"z");
  EXPECT_EQ(duitest::Utf8(e1->GetText()), "abcdef");
  // Pasting over a selection frees its room first.
  wnd->SetSel(0, 4);
  SetClipboardText(h, L"123456789");
  wnd->Paste();
  EXPECT_EQ(duitest::Utf8(e1->GetText()), "1234ef");
  // A number edit refuses a paste that is no number.
  e1->SetNumberMode(1);
  wnd->SetSel(0, -1);
  SetClipboardText(h, L"12x");
  wnd->Paste();
  EXPECT_EQ(duitest::Utf8(e1->GetText()), "1234ef");
  // Read-only: typing, cutting and pasting change nothing; copying still works.
  e1->SetNumberMode(0);
  e1->SetReadOnly(true);
  wnd->SetSel(0, 2);
  wnd->Cut();
  Type(child, L"q\b");
  wnd->Paste();
  EXPECT_EQ(duitest::Utf8(e1->GetText()), "1234ef");
  wnd->Copy();
  ASSERT_TRUE(OpenClipboard(h));
  const auto* text = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  EXPECT_EQ(std::wstring(text ? text : L""), L"12");
  CloseClipboard();
  // A password is never copied out.
  e1->SetPasswordMode(true);
  SetClipboardText(h, L"before");
  wnd->SetSel(0, -1);
  wnd->Copy();
  ASSERT_TRUE(OpenClipboard(h));
  text = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  EXPECT_EQ(std::wstring(text ? text : L""), L"before");
  CloseClipboard();
  DestroyWindow(h);
}

// Two edits side by side, one a password: both show the same row of stars,
// idle and while editing.
TEST(Edit, PasswordShowsOnlyTheMaskIdleAndWhileEditing) {
  TestWindow w(R"(<Window size="240,40"><HorizontalLayout bkcolor="#FFFFFFFF">
      <EditCtrl name="pw" width="120" password="true" text="secret" textpadding="4,2,4,2"/>
      <EditCtrl name="plain" width="120" text="******" textpadding="4,2,4,2"/></HorizontalLayout></Window>)");
  HWND h = w.Open(0, 0);
  ASSERT_TRUE(h);
  auto sameHalves = [&](const char* what) {
    duitest::Picture pic(h);
    int differ = 0, ink = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) {
        const COLORREF a = pic.At(x, y), b = pic.At(x + 120, y);
        if (a != b) ++differ;
        if (a != RGB(255, 255, 255)) ++ink;
      }
    EXPECT_EQ(differ, 0) << what;
    EXPECT_GT(ink, 10) << what;
  };
  sameHalves("idle");
  duitest::SaveScreen(h, "edit_password_idle");
  // Editing both in turn: the editing window draws the mask too (caret at the end in both).
  CEditCtrlUI* pw = Edit(w, L"pw");
  HWND child = FocusEdit(h, pw);
  ASSERT_TRUE(child);
  EXPECT_EQ(duitest::Utf8(pw->GetEditCtrlWnd()->GetEditText()), "secret");
  pw->GetEditCtrlWnd()->SetCaretPos(6);
  UpdateWindow(child);
  duitest::Picture editing(child);
  duitest::SaveScreen(h, "edit_password_editing");
  HWND plainChild = FocusEdit(h, Edit(w, L"plain"));
  ASSERT_TRUE(plainChild);
  Edit(w, L"plain")->GetEditCtrlWnd()->SetCaretPos(6);
  UpdateWindow(plainChild);
  duitest::Picture plain(plainChild);
  int differ = 0;
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 112; ++x)
      if (editing.At(x, y) != plain.At(x, y)) ++differ;
  EXPECT_EQ(differ, 0);
  DestroyWindow(h);
}

TEST(Edit, SelectionCaretTipAndFrameAreDrawn) {
  TestWindow w(R"(<Window size="260,80"><VerticalLayout bkcolor="#FFFFFFFF" inset="10,10,10,10" childpadding="10">
      <Frame name="frame" height="26" bordersize="1" bordercolor="#FFC0C0C0" inset="1,1,1,1">
        <EditCtrl name="sel" text="hello world" textpadding="4,2,4,2" nativebkcolor="#FFFFF8E0"/>
      </Frame>
      <EditCtrl name="tip" height="24" tipvalue="代码/名称" tipvaluecolor="#FF0000FF" textpadding="4,2,4,2"/>
    </VerticalLayout></Window>)");
  DEditBorderLayout* frame = nullptr;
  w.create = [&](LPCTSTR cls) -> CControlUI* {
    if (std::wstring(cls) != L"Frame") return nullptr;
    return frame = new DEditBorderLayout;
  };
  HWND h = w.Open(0, 0);
  ASSERT_TRUE(h && frame);
  CEditCtrlUI* sel = Edit(w, L"sel");
  frame->SetEditCtrl(sel);
  frame->SetHotBorderColor(0xFFFF0000);
  UpdateWindow(h);
  const RECT fr = frame->GetPos();
  EXPECT_EQ(duitest::Pixel(h, fr.left, (fr.top + fr.bottom) / 2), RGB(0xC0, 0xC0, 0xC0));
  // The tip shows while the edit is empty.
  const RECT tr = Edit(w, L"tip")->GetPos();
  bool tipInk = false;
  {
    duitest::Picture pic(h);
    for (int x = tr.left; x < tr.left + 60 && !tipInk; ++x)
      for (int y = tr.top; y < tr.bottom; ++y)
        if (pic.At(x, y) == RGB(0, 0, 255)) tipInk = true;
  }
  EXPECT_TRUE(tipInk);
  // A press on the frame's margin edits its edit; the frame turns hot.
  duitest::Click(h, fr.left, (fr.top + fr.bottom) / 2);
  HWND child = EditWindow(sel);
  ASSERT_TRUE(child);
  sel->SetSel(6, 11);  // "world"
  UpdateWindow(child);
  UpdateWindow(h);
  EXPECT_EQ(duitest::Pixel(h, fr.left, (fr.top + fr.bottom) / 2), RGB(0xFF, 0, 0));
  EXPECT_EQ(duitest::Pixel(h, (fr.left + fr.right) / 2, fr.top), RGB(0xFF, 0, 0));
  EXPECT_EQ(duitest::Pixel(h, (fr.left + fr.right) / 2, fr.bottom - 1), RGB(0xFF, 0, 0));
  duitest::Picture pic(child);
  RECT cr{};
  GetClientRect(child, &cr);
  int selBlue = 0, native = 0;
  for (int y = 0; y < cr.bottom; ++y)
    for (int x = 0; x < cr.right; ++x) {
      if (pic.At(x, y) == RGB(0x33, 0x99, 0xFF)) ++selBlue;
      if (pic.At(x, y) == RGB(0xFF, 0xF8, 0xE0)) ++native;
    }
  EXPECT_GT(selBlue, 50);
  EXPECT_GT(native, 50);
  duitest::SaveScreen(h, "edit_selection");
  // Collapse to a caret after "hello".
  sel->GetEditCtrlWnd()->SetCaretPos(5);
  UpdateWindow(child);
  duitest::SaveScreen(h, "edit_caret");
  // Leaving: the frame cools down.
  w.Pm().SetFocus(Edit(w, L"tip"));
  duitest::Pump();
  UpdateWindow(h);
  EXPECT_EQ(duitest::Pixel(h, fr.left, (fr.top + fr.bottom) / 2), RGB(0xC0, 0xC0, 0xC0));
  DestroyWindow(h);
}

TEST(Edit, HandlersMayRemoveTheEditOrCloseTheWindowWhileItTypes) {
  TestWindow w(kTwoEdits);
  w.onNotify = [&](TNotifyUI& m) {
    if (m.sType == DUI_MSGTYPE_TEXTCHANGED && m.pSender->GetName() == L"e1")
      static_cast<CContainerUI*>(w.Find(L"root"))->Remove(m.pSender);
  };
  HWND h = w.Open(0, 0);
  ASSERT_TRUE(h);
  HWND child = FocusEdit(h, Edit(w, L"e1"));
  ASSERT_TRUE(child);
  Type(child, L"abc");
  EXPECT_EQ(w.Find(L"e1"), nullptr);
  EXPECT_FALSE(IsWindow(child));
  // A Return that destroys the whole window.
  w.onNotify = [&](TNotifyUI& m) {
    if (m.sType == DUI_MSGTYPE_RETURN) DestroyWindow(h);
  };
  child = FocusEdit(h, Edit(w, L"e2"));
  ASSERT_TRUE(child);
  PostKey(child, VK_RETURN);
  EXPECT_FALSE(IsWindow(h));
}

}  // namespace
