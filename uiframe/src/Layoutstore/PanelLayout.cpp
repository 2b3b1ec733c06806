// The layout pass: every panel's rectangle from the client size, the size texts and the limits.
#include <algorithm>

#include "WorkspaceConfig.h"
#include "win/crt.h"

namespace {

struct Limits {
  int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
};

Limits ReadLimits(CPanelNode* panel) {
  Limits l;
  if (!panel) return l;
  _PANEL_DATA_ d;
  panel->GetInfo(d);
  l.minWidth = _wtoi(d.m_strMinWidth.c_str());
  l.maxWidth = _wtoi(d.m_strMaxWidth.c_str());
  l.minHeight = _wtoi(d.m_strMinHeight.c_str());
  l.maxHeight = _wtoi(d.m_strMaxHeight.c_str());
  return l;
}

void Scale(Limits& l, int percent) {
  for (int* v : {&l.minWidth, &l.maxWidth, &l.minHeight, &l.maxHeight}) *v = MulDiv(*v, percent, 100);
}

// The share p % of a size, truncated.
int Share(double p, int size) { return static_cast<int>(p / 100.0 * size); }

}  // namespace

int CWorkspaceStyleNode::PanelSizeProcess(std::wstring text, float& value) {
  if (text.find(L'%') != std::wstring::npos) {
    value = static_cast<float>(_wtof(text.c_str()));
    return 1;
  }
  if (text.find(L'p') != std::wstring::npos) {
    value = static_cast<float>(_wtof(text.c_str()));
    return 0;
  }
  return 1;
}

void CWorkspaceStyleNode::SetDPI(bool scale, int dpi) {
  if (scale) m_dpi.m_nScaleMode = 1;
  m_dpi.m_nScalePercent = MulDiv(dpi, 100, 96);
  if (m_dpi.m_nFirstScalePercent == 0) m_dpi.m_nFirstScalePercent = m_dpi.m_nScalePercent;
}

int CWorkspaceStyleNode::SetScreenSize(int width, int height) {
  if (!m_bInitialised) return 0;
  m_nClientWidth = width;
  m_nClientHeight = height;
  return SetPanelsPos();
}

int CWorkspaceStyleNode::SetPanelsPos() {
  int minimum = 0;
  GetPanelPos(nullptr, m_spRoot, minimum);
  return minimum;
}

void CWorkspaceStyleNode::GetPanelPos(CComPtr<CPanelNode> parent, CComPtr<CPanelNode> panel, int& minimum) {
  if (!panel) return;
  if (!parent) {
    *panel->GetRect() = RECT{1, 1, m_nClientWidth - 1, m_nClientHeight};
  } else {
    RECT scratch{};
    PanelPosLogic(parent, panel, scratch, minimum);
  }
  GetPanelPos(panel, panel->GetFirst(), minimum);
  GetPanelPos(panel, panel->GetSecond(), minimum);
}

