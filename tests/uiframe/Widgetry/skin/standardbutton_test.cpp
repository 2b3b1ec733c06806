// The observer group and its text run; the flat standard button driven by posted mouse messages (colours per
// state, callback, select mode, image strip cells at 100 and 150 %); the triangular status button and the
// windowless check box drawn through a group.
#include "SkinFixture.h"
#include "StandardButton.h"
#include "VZObserver.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/message.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

// A bitmap of equal solid cells side by side.
void FillCells(CBitmap& bitmap, const std::vector<COLORREF>& cells, int cellWidth, int height) {
  HDC screen = ::GetDC(nullptr);
  bitmap.Attach(::CreateCompatibleBitmap(screen, cellWidth * static_cast<int>(cells.size()), height));
  HDC mem = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(mem, bitmap.m_hObject);
  for (size_t i = 0; i < cells.size(); ++i) {
    RECT rc{static_cast<int>(i) * cellWidth, 0, static_cast<int>(i + 1) * cellWidth, height};
    HBRUSH brush = ::CreateSolidBrush(cells[i]);
    ::FillRect(mem, &rc, brush);
    ::DeleteObject(brush);
  }
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
}

struct Part : VZObserver1 {
  explicit Part(bool takes, std::vector<int>* log, int id) : takes(takes), log(log), id(id) {}
  void OnDraw(CMemDC&) override { log->push_back(id); }
  bool OnLButtonDown(CPoint) override {
    log->push_back(-id);
    return takes;
  }
  bool takes;
  std::vector<int>* log;
  int id;
};

TEST(ObserverGroupTest, ClicksStopAtTheFirstTakerAndUnregisterRemovesEveryEntry) {
  std::vector<int> log;
  Part p1(true, &log, 1), p2(true, &log, 2);
  VZGroup1 group;
  EXPECT_FALSE(group.OnLbuttonDown({0, 0}));
  group.RegisterGroup(&p1);
  group.RegisterGroup(&p2);
  EXPECT_TRUE(group.OnLbuttonDown({0, 0}));
  EXPECT_EQ(log, std::vector<int>({-1}));
  group.RegisterGroup(&p1);
  group.UnRegisterGroup(&p1);
  EXPECT_EQ(group.Size(), 1u);
  p2.takes = false;
  log.clear();
  EXPECT_FALSE(group.OnLbuttonDown({0, 0}));
  VZGroup1 moved(std::move(group));
  EXPECT_EQ(group.Size(), 0u);  // NOLINT(bugprone-use-after-move): the move leaves it empty
  EXPECT_EQ(moved.Size(), 1u);
}

