// The grid's keyboard: moving the focus row with its wrap at the ends, and the keys passed to the owner.
#include <algorithm>

#include "GridCtrl.h"
#include "win/input.h"

namespace {

bool KeyHeld(int vk) { return ::GetKeyState(vk) < 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Keyboard

bool CTGridCtrl::IsSendKeyDownToParent(UINT ch) {
  switch (ch) {
    case 8: case 13: case 27: case 45: case 46: return true;
    case 52: case 54: case 57: case 100: case 102: case 105: return KeyHeld(VK_CONTROL);
    default: return false;
  }
}

int CTGridCtrl::OnKeyDown(UINT ch, UINT rep, UINT flags) {
  if (!IsFocus()) return CElementContainer::OnKeyDown(ch, rep, flags);
  const bool shift = KeyHeld(VK_SHIFT), ctrl = KeyHeld(VK_CONTROL), alt = KeyHeld(VK_MENU);
  if (m_bSupportMulti && ch == 'A' && ctrl && !shift && !alt) {
    SendMessageToParent(0, 0, 1155);
    return CElementContainer::OnKeyDown(ch, rep, flags);
  }
  m_bKeyDown = true;
  SetFocus();
  if (!IsValid(m_idFocus)) {
    if (IsSendKeyDownToParent(ch)) {
      SendMessageToParent(m_idFocus.row, m_idFocus.col, static_cast<int>(ch), 1);
      return SkipMsg();
    }
    return CElementContainer::OnKeyDown(ch, rep, flags);
  }
  const int r = m_idFocus.row, c = m_idFocus.col;
  const int rows = GetRowCount();
  const int cachedFirst = m_rangeNonFixed.GetMinRow(), cachedLast = m_rangeNonFixed.GetMaxRow();
  int g = r, f = c;
  switch (ch) {
    case VK_PRIOR:
      ScrollSelf(GRID_MSG_VSCROLL, 2);
      g = GetTopleftNonFixedCell().row;
      break;
    case VK_NEXT:
      ScrollSelf(GRID_MSG_VSCROLL, 3);
      g = GetTopleftNonFixedCell().row;
      if (g == m_nFixedRows) {
        ScrollSelf(GRID_MSG_VSCROLL, 6);
        SendMessageToParent(1, 0, GRID_NM_COLUMNS_CHANGED);
      }
      break;
    case VK_HOME:
      ScrollSelf(GRID_MSG_VSCROLL, 6);
      g = m_nFixedRows;
      SendMessageToParent(1, 0, GRID_NM_COLUMNS_CHANGED);
      break;
    case VK_END:
      ScrollSelf(GRID_MSG_VSCROLL, 7);
      g = rows - 1;
      SendMessageToParent(1, 0, GRID_NM_COLUMNS_CHANGED);
      break;
    case VK_LEFT:
      for (int k = c - 1; k >= m_nFixedCols; --k)
        if (GetColumnWidth(k) > 0) {
          f = k;
          break;
        }
      if (!IsCellVisible(r, f)) g = std::clamp(r, cachedFirst, std::max(cachedFirst, cachedLast));
      SendMessageToParent(m_idFocus.row, m_idFocus.col, VK_LEFT, 1);
      break;
    case VK_UP:
      for (int k = r - 1; k >= m_nFixedRows; --k)
        if (GetRowHeight(k) > 0) {
          g = k;
          break;
        }
      if (!IsCellVisible(g, f)) {
        g = std::min(g, cachedLast);
        if (g <= cachedFirst) g = std::max(m_nFixedRows, cachedFirst - 1);
      }
      break;
    case VK_RIGHT:
      for (int k = c + 1; k < m_nCols; ++k)
        if (GetColumnWidth(k) > 0) {
          f = k;
          break;
        }
      if (!IsCellVisible(r, f)) g = std::min(std::max(r >= cachedLast ? cachedLast + 1 : r, cachedFirst), rows - 1);
      SendMessageToParent(m_idFocus.row, m_idFocus.col, VK_RIGHT, 1);
      break;
    case VK_DOWN:
      for (int k = r + 1; k < rows; ++k)
        if (GetRowHeight(k) > 0) {
          g = k;
          break;
        }
      if (!IsCellVisible(g, f)) g = std::min(std::max(g >= cachedLast ? cachedLast + 1 : g, cachedFirst), rows - 1);
      break;
    default:
      if (IsSendKeyDownToParent(ch)) {
        SendMessageToParent(m_idFocus.row, m_idFocus.col, static_cast<int>(ch), 1);
        return SkipMsg();
      }
      break;
  }
  bool wrapped = false;
  if (g == r && f == c) {
    if ((ch == VK_PRIOR || ch == VK_UP) && r == m_nFixedRows && !shift) {
      ScrollSelf(GRID_MSG_VSCROLL, 7);
      g = rows - 1;
      wrapped = true;
    } else if ((ch == VK_NEXT || ch == VK_DOWN) && r == rows - 1 && !shift) {
      ScrollSelf(GRID_MSG_VSCROLL, 6);
      g = m_nFixedRows;
      SendMessageToParent(1, 0, GRID_NM_COLUMNS_CHANGED);
      wrapped = true;
    } else if (ch == VK_LEFT || ch == VK_RIGHT) {
      ScrollSelf(GRID_MSG_HSCROLL, ch == VK_LEFT ? 0 : 1);
    }
    m_idFocus = {g, f};
    const int old = SetMouseMode(3);
    SelectRows({g, f}, 1, 1, 1);
    SetMouseMode(old == 3 ? 0 : 0);
    if (!wrapped) {
      m_bSuppressSelRedraw = false;
      if (ch == VK_PRIOR || ch == VK_NEXT) return 1;
      return CElementContainer::OnKeyDown(ch, rep, flags);
    }
  } else {
    if ((m_nMouseMode == 0 || m_nMouseMode == 9 || m_nMouseMode == 11) && m_bListMode) {
      int redraw = 1;
      if ((ch == VK_UP || ch == VK_DOWN) && (g < cachedFirst || g >= cachedLast)) redraw = g == m_nRows - 1;
      const int old = SetMouseMode(3);
      SelectRows({g, f}, redraw, 1, 1);
      SetMouseMode(old);
    }
    m_idFocus = {g, f};
    if (!IsCellVisible(g, f) || ch == VK_LEFT || ch == VK_RIGHT) {
      switch (ch) {
        case VK_LEFT: ScrollSelf(GRID_MSG_HSCROLL, 0); break;
        case VK_RIGHT: ScrollSelf(GRID_MSG_HSCROLL, 1); break;
        case VK_UP: ScrollSelf(GRID_MSG_VSCROLL, 0); break;
        case VK_DOWN: ScrollSelf(GRID_MSG_VSCROLL, 1); break;
        default: break;
      }
    }
    if (ch != VK_END && ch != VK_LEFT && ch != VK_RIGHT) EnsureVisible(g, f);
  }
  const CPoint mouse = GetCurrentMousePos();
  HoverRows(GetCellFromPt(mouse, TRUE), FALSE);
  InvalidateAll();
  m_bSuppressSelRedraw = false;
  if (ch == VK_PRIOR || ch == VK_NEXT) return 1;
  return CElementContainer::OnKeyDown(ch, rep, flags);
}

int CTGridCtrl::OnKeyUp(UINT ch, UINT rep, UINT flags) {
  m_bKeyDown = false;
  switch (ch) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_UP: case VK_DOWN:
      if (m_bKeyMsgBack && m_dwOwnerID) SendMessageW(m_dwOwnerID, GRID_MSG_KEYUP, m_idFocus.row, 1);
      SendMessageToParent(m_idFocus.row, 0, GRID_NM_CLICK);
      break;
    default:
      break;
  }
  return CElementContainer::OnKeyUp(ch, rep, flags);
}
