// The grid with its skin-layer neighbours: the two scroll-bar elements, the shared column-drag marker, the
// shared tip window (full-text tip and the risk tip) and the prompt overlay of buttons.
#include <cstring>

#include "ElementButton.h"
#include "GridCellElements.h"
#include "GridFixture.h"
#include "HScrollbar.h"
#include "Marketcore/ColorConfig.h"
#include "Palette.h"
#include "PopUpWnd.h"
#include "TradeTipWnd.h"
#include "VScrollbar.h"
#include "mfc/dcwnd.h"
#include "win/clock.h"

namespace {

constexpr COLORREF kBarBk = RGB(240, 240, 240), kBarThumb = RGB(90, 90, 90), kCellBk = RGB(255, 255, 255);

class GridNeighboursTest : public gridtest::HostedGridTest {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    HostedGridTest::SetUp();
    images = new CARPalette;
    images->m_mapColors[L"ScrollBar.Bk"] = 0xFFF0F0F0;
    images->m_mapColors[L"ScrollBar.Thumb.Bk.Normal"] = 0xFF5A5A5A;
    images->m_mapColors[L"ScrollBar.Thumb.Bk.Hover"] = 0xFF000000;
    images->m_mapColors[L"FrameBk"] = 0xFF202020;
    images->m_mapColors[L"Frame.Tip.Bk"] = 0xFFFFF8DC;
    images->m_mapColors[L"Frame.Tip.Border"] = 0xFF404040;
    oldImages = env->m_pARPalette;
    env->m_pARPalette = images;
  }
  void TearDown() override {
    HostedGridTest::TearDown();
    env->m_pARPalette = oldImages;
    CTradeTipWnd::CleanUp();
    pf::SetClock(nullptr);
  }

