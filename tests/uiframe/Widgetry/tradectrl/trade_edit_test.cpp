// The trading edits: the character filter as a table of texts, selections and characters; then an edit in
// a host window: typed and pasted letters refused in number modes, the change message 100 ms after the last
// accepted character (manual clock), Enter at key down and as a character, a full code selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "TradeEdit.h"
#include "UiTestApp.h"
#include "ui/clipboard.h"
#include "win/clock.h"
#include "win/globalmem.h"
#include "win/input.h"
#include "win/message.h"

namespace {

struct Case {
  const char* what;
  TradeEditRules rules;
  std::wstring text;
  int s, e;
  wchar_t c;
  bool admitted;
};

TradeEditRules Rules(int editType, int decimals, int integerLen, int minus = 0, int codeOnly = 0) {
  TradeEditRules r;
  r.editType = editType;
  r.decimals = decimals;
  r.integerLen = integerLen;
  r.minus = minus;
  r.codeOnly = codeOnly;
  return r;
}

TEST(TradeEditFilter, AdmitsWhatThePriceQuantityAndCodeRulesAllow) {
  const TradeEditRules def = Rules(2, 3, 0);
  const TradeEditRules int3 = Rules(2, 3, 3);
  const TradeEditRules minus = Rules(2, 3, 0, 1);
  const TradeEditRules code = Rules(1, 3, 0, 1, 1);
  const Case cases[] = {
      {"decimals full, caret at the end", def, L"12.345", 6, 6, L'6', false},
      {"decimals full, caret before the point", def, L"12.345", 1, 1, L'6', true},
      {"no integer limit", def, L"123456789", 9, 9, L'0', true},
      {"letter", def, L"12", 2, 2, L'a', false},
      {"Enter dropped by the filter", def, L"12", 2, 2, 13, false},
      {"backspace passes", def, L"12", 2, 2, 8, true},
      {"fourth integer digit", int3, L"123", 3, 3, L'4', false},
      {"digit before the point at the limit", int3, L"123.4", 1, 1, L'9', false},
      {"digit after the point", int3, L"123.4", 5, 5, L'5', true},
      {"second point, no selection", def, L"1.5", 3, 3, L'.', false},
      {"point over a selection to the end", def, L"1.5", 1, 3, L'.', false},
      {"point over a middle selection holding the point", def, L"21.5", 1, 3, L'.', true},
      {"point into an empty text", def, L"", 0, 0, L'.', false},
      {"minus not allowed", def, L"12", 0, 0, L'-', false},
      {"minus at 0", minus, L"12", 0, 0, L'-', true},
      {"minus not at 0", minus, L"12", 1, 1, L'-', false},
      {"second minus", minus, L"-12", 0, 0, L'-', false},
      {"code: seventh digit without selection", code, L"600000", 6, 6, L'1', false},
      {"code: digit over the selected code", code, L"600000", 0, 6, L'1', true},
      {"code: point", code, L"60", 2, 2, L'.', false},
      {"no filter", Rules(0, 3, 0), L"ab", 2, 2, L'x', true},
  };
  for (const Case& c : cases) EXPECT_EQ(TradeEditAdmits(c.rules, c.text, c.s, c.e, c.c), c.admitted) << c.what;
}

class TradeEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    env = wtest::Environment();
    parent = uitest::MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 220, 60});
    ASSERT_TRUE(parent);
    uitest::SetHandler(parent, [this](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
      if (m == kTradeEditChanged || m == kTradeEditEnterDown) seen.push_back({m, w});
      if (m == kTradeEditEnterTyped) seen.push_back({m, w == reinterpret_cast<WPARAM>(edit.m_hWnd) ? 1u : 0u});
      return false;
    });
    ASSERT_TRUE(edit.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40),
                            CWnd::FromHandle(parent), kId));
    uitest::Pump();
  }
  void TearDown() override {
    edit.DestroyWindow();
    uitest::Reset();
    pf::SetClock(nullptr);
  }
  void Type(const std::wstring& s) {
    for (wchar_t c : s) ::PostMessage(edit.m_hWnd, WM_CHAR, c, 1);
    uitest::Pump();
  }
  void Paste(const std::wstring& text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* p = static_cast<wchar_t*>(::GlobalLock(mem));
    std::copy(text.begin(), text.end(), p);
    p[text.size()] = 0;
    ::GlobalUnlock(mem);
    ::SetClipboardData(CF_UNICODETEXT, mem);
    ::CloseClipboard();
    ::PostMessage(edit.m_hWnd, WM_KEYDOWN, VK_CONTROL, 1);
    ::PostMessage(edit.m_hWnd, WM_KEYDOWN, 'V', 1);
    ::PostMessage(edit.m_hWnd, WM_KEYUP, VK_CONTROL, 0xC0000001);
    uitest::Pump();
  }
  void Advance(int ms) {
    for (int i = 0; i < ms; i += 10) {
      clock.Advance(10);
      uitest::Pump();
    }
  }
  std::wstring Text() const { return std::wstring(edit.GetText().GetString()); }
  int Count(UINT m) const {
    return static_cast<int>(std::count_if(seen.begin(), seen.end(), [m](const auto& s) { return s.first == m; }));
  }

  static constexpr UINT kId = 1401;
  pf::ManualClock clock{1000};
  CComPtr<CGlobalEnv> env;
  HWND parent = nullptr;
  CTradeEditWithBorder edit;
  std::vector<std::pair<UINT, WPARAM>> seen;
};

