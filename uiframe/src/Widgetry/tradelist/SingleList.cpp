#include "DSingleListUI.h"

#include <algorithm>

#include "GlobalEnv.h"
#include "Palette.h"
#include "SkinServices.h"
#include "TradeTipWnd.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/SkinDrawing.h"
#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "dui/UIScrollBar.h"
#include "ui/cursor.h"
#include "win/input.h"

namespace DuiLib {

HCURSOR DSingleListUI::m_hCursorDrag = nullptr;

namespace {

bool g_inSetPos = false;  // one re-entry guard for every list's layout pass

bool In(const RECT& rc, POINT p) { return p.x >= rc.left && p.x < rc.right && p.y >= rc.top && p.y < rc.bottom; }

COLORREF FromArgb(DWORD argb) { return SkinServices::ArgbToColorref(argb); }
DWORD Argb(COLORREF c) { return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Scroll codes of the vertical bar.
constexpr UINT kLineUp = 0, kLineDown = 1, kTop = 6, kBottom = 7, kRowDown = 11, kRowUp = 12;

}  // namespace

DSingleListUI::DSingleListUI() {
  // The drag cursor of the library; the system's move cursor stands in for the resource.
  if (!m_hCursorDrag) m_hCursorDrag = ::LoadCursor(nullptr, IDC_SIZEALL);
  EnableScrollBar(true, false);
}

DSingleListUI::~DSingleListUI() = default;

int DSingleListUI::GetDataNum() const { return m_strSpecialText.IsEmpty() ? m_nRowCount : std::max(0, m_nRowCount - 1); }

void DSingleListUI::SetRowCount(int rows) {
  m_nRowCount = std::max(0, rows);
  m_nSelectedRow = -1;
}

void DSingleListUI::SetSelectedRow(int row, bool notify) {
  if (row > GetDataNum() - 1) return;
  m_nSelectedRow = row < 0 ? -1 : row;
  if (GetDataNum() > 0 && notify) Notify(L"griditemclick", m_nSelectedRow, 0, 0);
}

void DSingleListUI::SetDrag(bool enabled, bool allowed) {
  m_bDragEnabled = enabled;
  m_bDragAllowed = allowed;
}

void DSingleListUI::SetAddChoiceBtnMode(int mode) { m_nAddChoiceMode = mode; }

void DSingleListUI::SetSpecialBtnText(const CString& text, const DWORD& format) {
  if (text == m_strSpecialText && format == m_dwSpecialFormat) return;
  m_strSpecialText = text;
  m_dwSpecialFormat = format;
  m_nSpecialState = 0;
}

void DSingleListUI::RegistDrawCallback(DrawDelegate callback) { m_drawDelegate = std::move(callback); }
void DSingleListUI::RegistSpecialDrawCallback(SpecialDrawDelegate callback) { m_specialDelegate = std::move(callback); }

bool DSingleListUI::ReloadPallete(CLIENT_SKIN_COLOR) {
  CComPtr<CARPalette> palette = SkinServices::ImagePalette();
  if (!palette) return false;
  m_clrListBk = FromArgb(palette->GetColor(L"Custom.Widget.Bk"));
  m_clrSeparator = FromArgb(palette->GetColor(L"FrameLine"));
  m_clrSelected = FromArgb(palette->GetColor(L"GridItemBk.Press"));
  m_clrHover = FromArgb(palette->GetColor(L"GridItemBk.Hover"));
  m_clrInsertLine = FromArgb(palette->GetColor(L"Grid.Sort.InsertLine"));
  m_clrSpecialText[0] = FromArgb(palette->GetColor(L"GridItemText.Normal"));
  m_clrSpecialText[1] = FromArgb(palette->GetColor(L"BtnStyle6.TextHot"));
  m_clrSpecialText[2] = FromArgb(palette->GetColor(L"BtnStyle6.TextPushed"));
  m_clrEmptyText = FromArgb(palette->GetColor(L"GridItemText.Normal"));
  m_pEmptyPic = SkinDrawing::GetPngGdiPlus(*palette, L"Choice.AddBig", m_pManager && m_pManager->IsUseDPIScale());
  return true;
}

void DSingleListUI::Init() {
  CControlUI::Init();  // runs DoInit
  ReloadPallete(CLIENT_SKIN_COLOR(0));
  if (!m_pTipWnd) {
    m_pTipWnd = CTradeTipWnd::GetInstance();
    if (m_pTipWnd) {
      m_pTipWnd->SetBKColor(L"Frame.Tip.Bk");
      m_pTipWnd->SetBorderColor(L"Frame.Tip.Border");
    }
  }
  if (m_pTipWnd) m_pTipWnd->Hide();
  m_nScrollBarWidth = SkinServices::Scale(12);
  GetVisibleNonFixedCellRange();
}

// ---- Geometry and scrolling ----------------------------------------------------------------------------

void DSingleListUI::SetColWidths(const std::vector<std::vector<int>>& widths) {
  m_colWidths = widths;
  const RECT list = GetListRect();
  for (auto& line : m_colWidths) {
    int sum = 0;
    for (int w : line) sum += w;
    for (int& w : line) {
      if (w != 0) continue;
      const int rest = int(list.right - list.left) - m_nLeftPadding - sum;
      w = rest < 1 ? 20 : rest;
    }
  }
  m_nRowHeight = int(m_colWidths.size()) * m_nLineHeight;
  SetScrollStepSize(m_nRowHeight);
}

int DSingleListUI::GetVirtualWidth() const {
  return m_colWidths.size() > 1 && !m_colWidths[1].empty() ? m_colWidths[1][0] : 0;
}

int DSingleListUI::TopRowOf(int p) const {
  if (p <= 0 || m_nRowHeight <= 0) return 0;
  const int k = (p + m_nRowHeight - 1) / m_nRowHeight;
  return std::max(0, std::min(k, m_nRowCount - 1));
}

int DSingleListUI::AlignedMax() const {
  const int view = ViewHeight();
  if (m_nExtent <= view || m_nRowHeight <= 0) return 0;
  const int k = (m_nExtent - view + m_nRowHeight - 1) / m_nRowHeight;
  return k * m_nRowHeight;
}

bool DSingleListUI::IsVisibleVScroll() const { return m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible(); }

void DSingleListUI::SetScrollPos32(int bar, int pos, int) {
  if (bar != 1) return;
  if (m_nExtent > 0 && pos >= m_nExtent) pos = AlignedMax();
  m_nVPos = pos;
}

int DSingleListUI::GetScrollPos32(int bar, int) const { return bar == 0 ? m_nHPos : bar == 1 ? m_nVPos : 0; }

void DSingleListUI::SetVScrollBarPos(UINT) {
  if (!IsVisibleVScroll()) return;
  GetVisibleNonFixedCellRange();
  m_pVerticalScrollBar->SetScrollPos(m_nVPos);
}

void DSingleListUI::RecalScrollBarState() {
  m_nRowsBeyond = m_nRowCount - GetRowsShow();
  RECT rc = m_rcItem;
  if (IsVisibleVScroll()) rc.right -= m_pVerticalScrollBar->GetFixedWidth();
  ProcessScrollBar(rc, GetVirtualWidth(), m_nRowCount * m_nRowHeight);
}

void DSingleListUI::ResetScrollBars(int reset) {
  RecalScrollBarState();
  int w = m_rcItem.right - m_rcItem.left, h = m_rcItem.bottom - m_rcItem.top;
  if (w <= 0 || h <= 0) return;
  int vw = GetVirtualWidth() + (IsVisibleVScroll() ? m_nScrollBarWidth : 0);
  const int vh = m_nRowCount * m_nRowHeight;
  if (h < vh) w -= m_nScrollBarWidth;
  if (w < vw) h -= m_nScrollBarWidth;
  m_nExtent = h < vh ? vh : 0;
  if (reset) {
    m_nVPos = 0;
    if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetScrollPos(0);
  } else if (m_nVPos + h >= m_nExtent) {
    SetScrollPos32(1, m_nExtent);
  }
}

void DSingleListUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  RecalScrollBarState();
  if (g_inSetPos) return;
  g_inSetPos = true;
  ResetScrollBars(false);
  g_inSetPos = false;
}

void DSingleListUI::SetScrollPos(SIZE szPos) {
  if (IsVisibleVScroll()) {
    const int q = std::clamp<int>(szPos.cy, 0, m_pVerticalScrollBar->GetScrollRange());
    m_pVerticalScrollBar->SetScrollPos(q);
    m_nVPos = m_nExtent > 0 && q >= m_nExtent ? AlignedMax() : q;
  }
  Invalidate();
}

void DSingleListUI::UpdateScrollPos() { ProcessScrollBar(m_rcItem, 0, m_nRowHeight); }

void DSingleListUI::OnVScroll(UINT code, UINT, void*) {
  const int t = TopRowOf(m_nVPos);
  bool stepped = false, repaint = true;
  switch (code) {
    case kLineUp:
    case kRowUp:
      if (m_nVPos > 0 && t > 0) {
        m_nVPos = std::max(0, m_nVPos - m_nRowHeight);
        stepped = true;
      }
      break;
    case kLineDown:
      if (m_nVPos < m_nExtent) {
        const int before = m_nVPos;
        SetScrollPos32(1, m_nVPos + m_nRowHeight);
        stepped = m_nVPos != before;
        repaint = stepped;
      }
      break;
    case kTop:
      if (m_nVPos > 0) {
        m_nVPos = 0;
        stepped = true;
      }
      break;
    case kBottom:
      if (m_nVPos < m_nExtent) {
        SetScrollPos32(1, m_nExtent);
        stepped = true;
      }
      break;
    case kRowDown: {
      const int range = IsVisibleVScroll() ? m_pVerticalScrollBar->GetScrollRange() : 0;
      if (IsVisibleVScroll() && m_nVPos < range && m_nRowCount > 0) {
        RECT summed{};
        const DCellRange vis = GetVisibleNonFixedCellRange(&summed);
        int q;
        if (vis.maxRow != m_nRowCount - 1) {
          q = m_nVPos + m_nRowHeight;
        } else {
          const int view = ViewHeight() - (IsVisibleVScroll() ? m_nScrollBarWidth : 0);
          q = summed.bottom < view ? m_nVPos + m_nRowHeight : range;
        }
        if (m_nExtent > 0 && q >= m_nExtent) q = AlignedMax();
        m_nVPos = q;
        stepped = true;
      }
      break;
    }
    default: repaint = false; break;
  }
  if (stepped) SetVScrollBarPos();
  if (repaint && code != 2 && code <= kRowUp) Invalidate();
  Notify(L"mousewheel", 0, 0, 0);
}

void DSingleListUI::RowUp() {
  if (m_nVPos > 0 && TopRowOf(m_nVPos) > 0) {
    SetScrollPos32(1, std::max(0, m_nVPos - m_nRowHeight));
    SetVScrollBarPos();
  }
  Invalidate();
  Notify(L"mousewheel", 0, 0, 0);
}

void DSingleListUI::ScrollToline(int line) {
  if (line < 0 || line > GetDataNum()) return;
  const int target = line * m_nRowHeight;
  const int hbar = m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()
                       ? m_pHorizontalScrollBar->GetFixedHeight() : 0;
  if (m_nExtent < ViewHeight() + target - hbar) {
    m_nVPos = m_nExtent == 0 ? 0 : AlignedMax();
    if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetScrollPos(m_nExtent);
  } else {
    m_nVPos = m_nExtent > 0 && target >= m_nExtent ? AlignedMax() : target;
    if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetScrollPos(target);
  }
}

void DSingleListUI::EnsureVisible(int row) {
  DCellRange vis = GetVisibleNonFixedCellRange();
  for (int r = vis.maxRow; row > r; ++r) OnVScroll(kRowDown);
  vis = GetVisibleNonFixedCellRange();
  for (int r = vis.minRow; row < r && r > 0; --r) RowUp();
  for (int guard = 0; guard < m_nRowCount; ++guard) {
    RECT rc{};
    if (!GetCellRect(row, &rc) || rc.bottom <= m_rcItem.bottom || row >= m_nRowCount - 1) break;
    const int before = m_nVPos;
    OnVScroll(kRowDown);
    if (m_nVPos == before) break;
  }
}

void DSingleListUI::GetScrollOffsetCount(int& top, int& shown) const {
  top = m_nTopRow;
  shown = m_nRowHeight > 0 ? GetListHeight() / m_nRowHeight : 0;
}

DCellRange DSingleListUI::GetVisibleNonFixedCellRange(RECT* rect, int) {
  const int first = TopRowOf(m_nVPos);
  m_nTopRow = first;
  const int view = ViewHeight();
  int sum = 0, last = -1;
  bool reached = false;
  for (int r = first; r < m_nRowCount; ++r) {
    sum += m_nRowHeight;
    last = r;
    if (sum >= view) {
      sum = view;
      reached = true;
      break;
    }
  }
  if (!reached) last = m_nRowCount - 1;
  last = std::min(last, m_nRowCount - 1);
  if (rect) *rect = RECT{0, 0, m_rcItem.right - m_rcItem.left, sum};
  return DCellRange(first, 0, last, 3);
}

DCellRange DSingleListUI::GetVisibleNonFixedAndSpecialCellRange(RECT* rect, int n) {
  DCellRange range = GetVisibleNonFixedCellRange(rect, n);
  range.maxRow = std::min(range.maxRow, GetDataNum() - 1);
  return range;
}

POINT DSingleListUI::GetTopleftNonFixedCell(int) const { return POINT{TopRowOf(m_nVPos), 0}; }

bool DSingleListUI::IsCellVisible(int row) {
  const DCellRange r = GetVisibleNonFixedAndSpecialCellRange();
  return row >= r.minRow && row <= r.maxRow;
}

int DSingleListUI::GetCellIDFromPt(const POINT& point) {
  const int y = point.y - m_rcItem.top;
  if (y < 0) return -2;
  const DCellRange vis = GetVisibleNonFixedCellRange();
  const int row = (m_nRowHeight > 0 ? y / m_nRowHeight : 0) + m_nTopRow;
  return row > vis.maxRow ? -1 : row;
}

bool DSingleListUI::GetCellOrigin(int row, POINT* point) const {
  if (!point || row < 0 || row >= m_nRowCount || row < m_nTopRow) return false;
  *point = POINT{0, (row - m_nTopRow) * m_nRowHeight};
  return true;
}

bool DSingleListUI::GetCellRect(int row, RECT* rect) const {
  POINT o{};
  if (!rect || !GetCellOrigin(row, &o)) return false;
  *rect = RECT{0, m_rcItem.top + o.y, m_rcItem.right - m_rcItem.left, m_rcItem.top + o.y + m_nRowHeight - 1};
  return true;
}

bool DSingleListUI::IsCursorInActiveArea(const POINT& point) const {
  return point.x > 0 && point.y > 0 && In(GetListRect(), point);
}

RECT DSingleListUI::GetListRect() const {
  RECT rc = m_rcItem;
  if (IsVisibleVScroll()) rc.right -= m_pVerticalScrollBar->GetFixedWidth();
  return rc;
}

RECT DSingleListUI::GetGridClientRect() const { return RECT{0, 0, m_rcItem.right - m_rcItem.left, m_rcItem.bottom - m_rcItem.top}; }

int DSingleListUI::GetRowsShow() const {
  if (m_nRowHeight <= 0) return 0;
  int left = ViewHeight(), rows = 0;
  while (left > 0 && rows < m_nRowCount) {
    ++rows;
    left -= m_nRowHeight;
  }
  if (left < 0) --rows;  // the last of them is cut
  return std::max(0, rows);
}

// ---- Painting ------------------------------------------------------------------------------------------

int DSingleListUI::FieldOf(int column) const {
  const auto it = m_col2Field.find(column);
  return it == m_col2Field.end() ? column : it->second;
}

void DSingleListUI::FillCell(CellInfo_Item* cell, int row, int field) {
  *cell = CellInfo_Item{};
  cell->nRow = row;
  cell->nFieldId = field;
  cell->nState = row == m_nSelectedRow ? 2 : 0;
  if (!m_drawDelegate.empty()) m_drawDelegate(cell);
}

void DSingleListUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  RECT rc;
  if (!::IntersectRect(&rc, &rcPaint, &m_rcItem)) return;
  CRenderClip clip;
  CRenderClip::GenerateClip(hDC, rc, clip);
  CControlUI::DoPaint(hDC, rcPaint);
  DrawContext(hDC);
  if (IsVisibleVScroll()) {
    RECT bar = m_pVerticalScrollBar->GetPos(), tmp;
    if (::IntersectRect(&tmp, &rcPaint, &bar)) m_pVerticalScrollBar->DoPaint(hDC, rcPaint);
  }
}

