// The cell classes: storage, assignment, measuring and the address types.
#include <algorithm>
#include <cwchar>
#include <vector>

#include "GridCtrl.h"
#include "ui/cursor.h"

IMPLEMENT_DYNAMIC(CTGridCellBase, CObject)
IMPLEMENT_DYNCREATE(CTGridCell, CTGridCellBase)
IMPLEMENT_DYNCREATE(CGridDefaultCell, CTGridCell)

wchar_t CTGridCellBase::m_strLastSign[5][10] = {L"万", L"亿", L"万亿", L"天", L"次"};

CCellRange CCellRange::Intersect(const CCellRange& o) const {
  return {std::max(m_nMinRow, o.m_nMinRow), std::max(m_nMinCol, o.m_nMinCol), std::min(m_nMaxRow, o.m_nMaxRow),
          std::min(m_nMaxCol, o.m_nMaxCol)};
}

CTGridCellBase* CTGridCellBase::GetDefaultCell() const {
  CTGridCtrl* grid = GetGrid();
  return grid ? grid->GetDefaultCell(IsFixedRow(), IsFixedCol()) : nullptr;
}

CTGridCellBase& CTGridCellBase::operator=(const CTGridCellBase& other) {
  if (this == &other) return *this;
  SetGrid(other.GetGrid());
  SetText(other.GetText());
  SetState(other.GetState());
  SetFormat(other.GetFormat());
  SetTextClr(other.GetTextClr());
  SetBackClr(other.GetBackClr());
  SetFontN(other.GetFontN());
  SetMargin(other.GetMargin());
  SetSpeState(other.GetSpeState());
  SetSpeIndex(other.GetSpeIndex());
  return *this;
}

BOOL CTGridCellBase::OnSetCursor() {
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

LRESULT CTGridCellBase::SendMessageToParent(int row, int col, int code) {
  CTGridCtrl* grid = GetGrid();
  return grid ? grid->SendMessageToParent(row, col, code, 0) : 0;
}

CSize CTGridCellBase::GetTextExtent(const wchar_t* text, CDC* pDC) {
  CTGridCtrl* grid = GetGrid();
  bool released = false;
  if (!pDC && text && grid) {
    pDC = grid->GetDC();
    released = pDC != nullptr;
  }
  auto* def = dynamic_cast<CGridDefaultCell*>(GetDefaultCell());
  if (!pDC || !text) {
    if (def) return CSize(def->GetWidth(), def->GetHeight());
    if (auto* self = dynamic_cast<CGridDefaultCell*>(this)) return CSize(self->GetWidth(), self->GetHeight());
    return CSize(0, 0);
  }
  CFont* old = GetFontN() ? pDC->SelectObject(GetFontN()) : nullptr;
  CSize size;
  const DWORD format = GetFormat();
  if ((format & 0x30) == 0x10) {
    // Word-wrapped text: the widest line decides the width DrawText wraps to.
    LONG widest = 0;
    const wchar_t* start = text;
    for (const wchar_t* p = text;; ++p) {
      if (*p == L'\n' || *p == 0) {
        widest = std::max(widest, pDC->GetTextExtent(start, static_cast<int>(p - start)).cx);
        if (*p == 0) break;
        start = p + 1;
      }
    }
    RECT rc{0, 0, widest + 1, 0};
    pDC->DrawText(text, -1, &rc, format | DT_CALCRECT);
    size = CSize(rc.right - rc.left, rc.bottom - rc.top);
  } else {
    size = pDC->GetTextExtent(text, static_cast<int>(wcslen(text)));
  }
  if (old) pDC->SelectObject(old);
  if (released) grid->ReleaseDC();
  const CRect m = GetMargin();
  return CSize(size.cx + m.left + m.right, size.cy + m.top + m.bottom);
}

CSize CTGridCellBase::GetCellExtent(CDC* pDC) {
  const CString text = GetText();
  CSize size = GetTextExtent(text, pDC);
  size.cx += 1;
  size.cy = std::max<LONG>(size.cy, 0) + 1;
  if (IsFixed()) ++size.cx, ++size.cy;
  return size;
}

bool CTGridCellBase::GetStrBehind(CString& out) const {
  if (!(GetSpeState() & SPE_VALUEUNIT)) return false;
  const int unit = GetSpeIndexVUnit() >> 8;
  if (unit < 1 || unit > 5) return false;
  out.Format(L"%s", m_strLastSign[unit - 1]);
  return true;
}

CTGridCell::CTGridCell() { Reset(); }

void CTGridCell::Reset() {
  CTGridCellBase::Reset();
  m_strText.Empty();
  m_nFormat = kGridFormatUnset;
  m_crFgClr = m_crBkClr = m_crBorderClr = kGridClrUnset;
  m_pFont = nullptr;
  m_rcMargin = CRect(1, 1, 1, 1);
  m_pBitmap = nullptr;
  m_nSpeState = -1;
  m_nSpeIndex = -1;
  m_nGapLeft = 0;
  m_pGrid = nullptr;
}

CGridDefaultCell::CGridDefaultCell() {
  SetFormat(0x8824);
  SetTextClr(kGridClrUnset);
  SetBackClr(kGridClrUnset);
}

CGridDefaultCell& CGridDefaultCell::operator=(const CGridDefaultCell& other) {
  if (this == &other) return *this;
  CTGridCellBase::operator=(other);
  m_nWidth = other.m_nWidth;
  m_nHeight = other.m_nHeight;
  return *this;
}