  // A grid of rows x cols (rows 20 px, columns 60 px) in a 300 x 200 rectangle with the given bars.
  CTGridCtrl* MakeBarGrid(int rows, int cols, TScrollBarType bars, int choiceStyle = 0, bool inOwner = true) {
    auto* g = new CTGridCtrl(rows, cols, 1, 0);
    if (grid) extra.push_back(grid);
    grid = g;
    g->AddRef();
    g->Create({0, 0, 300, 200}, nullptr, 0, 0, 0, bars);
    g->SetSpecialChoiceBtnStyle(choiceStyle);
    _CONTAINER_INFO info;
    info.hHostWnd = host.m_hWnd;
    info.nWidth = 300, info.nHeight = 200;
    info.pszName = L"grid";
    info.bShow = TRUE;
    info.pParent = inOwner ? owner : nullptr;
    EXPECT_EQ(g->InitObject(L"", &info), 1);
    host.AddContainer(g);
    for (CElementContainer* child : {static_cast<CElementContainer*>(g->GetVScrollBar()),
                                     static_cast<CElementContainer*>(g->GetHScrollBar())})
      if (child) host.AddContainer(child);
    for (int i = 0; i < 6; ++i)
      if (g->GetPromptButton(i)) host.AddContainer(g->GetPromptButton(i));
    g->SetTextBkColor(kCellBk);
    gridtest::FillGrid(g, rows, cols);
    return g;
  }
  // The host stops routing to a grid the test frees itself.
  void Forget(CTGridCtrl* g) {
    host.elements.erase(g->GetID());
    for (auto& [m, route] : host.routes) std::erase(route, static_cast<CElementContainer*>(g));
    if (host.focus == g) host.focus = nullptr;
    if (host.capture == g) host.capture = nullptr;
    if (host.hover == g) host.hover = nullptr;
  }
  // Paints the grid and then its children into the host's picture, as the host would.
  void PaintAll() {
    host.InvalidateRect(nullptr, FALSE);
    CPaintDC dc(&host);
    grid->OnPaint(&dc);
    for (CElementContainer* child : {static_cast<CElementContainer*>(grid->GetVScrollBar()),
                                     static_cast<CElementContainer*>(grid->GetHScrollBar())}) {
      if (!child || !child->IsShow()) continue;
      const POINT pos = child->GetPosition();
      dc.SetViewportOrg(pos.x, pos.y);
      child->OnPaint(&dc);
    }
    dc.SetViewportOrg(0, 0);
  }
  void PaintButtons(std::initializer_list<TButton*> buttons) {
    host.InvalidateRect(nullptr, FALSE);
    CPaintDC dc(&host);
    for (TButton* b : buttons) {
      const POINT pos = b->GetPosition();
      dc.SetViewportOrg(pos.x, pos.y);
      b->OnPaint(&dc);
    }
  }
  COLORREF Pixel(int x, int y) {
    HDC dc = ::GetDC(host.m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(host.m_hWnd, dc);
    return c;
  }
  void Wait(ULONGLONG ms) {
    clock.Advance(ms);
    uitest::Pump();
  }

  pf::ManualClock clock{1000};
  CComPtr<CARPalette> images;
  CComPtr<IUnknown> oldImages;
};

TEST_F(GridNeighboursTest, BarsArePlacedFilledAndHiddenWhenNotNeeded) {
  MakeBarGrid(40, 8, TSB_BOTH);
  CVScrollbar* v = grid->GetVScrollBar();
  CHScrollbar* h = grid->GetHScrollBar();
  ASSERT_TRUE(v && h);
  EXPECT_TRUE(v->IsShow());
  EXPECT_TRUE(h->IsShow());
  EXPECT_EQ(v->GetPosition().x, 300 - 12);
  EXPECT_EQ(v->GetPosition().y, 0);
  EXPECT_EQ(v->GetClientSize().cy, 200 - 12);  // stops above the horizontal bar
  EXPECT_EQ(h->GetPosition().y, 200 - 12);
  EXPECT_EQ(h->GetClientSize().cx, 300 - 12);  // stops left of the vertical bar
  EXPECT_EQ(v->GetRowNumber(), grid->GetRowsShow() + grid->GetScrollRange(1));
  EXPECT_EQ(v->GetPageSize(), grid->GetRowsShow());
  EXPECT_EQ(grid->GetHScrollBarHeight(), 12);
  EXPECT_EQ(grid->GetVScrollBarWidth(), 12);
  EXPECT_EQ(std::wstring(v->GetContainerName()), L"grid_GridCtrl_VScroll");
  EXPECT_EQ(std::wstring(h->GetContainerName()), L"grid_GridCtrl_HScroll");

  PaintAll();
  uitest::SaveScreen(host.m_hWnd, "grid_with_bars");
  EXPECT_EQ(Pixel(300 - 6, 100), kBarBk);       // the vertical track
  EXPECT_EQ(Pixel(300 - 6, v->GetThumbTop() + 2), kBarThumb);
  EXPECT_EQ(Pixel(150, 200 - 6), kBarBk);       // the horizontal track
  EXPECT_EQ(Pixel(30, 30), kCellBk);            // a cell, untouched by the bars

  // Every row fits: the vertical bar goes away until it is needed again; the columns still overflow.
  MakeBarGrid(3, 8, TSB_BOTH);
  EXPECT_FALSE(grid->GetVScrollBar()->IsShow());
  EXPECT_EQ(grid->IsVisibleHScroll(), 1);
  EXPECT_EQ(grid->IsVisibleVScroll(), 0);
  EXPECT_EQ(grid->GetHScrollBar()->GetClientSize().cx, 300);
}

TEST_F(GridNeighboursTest, TheBarsScrollTheGridAndFollowItsOwnSteps) {
  MakeBarGrid(40, 8, TSB_BOTH);
  CVScrollbar* v = grid->GetVScrollBar();
  CHScrollbar* h = grid->GetHScrollBar();
  // A click below the thumb pages the bar; the grid follows the new top row.
  const int below = v->GetThumbTop() + v->GetThumbLength() + 10;
  v->OnLButtonDown({5, below});
  v->OnLButtonUp({5, below});
  uitest::Pump();
  EXPECT_GT(v->GetCurrentPosition(), 0);
  EXPECT_EQ(grid->GetScrollThumb(1), v->GetCurrentPosition());
  EXPECT_EQ(grid->GetTopleftNonFixedCell().row, 1 + v->GetCurrentPosition());
  EXPECT_EQ(grid->GetScrollPos32(1), 20 * v->GetCurrentPosition());

  // The grid's own steps move the bars' thumbs.
  const struct {
    UINT code;
    int thumb;
  } steps[] = {{6, 0}, {1, 1}, {1, 2}, {0, 1}, {7, grid->GetScrollRange(1)}};
  for (const auto& s : steps) {
    grid->OnUserMessage(GRID_MSG_VSCROLL, s.code, 0);
    grid->CalcVisibleRange();
    EXPECT_EQ(grid->GetScrollThumb(1), s.thumb) << s.code;
    EXPECT_EQ(v->GetCurrentPosition(), s.thumb) << s.code;
  }
  grid->OnUserMessage(GRID_MSG_HSCROLL, 1, 0);
  EXPECT_EQ(h->GetCurrentPosition(), 1);
  EXPECT_EQ(grid->GetScrollPos32(0), 60);
  // Dragging the horizontal thumb to the end scrolls column by column.
  h->OnLButtonDown({h->GetThumbX() + 2, 5});
  h->OnMouseMove(h->GetThumbX() + 400, 5, MK_LBUTTON);
  h->OnLButtonUp({h->GetThumbX() + 2, 5});
  uitest::Pump();
  EXPECT_EQ(grid->GetScrollThumb(0), h->GetCurrentPosition());
  EXPECT_EQ(grid->GetScrollPos32(0), 60 * h->GetCurrentPosition());
}

TEST_F(GridNeighboursTest, SkinChangeReskinsTheBars) {
  MakeBarGrid(40, 8, TSB_BOTH);
  EXPECT_EQ(grid->OnBroadcastCommand(17, 0), 1);
  EXPECT_EQ(grid->GetVScrollBar()->GetWidth(), 12);
  EXPECT_EQ(grid->GetHScrollBar()->GetHeight(), 12);
}

TEST_F(GridNeighboursTest, ColumnDragShowsTheSharedMarkerWhichOutlivesOneGrid) {
  // Outside the owner, so that the test's Release is each grid's last.
  MakeBarGrid(6, 4, TSB_NONE, 0, false);
  CTGridCtrl* first = grid;
  CPopUpWnd* marker = CTGridCtrl::GetPopUpWnd();
  ASSERT_TRUE(marker);
  MakeBarGrid(6, 4, TSB_NONE, 0, false);
  EXPECT_EQ(CTGridCtrl::GetPopUpWnd(), marker);  // one for all grids

  POINT origin{0, 0};
  ::ClientToScreen(host.m_hWnd, &origin);
  grid->OnLButtonDown({90, 10});  // header of column 1
  grid->OnMouseMove(200, 10, MK_LBUTTON);
  EXPECT_FALSE(marker->IsShown());  // the move that starts the drag
  const struct {
    int x;
    bool shown;
    int left;
  } moves[] = {
      {200, true, 239 - 2},  // over column 3: its right edge (its last pixel, 239) less 2
      {130, true, 179 - 2},  // over column 2
      {20, true, 0},         // over column 0, left of the source: its left edge
      {90, false, 0},        // over the source itself
  };
  for (const auto& m : moves) {
    grid->OnMouseMove(m.x, 10, MK_LBUTTON);
    EXPECT_EQ(marker->IsShown(), m.shown) << m.x;
    if (!m.shown) continue;
    const RECT r = marker->GetPopUpRect();
    EXPECT_EQ(r.left, origin.x + m.left) << m.x;
    EXPECT_EQ(r.top, origin.y);
    EXPECT_EQ(r.right - r.left, 2);
    EXPECT_EQ(r.bottom - r.top, 6 * 20);
    EXPECT_EQ(std::wstring(marker->GetText().GetString()), L"0,1");
  }
  grid->OnMouseMove(200, 10, MK_LBUTTON);
  grid->OnLButtonUp({200, 10});
  EXPECT_FALSE(marker->IsShown());
  std::vector<int> order;
  grid->GetColOrder(order);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 1}));

  // The first grid goes: the second still has its marker.
  extra.clear();
  Forget(first);
  first->ReleaseObject();
  first->Release();
  ASSERT_EQ(CTGridCtrl::GetPopUpWnd(), marker);
  EXPECT_TRUE(::IsWindow(marker->m_hWnd));
  grid->OnLButtonDown({90, 10});
  grid->OnMouseMove(200, 10, MK_LBUTTON);
  grid->OnMouseMove(210, 10, MK_LBUTTON);
  EXPECT_TRUE(marker->IsShown());
  grid->OnMouseLeave();
  EXPECT_FALSE(marker->IsShown());
  // The last grid takes it down; the next Create makes a new one.
  Forget(grid);
  grid->ReleaseObject();
  grid->Release();
  grid = nullptr;
  EXPECT_EQ(CTGridCtrl::GetPopUpWnd(), nullptr);
}