class StandardButtonTest : public skintest::SkinTest, public CStandardBtnCallBack {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    LOGFONTW lf{};
    lf.lfHeight = -14;
    wcscpy(lf.lfFaceName, L"Arial");
    font.CreateFontIndirect(&lf);
    bold.CreateFontIndirect(&lf);
  }
  void TearDown() override {
    for (auto& b : buttons) b->DestroyWindow();
    status.DestroyWindow();
    SkinTest::TearDown();
  }
  void OnStandardBtnClick(int id) override { clicked.push_back(id); }
  CStandardButton* MakeButton(int index, const wchar_t* caption) {
    buttons.push_back(std::make_unique<CStandardButton>());
    CStandardButton* b = buttons.back().get();
    EXPECT_TRUE(b->Create(caption, WS_CHILD | WS_VISIBLE, CRect(10 + 90 * index, 10, 90 + 90 * index, 40), &host,
                          300 + index));
    b->SetFont(&font);
    b->SetCallBack(this);
    b->SetBackgroundColor(kWhite, RGB(200, 200, 255), RGB(40, 40, 40));
    b->SetBorderColor(kRed, CStandardButton::kNone, kBlue);
    b->SetTextColor(RGB(0, 0, 0), CStandardButton::kNone, kWhite);
    return b;
  }
  // The real cursor goes to the point too: the leave report comes at once for a cursor outside the window.
  static void Post(CWnd* w, UINT m, int x, int y) {
    POINT screen{x, y};
    ::ClientToScreen(w->m_hWnd, &screen);
    if (m != WM_MOUSELEAVE) ::SetCursorPos(screen.x, screen.y);
    w->PostMessage(m, m == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
    uitest::Pump();
    w->UpdateWindow();
  }
  static COLORREF At(CWnd* w, int x, int y) {
    HDC dc = ::GetDC(w->m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(w->m_hWnd, dc);
    return c;
  }
  CFont font, bold;
  std::vector<std::unique_ptr<CStandardButton>> buttons;
  std::vector<int> clicked;
  CStatusButton status;
};

TEST_F(StandardButtonTest, StatesFollowPostedMouseMessages) {
  CStandardButton* b = MakeButton(0, L"确定");
  b->UpdateWindow();
  EXPECT_EQ(At(b, 0, 0), kRed);
  EXPECT_EQ(At(b, 3, 3), kWhite);
  Post(b, WM_MOUSEMOVE, 5, 5);
  EXPECT_EQ(b->GetStateFlags(), CStandardButton::kHover);
  EXPECT_EQ(At(b, 3, 3), RGB(200, 200, 255));
  EXPECT_EQ(At(b, 0, 0), kRed);  // hover border unset: the normal one
  Post(b, WM_LBUTTONDOWN, 5, 5);
  EXPECT_EQ(At(b, 3, 3), RGB(40, 40, 40));
  EXPECT_EQ(At(b, 0, 0), kBlue);
  EXPECT_EQ(::GetCapture(), b->m_hWnd);
  Post(b, WM_LBUTTONUP, 500, 500);  // released outside: still a completed press
  EXPECT_EQ(clicked, std::vector<int>({300}));
  EXPECT_NE(::GetCapture(), b->m_hWnd);
  Post(b, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(b->GetStateFlags(), 0u);
  EXPECT_EQ(At(b, 3, 3), kWhite);

  // Select mode keeps the pressed look once a press completed, also after the mouse left.
  CStandardButton* s = MakeButton(1, L"选择");
  s->SetSelectSupport(true);
  Post(s, WM_MOUSEMOVE, 5, 5);
  Post(s, WM_LBUTTONDOWN, 5, 5);
  Post(s, WM_LBUTTONUP, 5, 5);
  Post(s, WM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(s->IsSelected());
  EXPECT_EQ(At(s, 3, 3), RGB(40, 40, 40));
  uitest::Pump();
  Save("standard_button_states");

  // A skin switch hands new colours: the next paint shows them.
  b->SetBackgroundColor(RGB(30, 30, 30), RGB(60, 60, 60), RGB(90, 90, 90));
  b->UpdateWindow();
  EXPECT_EQ(At(b, 3, 3), RGB(30, 30, 30));
}

TEST_F(StandardButtonTest, ImageCellsFollowTheTypeAndTheScale) {
  images->m_mapImagePaths[L"Btn.Strip"] =
      skintest::MakeStrip(folder / "strip.png", {kRed, kGreen, kBlue, kWhite}, 30, 20);
  const struct {
    int mode, percent;
    int w, h;
  } cases[] = {{0, 100, 30, 20}, {1, 150, 23, 15}};
  int i = 0;
  for (const auto& c : cases) {
    SetScale(c.mode, c.percent);
    CStandardButton* b = MakeButton(i++, L"");
    b->SetTextColor(CStandardButton::kNone, CStandardButton::kNone, CStandardButton::kNone);
    b->SetBorderColor(CStandardButton::kNone, CStandardButton::kNone, CStandardButton::kNone);
    b->SetImage(L"Btn.Strip", CStandardButton::kFourCells);
    Post(b, WM_MOUSEMOVE, 60, 25);  // hover: cell 1
    const int top = (30 - c.h) / 2;
    EXPECT_EQ(At(b, 0, top), kGreen) << i;
    EXPECT_EQ(At(b, c.w - 1, top + c.h - 1), kGreen) << i;
    EXPECT_NE(At(b, c.w, top), kGreen) << i;
    EXPECT_NE(At(b, 0, top + c.h), kGreen) << i;
  }
  uitest::Pump();
  Save("standard_button_cells");
}

TEST_F(StandardButtonTest, StatusButtonFlipsOnEnabledClicksAndCheckBoxTakesClicksInside) {
  CBitmap first, second, box;
  FillCells(first, {kRed}, 20, 20);
  FillCells(second, {kBlue}, 20, 20);
  FillCells(box, {kGreen, kRed}, 16, 16);
  _STATUS_BUTTON_INFO info{&first, &second};
  ASSERT_EQ(status.CreateTriangle(L"", WS_CHILD | WS_VISIBLE, CRect(100, 100, 120, 120), &host, 400, &info), 1);
  UICheckBox check;
  check.SetPos(CRect(10, 100, 26, 120));
  check.SetBitMap(&box);
  check.SetBaseClassPtr(&host);
  VZGroup1 group;
  group.RegisterGroup(&status);
  group.RegisterGroup(&check);
  auto paint = [&] {
    CClientDC client(&host);
    CMemDC mem(&client, CRect(0, 0, 320, 240));
    mem.FillSolidRect(0, 0, 320, 240, kWhite);
    group.NotifyDraw(mem);
  };
  paint();
  EXPECT_EQ(Pixel(110, 110), kRed);
  EXPECT_EQ(Pixel(18, 110), kRed);  // not checked: the second cell
  EXPECT_EQ(Pixel(18, 119), kRed);  // 16 x 16 stretched to 16 x 20

  for (COLORREF expected : {kBlue, kRed}) {
    Post(&status, WM_LBUTTONDOWN, 15, 15);
    Post(&status, WM_LBUTTONUP, 15, 15);
    paint();
    EXPECT_EQ(Pixel(110, 110), expected);
  }
  status.SetBtnEnable(false);
  Post(&status, WM_LBUTTONDOWN, 15, 15);
  Post(&status, WM_LBUTTONUP, 15, 15);
  EXPECT_TRUE(status.IsDefaultPageStatus());
  EXPECT_NE(::GetCapture(), status.m_hWnd);

  EXPECT_FALSE(group.OnLbuttonDown({40, 110}));
  EXPECT_EQ(check.GetStatus(), 0);
  EXPECT_TRUE(group.OnLbuttonDown({12, 105}));
  EXPECT_EQ(check.GetStatus(), 1);
  check.SetEnable(false);
  EXPECT_FALSE(group.OnLbuttonDown({12, 105}));
  paint();
  EXPECT_EQ(Pixel(18, 110), kGreen);

  // A rich text run: the second piece starts where the first ends, on the same top line.
  VZRichText rich;
  rich.SetPos(10, 150, 60, 170);
  rich.AddText(L"多空", kRed, &bold);
  rich.AddText(L"比例比例比例", kBlue, &font);
  group.RegisterGroup(&rich);
  paint();
  Save("observer_group");
  int lastRed = -1, firstBlue = -1;
  for (int x = 10; x < 200; ++x)
    for (int y = 150; y < 170; ++y) {
      if (Pixel(x, y) == kRed) lastRed = x;
      if (Pixel(x, y) == kBlue && firstBlue < 0) firstBlue = x;
    }
  EXPECT_GT(firstBlue, lastRed);
  EXPECT_GT(lastRed, 10);
  int blueBeyondRight = 0;  // measured at full width, not clipped by the position
  for (int y = 150; y < 170; ++y)
    for (int x = 60; x < 200; ++x) blueBeyondRight += Pixel(x, y) == kBlue;
  EXPECT_GT(blueBeyondRight, 0);
  rich.Show(false);
  paint();
  for (int x = 10; x < 200; x += 3) EXPECT_EQ(Pixel(x, 160), kWhite) << x;
}

struct Linear : CRevealCurve {
  float Value(float t) const override { return 40.0f * (1.0f - t); }
};

TEST(RevealTest, StepsShrinkTheRectangleUntilTheLengthRunsOut) {
  Linear curve;
  curve.period = 3.1415927f;
  CStatusButton::Reveal reveal;
  EXPECT_TRUE(reveal.Step());  // without a curve nothing runs
  reveal.curve = &curve;
  reveal.endX = 50, reveal.endY = 50, reveal.direction = 2, reveal.steps = 4, reveal.slope = 0;
  reveal.running = true;
  EXPECT_FALSE(reveal.Step());
  EXPECT_EQ(reveal.result.left, 39);
  EXPECT_EQ(reveal.result.bottom, 51);
  int steps = 1;
  while (!reveal.Step()) ASSERT_LT(++steps, 10);
  EXPECT_FALSE(reveal.running);
  EXPECT_EQ(steps, 4);
}

}  // namespace