void DSingleListUI::DrawContext(HDC hdc) {
  const DCellRange vis = GetVisibleNonFixedCellRange();
  const RECT list = GetListRect();
  for (RECT& r : m_rcIcons) r = RECT{};
  int top = m_rcItem.top;
  for (int row = vis.minRow; row <= vis.maxRow && row >= 0; ++row) {
    if (top + m_nRowHeight > m_rcItem.bottom) {
      // A row that would be cut: the list background instead.
      CRenderEngine::DrawColor(hdc, RECT{list.left, top, list.right, m_rcItem.bottom},
                               Argb(m_clrListBk));
      return;
    }
    if (!m_strSpecialText.IsEmpty() && row == GetDataNum()) {
      m_rcSpecialPlaced = RECT{list.left + m_rcSpecialBtn.left, top + m_rcSpecialBtn.top, list.left + m_rcSpecialBtn.right,
                               top + m_rcSpecialBtn.bottom};
      COLORREF color = m_clrSpecialText[0];
      if (m_nAddChoiceMode == 1) {
        if (m_nSpecialState & 16) color = m_clrSpecialText[2];
        else if (m_nSpecialState & 1) color = m_clrSpecialText[1];
      }
      HGDIOBJ old = m_pManager ? ::SelectObject(hdc, m_pManager->GetFont(m_nSpecialFont)) : nullptr;
      ::SetBkMode(hdc, TRANSPARENT);
      ::SetTextColor(hdc, color);
      RECT t = m_rcSpecialPlaced;
      ::DrawText(hdc, m_strSpecialText, -1, &t, m_dwSpecialFormat | DT_NOPREFIX);
      if (old) ::SelectObject(hdc, old);
      top += m_nRowHeight;
      continue;
    }
    // The cells of every line, as the owner fills them.
    std::vector<CellInfo_Item> cells;
    int column = 0;
    for (size_t line = 0; line < m_colWidths.size(); ++line) {
      int x = m_nLeftPadding;
      for (int w : m_colWidths[line]) {
        CellInfo_Item cell;
        FillCell(&cell, row, FieldOf(column++));
        const int cellTop = top + int(line) * m_nLineHeight;
        cell.rcCell = RECT{x, cellTop, x + w - 1, top - 1 + int(line + 1) * m_nLineHeight};
        cells.push_back(cell);
        x += w;
      }
    }
    const int rowBottom = top + m_nRowHeight;
    COLORREF bk = cells.empty() ? m_clrListBk : cells.front().clrBk;
    if (row == m_nSelectedRow) bk = m_clrSelected;
    else if (row == m_nHoverRow) bk = m_clrHover;
    CRenderEngine::DrawColor(hdc, RECT{0, std::max(top, 0), list.right, rowBottom}, Argb(bk));
    for (size_t i = 0; i < cells.size(); ++i) {
      const CRect rc(cells[i].rcCell);
      bool drawn = false;
      if (!m_specialDelegate.empty()) drawn = m_specialDelegate(hdc, &cells[i], rc);
      if (!drawn) Draw(hdc, &cells[i], cells[i].rcCell, int(i), 1);
    }
    CRenderEngine::DrawLine(hdc, RECT{0, rowBottom - 1, list.right, rowBottom - 1}, 1, Argb(m_clrSeparator));
    // Where a dragged row would land.
    if (m_bDragEnabled && m_nDragRow >= 0 && m_bButtonDown) {
      const int right = cells.empty() ? list.right : int(cells.back().rcCell.right);
      auto line = [&](int y) { CRenderEngine::DrawLine(hdc, RECT{0, y, right, y}, 1, Argb(m_clrInsertLine)); };
      if (row == m_nHoverRow && row != m_nDragRow) line(m_nDragRow < row ? rowBottom - 2 : top - 1);
      if (row == 0 && m_nLastY >= 0 && m_nLastY <= rowBottom && m_nDragRow != 0) line(top + 1);
      if (row == GetDataNum() - 1 && m_nLastY >= rowBottom) line(rowBottom - 2);
    }
    top += m_nRowHeight;
  }
  m_rcEmptyPic = RECT{};
  if (m_nAddChoiceMode == 2 && m_pEmptyPic) {
    int w = int(m_pEmptyPic->GetWidth()) / 3;
    if (CComPtr<CSysDPI> dpi = SkinServices::Dpi(); dpi && dpi->GetScalePercent() > 100)
      w = MulDiv(w / 2, dpi->GetScalePercent(), 100);
    const int lastTop = vis.maxRow >= 0 ? top - m_nRowHeight : 0;
    const int left = m_rcItem.left + std::max(0, int(m_rcItem.right - m_rcItem.left - w) / 2);
    const int picTop = lastTop + std::max(0, int(m_rcItem.bottom - w - lastTop) / 2);
    m_rcEmptyPic = RECT{left, picTop, left + w, picTop + w};
    const int frame = (m_nEmptyState & 16) ? 2 : (m_nEmptyState & 1) ? 1 : 0;
    const int fw = int(m_pEmptyPic->GetWidth()) / 3;
    Gdiplus::Graphics g(hdc);
    g.DrawImage(m_pEmptyPic, Gdiplus::Rect(left, picTop, w, w), frame * fw, 0, fw, int(m_pEmptyPic->GetHeight()),
                Gdiplus::UnitPixel);
    HGDIOBJ old = m_pManager ? ::SelectObject(hdc, m_pManager->GetFont(m_nSpecialFont)) : nullptr;
    SIZE sz{};
    ::GetTextExtentPoint32(hdc, L"暂无自选，点击添加", 9, &sz);
    RECT band{m_rcItem.left, picTop + w + 10, m_rcItem.right, picTop + w + 10 + sz.cy};
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, m_clrEmptyText);
    ::DrawText(hdc, L"暂无自选，点击添加", -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old) ::SelectObject(hdc, old);
  }
}