TEST_F(TradeEditTest, NumberModesRefuseTypedAndPastedLetters) {
  Type(L"1a2.b5x");
  EXPECT_EQ(Text(), L"12.5");
  Paste(L"3q4.w56");
  EXPECT_EQ(Text(), L"12.534") << "pasted letters and the second point refused, decimals capped at 3";
  edit.SetEditType(0);
  Paste(L"ab");
  EXPECT_EQ(Text(), L"12.534ab");
}

TEST_F(TradeEditTest, ChangeFollowsTheLastCharacterByAHundredMilliseconds) {
  Type(L"12");
  Advance(60);
  Type(L"3");
  Advance(60);
  EXPECT_EQ(Count(kTradeEditChanged), 0) << "restarted by the last character";
  Advance(60);
  EXPECT_EQ(Count(kTradeEditChanged), 1);
  EXPECT_EQ(seen.back().second, kId);
  Type(L"z");
  Advance(200);
  EXPECT_EQ(Count(kTradeEditChanged), 1) << "a refused character changes nothing";
  ::PostMessage(edit.m_hWnd, WM_KEYDOWN, VK_BACK, 1);
  ::PostMessage(edit.m_hWnd, WM_CHAR, 8, 1);
  ::PostMessage(edit.m_hWnd, WM_KEYUP, VK_BACK, 0xC0000001);
  uitest::Pump();
  EXPECT_EQ(Text(), L"12");
  EXPECT_EQ(Count(kTradeEditChanged), 2) << "at the release of Backspace";
}

TEST_F(TradeEditTest, EnterIsSentAtKeyDownAndPostedAsACharacter) {
  ::PostMessage(edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
  ::PostMessage(edit.m_hWnd, WM_CHAR, 13, 1);
  uitest::Pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<UINT, WPARAM>{kTradeEditEnterDown, kId}));
  EXPECT_EQ(seen[1], (std::pair<UINT, WPARAM>{kTradeEditEnterTyped, 1}));
  EXPECT_EQ(Text(), L"");
}

TEST_F(TradeEditTest, AFullCodeIsSelectedAndTheNextDigitStartsANewOne) {
  edit.SetCodeOnly(1);
  Type(L"60a0519");
  EXPECT_EQ(Text(), L"600519");
  EXPECT_EQ(edit.GetSelStart(), 0);
  EXPECT_EQ(edit.GetSelEnd(), 6);
  Type(L"0");
  EXPECT_EQ(Text(), L"0");
  edit.SetFocus();
  uitest::Pump();
  uitest::SaveScreen(parent, "trade_edit_code");
}

}  // namespace