int CWorkspaceStyleNode::PanelPosLogic(CComPtr<CPanelNode> parent, CComPtr<CPanelNode> panel, RECT& scratch,
                                       int& minimum) {
  const RECT p = *parent->GetRect();
  const int W = p.right - p.left;
  const int H = p.bottom - p.top;
  int x = p.left, y = p.top, w = W, h = H;

  CComPtr<CPanelNode> first = parent->GetFirst();
  CComPtr<CPanelNode> second = parent->GetSecond();
  Limits n = ReadLimits(panel), f = ReadLimits(first), s = ReadLimits(second);
  if (m_dpi.m_nScaleMode != 0) {
    const int percent = m_dpi.m_nScaleMode == 1 ? m_dpi.m_nFirstScalePercent : m_dpi.m_nScalePercent;
    Scale(n, percent);
    Scale(f, percent);
    Scale(s, percent);
  }
  if (minimum == 0) minimum = n.minWidth != 0 ? n.minWidth : n.minHeight;

  _PANEL_DATA_ own;
  panel->GetInfo(own);
  const int position = panel->GetSplitPos();
  const bool sideBySide = own.m_strType == L"V";
  const bool stacked = own.m_strType == L"H";
  if ((sideBySide || stacked) && position >= 0 && position <= 3) {
    const bool isFirst = position == 0 || position == 2;
    CPanelNode* siblingPanel = isFirst ? second.p : first.p;
    const Limits& sib = isFirst ? s : f;
    _PANEL_DATA_ sibData;
    if (siblingPanel) siblingPanel->GetInfo(sibData);
    const std::wstring T = sideBySide ? sibData.m_strWidth : sibData.m_strHeight;
    const std::wstring mine = sideBySide ? own.m_strWidth : own.m_strHeight;
    const int total = sideBySide ? W : H;
    int& size = sideBySide ? w : h;
    int& origin = sideBySide ? x : y;
    const int sibMin = sideBySide ? sib.minWidth : sib.minHeight;
    const int sibMax = sideBySide ? sib.maxWidth : sib.maxHeight;
    const int ownMin = sideBySide ? n.minWidth : n.minHeight;
    const int ownMax = sideBySide ? n.maxWidth : n.maxHeight;

    float value = 0;
    float siblingPercent = 0;
    bool percentPath = false;  // the sibling's share decides
    if (mine.empty()) {
      float q = 0;
      if (!PanelSizeProcess(T, q)) {
        const int pixels = static_cast<int>(q);
        if (!isFirst) origin += pixels;
        size = std::max(0, total - pixels);
      } else {
        siblingPercent = q;
        percentPath = true;
      }
    } else {
      if (!PanelSizeProcess(mine, value)) {
        if (!T.empty()) return 0;
        size = static_cast<int>(value);
        if (!isFirst) origin += static_cast<int>(static_cast<float>(total) - value);
      } else {
        if (T.empty()) {
          siblingPercent = 100 - value;
        } else {
          float t = 0;
          if (!PanelSizeProcess(T, t) || value + t != 100.0f) return 0;
          siblingPercent = t;
        }
        percentPath = true;
      }
    }
    if (percentPath) {
      const int share = Share(siblingPercent, total);
      if (isFirst) {
        if (sibMax && share >= sibMax) {
          size = total - sibMax;
        } else if (share <= sibMin) {
          size = std::max(0, total - sibMin);
        } else {
          size = mine.empty() ? total - static_cast<int>(siblingPercent / 100.0 * total + 0.5)
                              : static_cast<int>(static_cast<float>(total) * value / 100.0);
          if (ownMax && size >= ownMax)
            size = ownMax;
          else if (size <= ownMin)
            size = ownMin;
        }
      } else {
        if (sibMax && share >= sibMax) {
          origin += sibMax;
          size = total - sibMax;
        } else if (share <= sibMin) {
          origin += sibMin;
          size = std::max(0, total - sibMin);
        } else {
          const int v = total - share;
          if (ownMax && v >= ownMax) {
            origin += total - ownMax;
            size = ownMax;
          } else if (v <= ownMin) {
            origin += total - ownMin;
            size = ownMin;
          } else {
            origin += share;
            size = v;
          }
        }
      }
    }
  } else {
    w = W;
    h = H;
    x = p.left;
    y = p.top;
  }

  if (position == 0 || position == 1) {
    const Limits& self = position == 0 ? f : s;  // N itself
    if (self.minWidth > 0 && w < self.minWidth) w = self.minWidth;
    if (self.maxWidth > 0 && w > self.maxWidth) w = self.maxWidth;
    if (position == 1) x = p.right - w;
  }
  RECT r{x, y, x + w, y + h};
  if (position == 1 && w > 0 && own.m_strWidth != L"100%" && w != W) r.left += 1;
  if (position == 3 && h > 0) r.top += 1;
  *panel->GetRect() = r;
  scratch = r;
  return 1;
}