void DSingleListUI::Draw(HDC hdc, CellInfo_Item* cell, RECT rc, int colIndex, int) {
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  RECT text{rc.left + cell->rcInsets.left, rc.top + cell->rcInsets.top, rc.right - cell->rcInsets.right,
            rc.bottom - cell->rcInsets.bottom};
  HGDIOBJ old = m_pManager ? ::SelectObject(hdc, m_pManager->GetFont(cell->nFont)) : nullptr;
  if (colIndex == 0 && !cell->strText.IsEmpty() && m_textCut.find(cell->strText) == m_textCut.end()) {
    RECT calc = text;
    ::DrawText(hdc, cell->strText, -1, &calc, cell->nFormat | DT_CALCRECT | DT_NOPREFIX);
    m_textCut[cell->strText] = calc.right - calc.left > text.right - text.left;
  }
  // Vertical fine-tuning by client font and grid font size.
  int font = 0, size = 0;
  if (ColorConfig* config = ColorConfig::GetInstance()) {
    font = int(config->GetClientSkinFont()) == 1 ? 1 : 0;
    size = std::clamp(int(config->GetGridFontSize()), 0, 2);
  }
  static constexpr int kText[2][3] = {{1, 0, 0}, {-1, 0, 0}};
  static constexpr int kIcons[2][3] = {{1, 0, -1}, {1, 1, 0}};
  RECT fill{rc.left, text.top, rc.right + 1, text.bottom};
  if (font == 1 && size == 0) fill.bottom += 2;
  if (font == 1 && size == 1) fill.bottom += 1;
  if (font == 0 && size == 1) fill.top -= 1;
  if (font == 0 && size == 2) fill.bottom -= 1;
  OffsetRect(&text, 0, kText[font][size]);
  if (cell->nFlags & CellInfo_Item::kFillBk) {
    OffsetRect(&fill, 1, 0);
    CRenderEngine::DrawColor(hdc, fill, Argb(cell->clrBk));
  }
  RECT t{text.left, text.top - 1, text.right, text.bottom + 1};
  ::SetBkMode(hdc, TRANSPARENT);
  ::SetTextColor(hdc, cell->clrText);
  ::DrawText(hdc, cell->strText, -1, &t, cell->nFormat | DT_NOPREFIX | DT_VCENTER);
  if (old) ::SelectObject(hdc, old);

  int x = text.left + cell->nIconOffset;
  const int iconTop = text.top + kIcons[font][size], iconBottom = text.bottom + kIcons[font][size];
  const POINT last{m_nLastX, m_nLastY};
  for (int i = 0; i < 3; ++i) {
    Gdiplus::Image* normal = cell->pIcons[i * 3];
    if (!normal) continue;
    const RECT area{x, iconTop, x + int(normal->GetWidth()), iconBottom};
    Gdiplus::Image* pic = normal;
    if (In(area, last)) pic = m_bButtonDown ? cell->pIcons[i * 3 + 2] : cell->pIcons[i * 3 + 1];
    if (!pic) continue;
    int w = int(pic->GetWidth()), h = int(pic->GetHeight());
    if (CComPtr<CSysDPI> dpi = SkinServices::Dpi()) {
      const int pct = dpi->GetScalePercent();
      w = MulDiv(w, pct, 100), h = MulDiv(h, pct, 100);
      if (pct > 100) w /= 2, h /= 2;
    }
    Gdiplus::Graphics g(hdc);
    g.DrawImage(pic, Gdiplus::Rect(x, area.top + std::max(0, int(area.bottom - area.top - h) / 2), w, h));
    if (cell->nRow == m_nHoverRow) m_rcIcons[i] = area;
    x = area.right + cell->nIconGap;
  }
}

