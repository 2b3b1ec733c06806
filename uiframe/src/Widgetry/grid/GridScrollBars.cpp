// The grid's two scroll-bar elements: made with the grid, placed and filled at every layout, told of
// every thumb step, reskinned with the client skin.
#include "GridCtrl.h"
#include "HScrollbar.h"
#include "VScrollbar.h"

void CTGridCtrl::CreateScrollBars(const wchar_t* pName, _CONTAINER_INFO* pInfo, int& ok) {
  if (!pInfo) return;
  m_info = *pInfo;
  m_strInfoName = pInfo->pszName ? pInfo->pszName : L"";
  m_info.pszName = m_strInfoName.GetString();
  const auto childInfo = [&](const wchar_t* suffix, CString& name) {
    _CONTAINER_INFO copy = *pInfo;
    name = m_strInfoName + suffix;
    copy.pszName = name.GetString();
    copy.pParent = this;
    return copy;
  };
  if (m_nConfiguredBars & 0x1) {
    CString name;
    _CONTAINER_INFO copy = childInfo(L"_GridCtrl_HScroll", name);
    m_spHScroll = new (std::nothrow) CHScrollbar;
    if (!m_spHScroll || !m_spHScroll->InitObject(pName, &copy)) {
      m_spHScroll.Release();
      ok = 0;
      return;
    }
    m_spHScroll->InitHScrollBar(1);
    m_spHScroll->SetHeight(11);
    m_spHScroll->Show(0, 0);
    m_spHScroll->SetColumnNumber(0);
    m_spHScroll->SetPageSize(0);
    m_spHScroll->UpdateThumbPos(0, false);
  }
  if (m_nConfiguredBars & 0x2) {
    CString name;
    _CONTAINER_INFO copy = childInfo(L"_GridCtrl_VScroll", name);
    m_spVScroll = new (std::nothrow) CVScrollbar;
    if (!m_spVScroll || !m_spVScroll->InitObject(pName, &copy)) {
      m_spVScroll.Release();
      ok = 0;
      return;
    }
    m_spVScroll->InitVScrollBar(1);
    m_spVScroll->SetWidth(11);
    m_spVScroll->Show(0, 0);
    m_spVScroll->SetRowNumber(0);
    m_spVScroll->SetPageSize(0);
    m_spVScroll->UpdateThumbPos(0);
  }
}

int CTGridCtrl::GetHScrollBarHeight() const {
  return m_spHScroll && m_spHScroll->IsShow() ? m_spHScroll->GetClientSize().cy : 0;
}

int CTGridCtrl::GetVScrollBarWidth() const {
  return m_spVScroll && m_spVScroll->IsShow() ? m_spVScroll->GetClientSize().cx : 0;
}

void CTGridCtrl::UpdateVThumb() {
  if (m_spVScroll && (m_nBarFlags & 0x2)) m_spVScroll->UpdateThumbPos(m_nVThumb);
}

void CTGridCtrl::UpdateHThumb(bool recompute) {
  if (m_spHScroll && (m_nBarFlags & 0x1)) m_spHScroll->UpdateThumbPos(m_nHThumb, recompute);
}

void CTGridCtrl::RecalScrollBarState() {
  m_nHRange = GetColsEndToEdge();
  const int rowsShown = GetRowsShow();
  m_nBarFlags = m_nConfiguredBars;
  m_nVRange = m_nRows - m_nFixedRows - rowsShown;
  RECT r;
  GetDrawRect(&r);
  const int t = m_nBarThickness;
  if ((m_nBarFlags & 0x1) && m_spHScroll) {
    const int page = GetColsShow();
    m_nHThumb = std::clamp(m_nHThumb, 0, std::max(0, m_nHRange));
    if (m_nHRange <= 0) {
      m_nBarFlags &= ~0x1;
      if (m_spHScroll->IsShow()) m_spHScroll->Show(0, 0);
    } else {
      int right = r.right;
      if ((m_nBarFlags & 0x2) && m_spVScroll && m_nVRange > 0) right -= t;
      m_spHScroll->MoveContainer(r.left, r.bottom - t, right - r.left, t);
      r.bottom -= t;
      if (!m_spHScroll->IsShow()) m_spHScroll->Show(1, 0);
      m_spHScroll->SetColumnNumber(page + m_nHRange);
      m_spHScroll->SetPageSize(page);
      m_spHScroll->UpdateThumbPos(m_nHThumb, false);
      m_spHScroll->InvalidContainerRect(FALSE, nullptr);
    }
  }
  if ((m_nBarFlags & 0x2) && m_spVScroll) {
    const int page = GetRowsShow();
    m_nVThumb = std::clamp(m_nVThumb, 0, std::max(0, m_nVRange));
    if (m_nVRange <= 0) {
      m_nBarFlags &= ~0x2;
      if (m_spVScroll->IsShow()) m_spVScroll->Show(0, 0);
    } else {
      m_spVScroll->MoveContainer(r.right - t, r.top, t, r.bottom - r.top);
      if (!m_spVScroll->IsShow()) m_spVScroll->Show(1, 0);
      m_spVScroll->SetRowNumber(page + m_nVRange);
      m_spVScroll->SetPageSize(page);
      m_spVScroll->UpdateThumbPos(m_nVThumb);
      m_spVScroll->InvalidContainerRect(FALSE, nullptr);
    }
  }
}

int CTGridCtrl::OnBroadcastCommand(UINT cmd, LPARAM) {
  if (cmd != 17) return 1;
  SetBmpArray();
  if (m_spVScroll) {
    m_spVScroll->InitSkinVerticalScrollbarNew(1);
    m_spVScroll->SetWidth(12);
  }
  if (m_spHScroll) {
    m_spHScroll->InitSkinHorizontalScrollbarNew(1);
    m_spHScroll->SetHeight(12);
  }
  return 1;
}