TEST_F(GridNeighboursTest, FullTextTipShowsAfterItsDelayAndHidesOnPress) {
  MakeBarGrid(6, 4, TSB_NONE);
  CTradeTipWnd* tip = grid->GetTipWnd();
  ASSERT_TRUE(tip);
  LOGFONTW lf{};
  lf.lfHeight = -12;
  wcscpy(lf.lfFaceName, L"Arial");
  CFont font;
  font.CreateFontIndirect(&lf);
  grid->GetCell(1, 2)->SetFontN(&font);
  grid->SetItemText(1, 2, L"a text far too long for sixty pixels");
  grid->OnMouseMove(130, 30, 0);
  EXPECT_EQ(std::wstring(tip->GetTipText().GetString()), L"a text far too long for sixty pixels\n");
  Wait(290);
  EXPECT_FALSE(tip->IsVisible());
  Wait(20);
  EXPECT_TRUE(tip->IsVisible());
  uitest::Pump();
  uitest::SaveScreen(tip->m_hWnd, "grid_full_text_tip");
  grid->OnLButtonDown({130, 30});
  EXPECT_FALSE(tip->IsVisible());
  grid->OnLButtonUp({130, 30});
  // A text that fits hides the tip.
  grid->SetItemText(1, 2, L"ok");
  tip->SetTipText(L"left over");
  grid->OnMouseMove(131, 30, 0);
  Wait(400);
  EXPECT_FALSE(tip->IsVisible());
}