// ---- Input ---------------------------------------------------------------------------------------------

void DSingleListUI::Notify(LPCTSTR name, int row, int second, int value) {
  SendMessageToParent(name, row, second, 0, value);
}

void DSingleListUI::SendMessageToParent(LPCTSTR name, int row, int second, int third, int value) {
  if (!m_pManager) return;
  int record[4] = {row, second, third, value};
  m_pManager->SendNotify(this, name, 0, reinterpret_cast<LPARAM>(record), false);
}

void DSingleListUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    else CControlUI::DoEvent(event);
    return;
  }
  const POINT pt = event.ptMouse;
  switch (event.Type) {
    case UIEVENT_MOUSEMOVE: OnMouseMove(pt); return;
    case UIEVENT_MOUSELEAVE:
      m_nSpecialState &= ~1;
      ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      m_nHoverRow = -1;
      m_bButtonDown = false;
      HideTextAllTip();
      m_nLastX = m_nLastY = -1;
      m_nHand = 0;
      Invalidate();
      return;
    case UIEVENT_BUTTONDOWN: OnLButtonDown(pt); return;
    case UIEVENT_BUTTONUP: {
      m_bButtonDown = false;
      ShowDragDlg(false, pt);
      if (m_nAddChoiceMode == 1) {
        const bool was = (m_nSpecialState & 16) != 0;
        if (was && !m_strSpecialText.IsEmpty() && In(m_rcSpecialPlaced, pt)) Notify(L"addchoice", 0, 0, 0);
        m_nSpecialState &= ~16;
        if (was) Invalidate();
      } else if (m_nAddChoiceMode == 2) {
        const bool was = (m_nEmptyState & 16) != 0;
        if (was && In(m_rcEmptyPic, pt)) Notify(L"addchoice", 0, 0, 0);
        m_nEmptyState &= ~16;
        if (was) Invalidate();
      }
      return;
    }
    case UIEVENT_RBUTTONDOWN: OnRButtonDown(pt); return;
    case UIEVENT_SCROLLWHEEL:
      if (!IsEnabled()) return;
      // The kit hands on the window's wheel word: a negative delta turns towards the bottom.
      if (GET_WHEEL_DELTA_WPARAM(event.wParam) < 0) OnVScroll(kRowDown);
      else RowUp();
      return;
    case UIEVENT_KEYDOWN: OnKeyDown(UINT(event.chKey)); return;
    case UIEVENT_KEYUP: OnKeyUp(UINT(event.chKey)); return;
    default: break;
  }
  CContainerUI::DoEvent(event);
}

