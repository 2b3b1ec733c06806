// Calendars (the pick posted as 1377), the date picker, the hot-key field
// and the styled text display, driven by posted messages. Pictures go to
// screens/.
#include <gtest/gtest.h>

#include <algorithm>

#include "DuiTestApp.h"
#include "win/windowpos.h"

using namespace DuiLib;

namespace {

// Records message 1377 as the window gets it.
struct PickRecorder : IMessageFilterUI {
  std::vector<std::pair<WPARAM, LPARAM>> picks;
  LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override {
    if (msg == kCalendarPickMessage) {
      picks.emplace_back(wParam, lParam);
      handled = true;
    }
    return 0;
  }
};

// Middle of the popup's cell of `day` in the month of `shown` (yyyymmdd).
POINT CellOf(UINT shown, UINT day) {
  const UINT first = shown / 100 * 100 + 1;
  UINT d = CalendarAddDays(first, -CalendarDayOfWeek(first));
  int k = 0;
  while (d != day && k < 42) d = CalendarAddDays(d, 1), ++k;
  return POINT{1 + (k % 7) * 30 + 15, 1 + 28 + 22 + (k / 7) * 24 + 12};
}

TEST(CalendarTest, DateArithmetic) {
  struct Case {
    UINT day;
    int add;
    UINT want;
    int dow;
  };
  for (const Case& c : {Case{20240228, 1, 20240229, 3}, Case{20240229, 1, 20240301, 4}, Case{20231231, 1, 20240101, 0},
                        Case{20240101, -1, 20231231, 1}, Case{19700101, 0, 19700101, 4}, Case{20240315, 366, 20250316, 5}}) {
    EXPECT_EQ(CalendarAddDays(c.day, c.add), c.want) << c.day;
    EXPECT_EQ(CalendarDayOfWeek(c.day), c.dow) << c.day;
  }
  EXPECT_FALSE(IsCalendarDay(20230229));
  EXPECT_FALSE(IsCalendarDay(20241301));
  EXPECT_FALSE(IsCalendarDay(0));
  EXPECT_EQ(CalendarAddDays(20230229, 1), 0u);
}

TEST(CalendarTest, TradeCalendarPostsPickedTradingDaysAndSteps) {
  duitest::TestWindow w(R"(<Window size="300,260"><VerticalLayout bkcolor="#FFFFFFFF">
    <TradeCalendar name="date_time_choser" height="26" width="160"/><Control/></VerticalLayout></Window>)");
  w.create = [](LPCTSTR cls) -> CControlUI* {
    return std::wstring(cls) == L"TradeCalendar" ? new CTradeCalendarUI : nullptr;
  };
  HWND hwnd = w.Open(300, 260);
  PickRecorder rec;
  w.Pm().AddMessageFilter(&rec);
  auto* cal = static_cast<CTradeCalendarUI*>(w.Find(L"date_time_choser"));
  ASSERT_TRUE(cal);
  cal->SetDate(20240315);
  cal->SetPostDest(hwnd);
  cal->SetTradeDays({20240311, 20240312, 20240313, 20240314, 20240315, 20240318, 20240319});
  cal->SetTodayTime(20240318, 20240318);
  EXPECT_EQ(cal->GetTodayTime(), 20240318u);
  cal->SetDIYColor(0xFFDCE3EB, 0xFFF4F5F9, 0xFF3B424E, 0xFFA8ABB3, 0xFFF3813E);
  duitest::Pump();

  // The arrows step without opening anything.
  duitest::Click(hwnd, 5, 13);
  duitest::Click(hwnd, 155, 13);
  EXPECT_EQ(rec.picks, (std::vector<std::pair<WPARAM, LPARAM>>{{0, LPARAM(-1)}, {0, 1}}));
  EXPECT_FALSE(cal->IsDropped());

  duitest::Click(hwnd, 80, 13);
  HWND drop = cal->GetDropWindow();
  ASSERT_TRUE(drop);
  duitest::SaveScreen(drop, "calendar_month");
  // The shown day is marked in the picked-day colour.
  const POINT shown = CellOf(20240315, 20240315);
  EXPECT_EQ(duitest::Pixel(drop, shown.x - 12, shown.y - 10), RGB(0x3A, 0x6B, 0xFD));
  // A Saturday and a day after the latest day are refused; the pop-up stays.
  for (UINT refused : {20240316u, 20240319u}) {
    const POINT p = CellOf(20240315, refused);
    duitest::Click(drop, p.x, p.y);
  }
  EXPECT_EQ(rec.picks.size(), 2u);
  ASSERT_TRUE(cal->IsDropped());
  const POINT p = CellOf(20240315, 20240313);
  duitest::Click(drop, p.x, p.y);
  EXPECT_EQ(rec.picks.back(), (std::pair<WPARAM, LPARAM>{20240313, 0}));
  EXPECT_EQ(cal->GetDate(), 20240313u);
  EXPECT_FALSE(cal->IsDropped());
  EXPECT_FALSE(IsWindow(drop));

  // Keys in the pop-up: two days on and Return.
  duitest::Click(hwnd, 80, 13);
  drop = cal->GetDropWindow();
  ASSERT_TRUE(drop);
  duitest::Key(drop, VK_RIGHT);
  duitest::Key(drop, VK_RIGHT);
  duitest::Key(drop, VK_RETURN);
  EXPECT_EQ(rec.picks.back(), (std::pair<WPARAM, LPARAM>{20240315, 0}));
  EXPECT_FALSE(cal->IsDropped());

  // Focus loss closes without a pick.
  duitest::Click(hwnd, 80, 13);
  ASSERT_TRUE(cal->IsDropped());
  SetFocus(hwnd);
  duitest::Pump();
  EXPECT_FALSE(cal->IsDropped());
  EXPECT_EQ(rec.picks.size(), 4u);
  duitest::SaveScreen(hwnd, "calendar_closed");
  w.Pm().RemoveMessageFilter(&rec);
  DestroyWindow(hwnd);
}

TEST(DateTimeTest, PickerTakesAPickedDayAndStepsWithKeys) {
  duitest::TestWindow w(R"(<Window size="300,260"><VerticalLayout bkcolor="#FFFFFFFF">
    <DateTime name="from" height="26" width="120"/><Control/></VerticalLayout></Window>)");
  HWND hwnd = w.Open(300, 260);
  auto* from = static_cast<CDateTimeUI*>(w.Find(L"from"));
  ASSERT_TRUE(from);
  SYSTEMTIME st{};
  st.wYear = 2024;
  st.wMonth = 2;
  st.wDay = 28;
  from->SetTime(&st);
  EXPECT_EQ(from->GetText(), CDuiString(L"2024-02-28"));
  duitest::Click(hwnd, 40, 13);
  HWND drop = from->GetDropWindow();
  ASSERT_TRUE(drop);
  const POINT p = CellOf(20240228, 20240301);  // the next month's first day, shown greyed
  duitest::Click(drop, p.x, p.y);
  EXPECT_FALSE(from->IsDropped());
  EXPECT_EQ(from->GetTime().wMonth, 3);
  EXPECT_EQ(from->GetTime().wDay, 1);
  duitest::Key(hwnd, VK_DOWN);
  EXPECT_EQ(from->GetText(), CDuiString(L"2024-02-29"));
  EXPECT_EQ(std::count(w.notes.begin(), w.notes.end(), "datetimechange:from"), 2);
  from->SetReadOnly(true);
  duitest::Click(hwnd, 40, 13);
  EXPECT_FALSE(from->IsDropped());
  DestroyWindow(hwnd);
}

TEST(HotKeyTest, TakesKeysWithModifiersAppliesItsRuleAndClears) {
  duitest::TestWindow w(R"(<Window size="300,100"><VerticalLayout bkcolor="#FFFFFFFF">
    <HotKey name="key" height="26"/><HotKey name="boss" height="26"/><Control/></VerticalLayout></Window>)");
  HWND hwnd = w.Open(300, 100);
  auto* key = static_cast<CHotKeyUI*>(w.Find(L"key"));
  auto* boss = static_cast<CHotKeyUI*>(w.Find(L"boss"));
  ASSERT_TRUE(key && boss);
  key->SetHotKey(VK_F1 + 4, CHotKeyUI::kShift);
  EXPECT_EQ(key->GetText(), CDuiString(L"Shift + F5"));
  EXPECT_EQ(std::count(w.notes.begin(), w.notes.end(), "textchanged:key"), 0);

  duitest::Click(hwnd, 40, 13);
  PostMessage(hwnd, WM_KEYDOWN, VK_CONTROL, 1);
  PostMessage(hwnd, WM_KEYDOWN, 'K', 1);
  PostMessage(hwnd, WM_KEYUP, 'K', LPARAM(0xC0000001u));
  PostMessage(hwnd, WM_KEYUP, VK_CONTROL, LPARAM(0xC0000001u));
  duitest::Pump();
  WORD vk = 0, mods = 0;
  key->GetHotKey(vk, mods);
  EXPECT_EQ(vk, 'K');
  EXPECT_EQ(mods, CHotKeyUI::kControl);
  EXPECT_EQ(key->GetText(), CDuiString(L"Ctrl + K"));
  EXPECT_EQ(std::count(w.notes.begin(), w.notes.end(), "textchanged:key"), 1);
  duitest::Key(hwnd, VK_BACK);
  EXPECT_EQ(key->GetHotKey(), 0u);
  EXPECT_TRUE(key->GetText().IsEmpty());

  // A bare key on a field with a rule gets Control+Alt.
  boss->SetRules(CHotKeyUI::kCombNone, CHotKeyUI::kControl | CHotKeyUI::kAlt);
  duitest::Click(hwnd, 40, 39);
  duitest::Key(hwnd, 'Q');
  boss->GetHotKey(vk, mods);
  EXPECT_EQ(vk, 'Q');
  EXPECT_EQ(mods, CHotKeyUI::kControl | CHotKeyUI::kAlt);
  DestroyWindow(hwnd);
}

bool Near(COLORREF c, int r, int g, int b) {
  return std::abs(int(GetRValue(c)) - r) < 60 && std::abs(int(GetGValue(c)) - g) < 60 &&
         std::abs(int(GetBValue(c)) - b) < 60;
}

TEST(RichEditTest, ColouredRunsWrapAndScroll) {
  duitest::TestWindow w(R"(<Window size="240,120"><VerticalLayout bkcolor="#FFFFFFFF">
    <RichEdit name="desc" rich="true" textcolor="#FF000000" readonly="true"/></VerticalLayout></Window>)");
  HWND hwnd = w.Open(240, 120);
  auto* re = static_cast<CRichEditUI*>(w.Find(L"desc"));
  ASSERT_TRUE(re);
  re->SetText(L"<c #FFFF0000>RRRRRR</c> plain <c #FF0000FF>BBBBBB</c>&lt;");
  duitest::Pump();
  EXPECT_EQ(re->GetPlainText(), CDuiString(L"RRRRRR plain BBBBBB<"));
  duitest::SaveScreen(hwnd, "richedit_runs");
  // Count red, blue and black text pixels in the first line.
  duitest::Picture pic(hwnd);
  int red = 0, blue = 0, redRight = 0;
  int firstBlueX = 1000, lastRedX = -1;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 240; ++x) {
      const COLORREF c = pic.At(x, y);
      if (Near(c, 255, 0, 0) && GetGValue(c) < 80) {
        ++red;
        lastRedX = std::max(lastRedX, x);
      }
      if (Near(c, 0, 0, 255) && GetRValue(c) < 80) {
        ++blue;
        firstBlueX = std::min(firstBlueX, x);
      }
    }
  (void)redRight;
  EXPECT_GT(red, 10);
  EXPECT_GT(blue, 10);
  EXPECT_LT(lastRedX, firstBlueX);  // the runs in their order
  EXPECT_FALSE(re->GetVerticalScrollBar()->IsVisible());

  // A long plain text wraps within the width and scrolls.
  re->SetRich(false);
  CDuiString longText;
  for (int i = 0; i < 40; ++i) longText += L"行情数据说明 ";
  re->SetText(longText);
  duitest::Pump();
  EXPECT_GT(re->GetTextHeight(), 120);
  EXPECT_TRUE(re->GetVerticalScrollBar()->IsVisible());
  duitest::SaveScreen(hwnd, "richedit_wrap");
  re->SetLineSpacing(2, 0);
  const int single = re->GetTextHeight();
  duitest::Pump();
  EXPECT_GT(re->GetTextHeight(), single * 3 / 2);
  DestroyWindow(hwnd);
}

}  // namespace