TEST_F(GridNeighboursTest, RiskTipAsksForItsTextOverTheImageOnly) {
  TGridRiskTip risk;
  CTradeTipWnd* tip = CTradeTipWnd::GetInstance();
  ASSERT_TRUE(tip);
  struct Texts {
    std::vector<int> asked;
    CString Get(int row) {
      asked.push_back(row);
      return row == 3 ? CString(L"风险度 85%") : CString();
    }
  } texts;
  std::vector<int>& asked = texts.asked;
  risk.SetCallBack(vex::delegate<CString(int)>(&texts, &Texts::Get));
  const CRect cell(100, 40, 220, 60);
  risk.OnMouseMove(3, cell, CPoint(100 + 60, 40 + 10));  // inside the tip area (54..92, 6..18)
  EXPECT_EQ(asked, std::vector<int>{3});
  EXPECT_EQ(std::wstring(tip->GetTipText().GetString()), L"风险度 85%\n");
  Wait(310);
  EXPECT_TRUE(tip->IsVisible());
  risk.OnMouseMove(3, cell, CPoint(100 + 20, 40 + 10));  // outside: hidden, nothing asked
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_EQ(asked.size(), 1u);
  risk.OnMouseMove(4, cell, CPoint(100 + 60, 40 + 10));  // an empty text shows nothing
  Wait(310);
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_EQ(std::wstring(tip->GetTipText().GetString()), L"风险度 85%\n");
}

TEST_F(GridNeighboursTest, PromptButtonsAreMadeLaidOutAndClicked) {
  const wchar_t* names[] = {L"grid_btnLoginLabel",      L"grid_btnLoginVz",      L"grid_btnRegisterVz",
                            L"grid__btnAddChoiceSmall", L"grid__btnAddChoice", L"grid_btnAddChoiceLabel"};
  MakeBarGrid(1, 4, TSB_NONE, 4);
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(grid->GetPromptButton(i)) << i;
    EXPECT_EQ(std::wstring(grid->GetPromptButton(i)->GetContainerName()), names[i]);
  }
  EXPECT_TRUE(dynamic_cast<TButtonP*>(grid->GetPromptButton(3)));
  EXPECT_TRUE(dynamic_cast<TButtonP*>(grid->GetPromptButton(4)));
  // Layouts at 300 x 200, no DPI scaling: (x, y, w, h) of each button, zero when not part of the style.
  struct Box {
    int x, y, w, h;
  };
  const struct {
    int style;
    Box boxes[6];
  } layouts[] = {
      {1, {{24, 134, 252, 16}, {0, 160, 150, 20}, {156, 160, 150, 20}, {}, {}, {}}},
      {2, {{}, {}, {}, {}, {121, 70, 58, 58}, {92, 138, 115, 16}}},
      {3, {{}, {}, {}, {85, 104, 130, 16}, {}, {}}},
      {4, {{}, {75, 103, 150, 20}, {75, 128, 150, 20}, {85, 77, 130, 16}, {}, {}}},
      {5, {{}, {75, 139, 150, 20}, {75, 164, 150, 20}, {}, {121, 40, 58, 58}, {92, 108, 115, 16}}},
  };
  for (const auto& l : layouts) {
    grid->SetSpecialChoiceBtnStyle(l.style);
    grid->OnSize(0, 300, 200);
    for (int i = 0; i < 6; ++i) {
      TButton* b = grid->GetPromptButton(i);
      const Box& want = l.boxes[i];
      EXPECT_EQ(b->GetPosition().x, want.x) << l.style << " " << i;
      EXPECT_EQ(b->GetPosition().y, want.y) << l.style << " " << i;
      EXPECT_EQ(b->GetClientSize().cx, want.w) << l.style << " " << i;
      EXPECT_EQ(b->GetClientSize().cy, want.h) << l.style << " " << i;
      EXPECT_EQ(b->IsShow() != 0, want.w > 0) << l.style << " " << i;
    }
  }
  // Style 2 in a window too small for the group starts it 25 px from the top.
  grid->SetSpecialChoiceBtnStyle(2);
  grid->OnSize(0, 300, 60);
  EXPECT_EQ(grid->GetPromptButton(4)->GetPosition().y, 25);

  // A click on either add button tells the owner; other buttons do not.
  grid->OnSize(0, 300, 200);
  owner->log.clear();
  TButton* add = grid->GetPromptButton(4);
  add->OnLButtonDown({5, 5});
  add->OnLButtonUp({5, 5});
  uitest::Pump();
  EXPECT_EQ(owner->Joined(), "1228 0 0");
  NMHDR fromLabel{nullptr, grid->GetPromptButton(5)->GetID(), 0};
  grid->OnControlMessage(grid->GetPromptButton(5)->GetID(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&fromLabel));
  EXPECT_EQ(owner->Joined(), "1228 0 0");
}