void DSingleListUI::OnMouseMove(POINT point) {
  m_nSpecialState &= ~1;
  m_nEmptyState &= ~1;
  m_nHoverRow = -1;
  m_nHand = 0;
  bool iconTip = false, hand = false;
  if (IsCursorInActiveArea(point)) m_nHoverRow = GetCellIDFromPt(point);
  if (!In(m_rcIcons[0], point)) {
    if (In(m_rcIcons[1], point)) iconTip = true;
    else if (In(m_rcIcons[2], point)) hand = true;
  }
  if (m_bDragEnabled && m_nDragRow >= 0 && m_bButtonDown) ShowDragDlg(true, point);
  const bool dataRow = m_nHoverRow >= 0 && m_nHoverRow < GetDataNum();
  if (!dataRow) {
    if (m_nAddChoiceMode == 1 && !m_strSpecialText.IsEmpty() && In(m_rcSpecialPlaced, point)) {
      m_nSpecialState |= 1;
      hand = true;
    } else if (m_nAddChoiceMode == 2 && In(m_rcEmptyPic, point)) {
      m_nEmptyState |= 1;
      hand = true;
    }
  }
  if (hand) {
    m_nHand = 1;
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
  }
  Invalidate();
  if (iconTip) {
    CellInfo_Item cell;
    FillCell(&cell, m_nHoverRow, 3);
    ShowToolTip(cell.strTip);
  } else {
    ShowTextAllTip(point, m_nHoverRow);
  }
  m_nLastX = point.x;
  m_nLastY = point.y;
}