TEST_F(GridNeighboursTest, SkinColoursOfTheLoginButtons) {
  // The test skin is not the white one: the palette's button styles apply.
  ASSERT_NE(ColorConfig::GetInstance()->GetClientSkinColor(), CLIENT_SKIN_COLOR_WHITE);
  images->m_mapColors[L"BtnStyle4.BkNormal"] = 0xFF3A6BFD;
  images->m_mapColors[L"BtnStyle4.Text"] = 0xFFFFFFFF;
  images->m_mapColors[L"BtnStyle3.BorderNormal"] = 0xFF00C000;
  MakeBarGrid(1, 4, TSB_NONE, 1);
  grid->OnSize(0, 300, 200);
  grid->ChangeSkinColor(CLIENT_SKIN_COLOR_GRAY);
  TButton* login = grid->GetPromptButton(1);
  TButton* reg = grid->GetPromptButton(2);
  PaintButtons({login, reg});
  uitest::SaveScreen(host.m_hWnd, "grid_prompt_login_buttons");
  EXPECT_EQ(Pixel(login->GetPosition().x + 4, login->GetPosition().y + 3), RGB(0x3A, 0x6B, 0xFD));
  EXPECT_EQ(Pixel(reg->GetPosition().x + 4, reg->GetPosition().y + 3), RGB(0x1F, 0x28, 0x43));
  EXPECT_EQ(Pixel(reg->GetPosition().x, reg->GetPosition().y + 10), RGB(0x00, 0xC0, 0x00));  // its frame
}

TEST_F(GridNeighboursTest, WhiteSkinColoursTheLoginButtonsBlueAndWhite) {
  // The skin switch needs both palettes; without skin files on disk it still takes the white skin.
  CComPtr<IUnknown> oldColors = env->m_pPalette;
  env->m_pPalette = new CTVPalette;
  ColorConfig* config = ColorConfig::GetInstance();
  const CLIENT_SKIN_COLOR old = config->GetClientSkinColor();
  config->SetClientSkinColorNotSave(CLIENT_SKIN_COLOR_WHITE);
  ASSERT_EQ(config->GetClientSkinColor(), CLIENT_SKIN_COLOR_WHITE);
  MakeBarGrid(1, 4, TSB_NONE, 1);
  grid->OnSize(0, 300, 200);
  grid->ChangeSkinColor(CLIENT_SKIN_COLOR_WHITE);
  TButton* login = grid->GetPromptButton(1);
  TButton* reg = grid->GetPromptButton(2);
  PaintButtons({login, reg});
  uitest::SaveScreen(host.m_hWnd, "grid_prompt_white_skin");
  EXPECT_EQ(Pixel(login->GetPosition().x + 4, login->GetPosition().y + 3), RGB(0x3A, 0x6B, 0xFD));
  EXPECT_EQ(Pixel(reg->GetPosition().x + 4, reg->GetPosition().y + 3), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(Pixel(reg->GetPosition().x, reg->GetPosition().y + 10), RGB(0x3A, 0x6B, 0xFD));  // the blue frame
  config->SetClientSkinColorNotSave(old);
  env->m_pPalette = oldColors;
}

}  // namespace