void DSingleListUI::OnLButtonDown(POINT point) {
  SetFocus();
  HideTextAllTip();
  m_bButtonDown = true;
  m_nDragRow = -1;
  if (!IsCursorInActiveArea(point)) return;
  const int row = GetCellIDFromPt(point);
  if (row < 0 || row >= GetDataNum()) {
    if (m_nAddChoiceMode == 1 && !m_strSpecialText.IsEmpty() && In(m_rcSpecialPlaced, point)) {
      m_nSpecialState |= 16;
      Invalidate();
    } else if (m_nAddChoiceMode == 2 && In(m_rcEmptyPic, point)) {
      m_nEmptyState |= 16;
      Invalidate();
    }
    return;
  }
  const bool on1 = In(m_rcIcons[0], point), on2 = In(m_rcIcons[1], point);
  if (In(m_rcIcons[2], point) && !on1 && !on2) {
    Notify(L"gridiconclick", row, 3, 0);
    Invalidate();
    return;
  }
  if (!on1 && !on2 && m_bDragEnabled) m_nDragRow = row;
  SetSelectedRow(row, false);
  Notify(L"griditemclick", row, 0, 0);
  Invalidate();
}

void DSingleListUI::OnRButtonDown(POINT point) {
  SetFocus();
  HideTextAllTip();
  m_bButtonDown = true;
  m_nDragRow = -1;
  if (!IsCursorInActiveArea(point)) return;
  const int row = GetCellIDFromPt(point);
  if (row < 0 || row >= GetDataNum()) return;
  SetSelectedRow(row, false);
  Notify(L"griditemrclick", row, 0, 0);
  Invalidate();
}

void DSingleListUI::ShowDragDlg(bool moving, POINT point) {
  if (m_nDragRow < 0) return;
  if (moving) {
    if (!m_bDragAllowed) {
      m_nDragRow = -1;
      Notify(L"dragdisable", -1, 0, 0);
      return;
    }
    ::SetCursor(m_hCursorDrag);
    return;
  }
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  if (IsCursorInActiveArea(point)) {
    int target = GetCellIDFromPt(point);
    if (target == -2) target = 0;
    if (target == -1 || target >= GetDataNum()) target = GetDataNum() - 1;
    if (target != m_nDragRow) Notify(L"drag", m_nDragRow, target, 0);
  }
  m_nDragRow = -1;
  Invalidate();
}

bool DSingleListUI::IsSendKeyDownToParent(UINT key, bool ctrl) {
  if (key == VK_BACK || key == VK_RETURN || key == VK_ESCAPE || key == VK_INSERT || key == VK_DELETE) return true;
  return ctrl && (key == 52 || key == 54 || key == 57 || key == 100 || key == 102 || key == 105);
}

void DSingleListUI::OnKeyDown(UINT key) {
  if (IsSendKeyDownToParent(key, (::GetKeyState(VK_CONTROL) & 0x8000) != 0)) {
    Notify(L"griditemsystemkeydown", m_nSelectedRow, 0, int(key));
    return;
  }
  m_bNavKeyDown = true;
  switch (key) {
    case VK_UP:
    case VK_PRIOR: OnPriorCode(); break;
    case VK_DOWN:
    case VK_NEXT: OnNextCode(); break;
    case VK_END:
      if (GetDataNum() > 0) {
        if (m_nVPos < m_nExtent) SetScrollPos32(1, m_nExtent);
        SetVScrollBarPos();
        Invalidate();
        Notify(L"mousewheel", 0, 0, 0);
        m_nSelectedRow = GetDataNum() - 1;
      }
      break;
    case VK_HOME:
      if (GetDataNum() > 0) {
        m_nVPos = 0;
        SetVScrollBarPos();
        Invalidate();
        Notify(L"mousewheel", 0, 0, 0);
        m_nSelectedRow = 0;
      }
      break;
    default: break;
  }
}

void DSingleListUI::OnKeyUp(UINT key) {
  m_bNavKeyDown = false;
  if (key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_UP || key == VK_DOWN)
    Notify(L"griditemclick", m_nSelectedRow, 0, 0);
}

bool DSingleListUI::IsKeyDown() {
  if (m_bNavKeyDown) {
    for (int vk : {VK_DOWN, VK_UP, VK_PRIOR, VK_NEXT, VK_HOME, VK_END})
      if (::GetKeyState(vk) & 0x8000) return true;
  }
  m_bNavKeyDown = false;
  return false;
}

void DSingleListUI::OnNextCode() {
  const int data = GetDataNum();
  if (data < 2) return;
  const DCellRange vis = GetVisibleNonFixedAndSpecialCellRange();
  int cand = m_nSelectedRow + 1;
  if (cand < vis.minRow || cand > vis.maxRow) cand = std::min(std::max(vis.maxRow + 1, vis.minRow), data - 1);
  if (cand != m_nSelectedRow) {
    m_nSelectedRow = cand;
    EnsureVisible(cand);
    Invalidate();
  } else if (m_nSelectedRow == data - 1) {
    m_nSelectedRow = 0;
    m_nVPos = 0;
    SetVScrollBarPos();
    Invalidate();
    Notify(L"mousewheel", 0, 0, 0);
  }
}

void DSingleListUI::OnPriorCode() {
  const int data = GetDataNum();
  if (data < 2) return;
  const DCellRange vis = GetVisibleNonFixedAndSpecialCellRange();
  int sel = m_nSelectedRow - 1;
  if (sel > vis.maxRow) sel = vis.maxRow;
  else if (sel < vis.minRow && sel >= 0) sel = vis.minRow - 1;
  if (sel >= 0) {
    m_nSelectedRow = sel;
    EnsureVisible(sel);
    Invalidate();
    return;
  }
  m_nSelectedRow = data - 1;
  if (m_nVPos < m_nExtent) SetScrollPos32(1, m_nExtent);
  SetVScrollBarPos();
  Invalidate();
  Notify(L"mousewheel", 0, 0, 0);
}

void DSingleListUI::ShowTextAllTip(POINT point, int row) {
  if (!m_colWidths.empty() && !m_colWidths[0].empty() && !m_bButtonDown && point.x > m_nLeftPadding &&
      point.x < m_colWidths[0][0] && row >= 0) {
    const int y = point.y - ((row - m_nTopRow) * m_nLineHeight * 2 + m_rcItem.top);
    if (y >= 0 && y <= m_nLineHeight) {
      CellInfo_Item cell;
      FillCell(&cell, row, FieldOf(0));
      const auto it = m_textCut.find(cell.strText);
      if (it != m_textCut.end() && it->second) {
        ShowToolTip(cell.strText);
        return;
      }
    }
  }
  HideTextAllTip();
}

void DSingleListUI::ShowToolTip(const CString& text) {
  if (text.IsEmpty() || !m_pTipWnd) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  m_pTipWnd->SetCurrentIndex(0);
  m_pTipWnd->SetTipText(text + L"\n");
  m_pTipWnd->RelayEvent(WM_MOUSEMOVE, cursor, true, true);
  m_pTipWnd->SetCurrentIndex(-1);
}

void DSingleListUI::HideTextAllTip() {
  if (m_pTipWnd) m_pTipWnd->Hide();
}

}  // namespace DuiLib
