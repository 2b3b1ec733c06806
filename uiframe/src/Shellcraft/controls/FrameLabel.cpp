// The simple label: text and image placement, hover and press looks, long presses and notifications.
#include "FrameLabel.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "LightCanvas.h"
#include "Palette.h"
#include "PaletteBitmaps.h"
#include "mfc/dcwnd.h"
#include "ui/cursor.h"
#include "win/codepage.h"
#include "win/message.h"

namespace shellcraft {

namespace {

constexpr DWORD kLongPressTimer = 1;
constexpr DWORD kFirstDelay = 500;
constexpr DWORD kTickInterval = 100;
constexpr int kMaxText = 1025;
constexpr COLORREF kNone = 0xFFFFFFFF;

LOGFONTW FontOf(const TVFontInfo& info) {
  LOGFONTW lf{};
  lf.lfHeight = info.m_nHeight;
  lf.lfWeight = info.m_nWeight;
  lf.lfEscapement = info.m_nEscapement;
  lf.lfUnderline = info.m_bUnderline ? 1 : 0;
  std::wcsncpy(lf.lfFaceName, info.m_strFace.c_str(), LF_FACESIZE - 1);
  return lf;
}

void SetCursorTo(LPCWSTR which) { ::SetCursor(::LoadCursor(nullptr, which)); }

}  // namespace

int CSimpleLabel::InitObject(const wchar_t* param, _CONTAINER_INFO* info) {
  if (!CElementControl::InitObject(param, info)) return 0;
  for (UINT m : {WM_PAINT, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SIZE, WM_KEYDOWN}) RegisterMessage(m);
  if (CElementContainer* parent = GetParent()) SetLayer(parent->GetLayer() + 1);
  return 1;
}

int CSimpleLabel::SetText(const char* text) {
  if (!text) return CElementControl::SetText(nullptr);
  const int n = ::MultiByteToWideChar(CP_GBK, 0, text, -1, nullptr, 0);
  std::vector<wchar_t> wide(static_cast<size_t>(std::max(n, 1)), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_GBK, 0, text, -1, wide.data(), n);
  return CElementControl::SetText(wide.data());
}

int CSimpleLabel::GetText(CString& out) const {
  wchar_t buffer[kMaxText + 1] = {};
  GetText(buffer, kMaxText + 1);
  out = buffer;
  return 1;
}

int CSimpleLabel::GetText(wchar_t* out, int size) const {
  if (!out || size <= 0) return 0;
  // The whole text, then as much of it as both limits allow.
  const DWORD length = CElementControl::GetText(nullptr, 0);
  std::vector<wchar_t> all(length + 1, L'\0');
  CElementControl::GetText(all.data(), length + 1);
  const size_t n = std::min<size_t>({length, static_cast<size_t>(kMaxText), static_cast<size_t>(size - 1)});
  std::wmemcpy(out, all.data(), n);
  out[n] = 0;
  return static_cast<int>(n);
}

int CSimpleLabel::GetText(char* out, int size) const {
  if (!out || size <= 0) return 0;
  wchar_t wide[kMaxText + 1] = {};
  GetText(wide, kMaxText + 1);
  const int need = ::WideCharToMultiByte(CP_GBK, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::vector<char> narrow(static_cast<size_t>(std::max(need, 1)), '\0');
  if (need > 0) ::WideCharToMultiByte(CP_GBK, 0, wide, -1, narrow.data(), need, nullptr, nullptr);
  // Cut at a whole character: never half of a two-byte one.
  const size_t length = std::strlen(narrow.data());
  const size_t limit = std::min(length, static_cast<size_t>(size - 1));
  size_t whole = 0;
  for (size_t i = 0; i < length;) {
    const size_t step = (static_cast<unsigned char>(narrow[i]) >= 0x81 && i + 1 < length) ? 2 : 1;
    if (i + step > limit) break;
    i += step;
    whole = i;
  }
  std::memcpy(out, narrow.data(), whole);
  out[whole] = 0;
  return static_cast<int>(whole);
}

int CSimpleLabel::SetImage(const wchar_t* normal, const wchar_t* hover, const wchar_t* pressed, const wchar_t* fourth) {
  if (!normal || !*normal) return 0;
  m_strImages[0] = normal;
  m_strImages[1] = hover && *hover ? hover : normal;
  m_strImages[2] = pressed && *pressed ? pressed : normal;
  m_strImages[3] = fourth && *fourth ? fourth : normal;
  return 1;
}

int CSimpleLabel::GetTextInfo() {
  wchar_t buffer[kMaxText + 1] = {};
  m_nTextLength = GetText(buffer, kMaxText + 1);
  m_strText = buffer;
  return 1;
}

CBitmap* CSimpleLabel::GetBitmapByStatus() {
  if (m_strImages[0].empty() || m_nImageStatus < 0 || m_nImageStatus > 2) return nullptr;
  return GetPaletteBitmap(GetFramePalette(), m_strImages[m_nImageStatus].c_str());
}

bool CSimpleLabel::OnLabel(POINT pt) const {
  RECT rc{};
  GetDrawRect(&rc);
  return ::PtInRect(&rc, pt) || ::PtInRect(&m_rcImage, pt);
}

void CSimpleLabel::Notify(DWORD code) {
  LabelNotify record;
  record.idFrom = GetID();
  record.code = code;
  SendControlMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&record));
}

void CSimpleLabel::EndLongPress() {
  m_bFirstTickPending = 1;
  m_nLongTicks = 0;
  StopTimer(kLongPressTimer);
}

int CSimpleLabel::OnPaint(CPaintDC* pdc) {
  CDC* dc = pdc;
  RECT clip{};
  if (!dc || dc->GetClipBox(&clip) == NULLREGION || ::IsRectEmpty(&clip)) return 1;
  CMemDC mem(dc, clip);
  // A label without background shows what lies under it.
  mem.BitBlt(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, dc, clip.left, clip.top, SRCCOPY);
  CLightCanvas canvas(&mem);

  LOGFONTW lf{};
  if (m_bHovered && m_bFontChange) {
    TVFontInfo info;
    if (CTVPalette* palette = GetFramePalette(); palette && palette->GetFont(L"Trade.FontST12.Undline", info))
      lf = FontOf(info);
  } else {
    GetFont(&lf);
  }
  CFont font;
  font.CreateFontIndirect(&lf);
  canvas.SetFont(&font);

  RECT rc{};
  GetDrawRect(&rc);
  if (!m_bHovered) {
    if (m_crBack != kNone) canvas.FillRectWithBorder(&rc, kNone, m_crBack);
    canvas.SetTextColor(m_crText);
  } else {
    RECT full{rc.left, rc.top, rc.right + 1, rc.bottom + 1};
    canvas.FillRectWithBorder(&full, kNone, m_crHoverBack);
    canvas.SetTextColor(m_bShowHoverText ? m_crHoverText : m_crText);
  }
  if (m_bShowBorder) {
    RECT frame{rc.left, rc.top, rc.right + 1, rc.bottom + 1};
    canvas.FillRectWithBorder(&frame, m_crBorder, kNone);
  }

  GetTextInfo();
  UINT format = DT_LEFT;
  SIZE text{0, 0};
  const int mid = (rc.left + rc.right) / 2, midY = (rc.top + rc.bottom) / 2;
  if (m_strText.empty()) {
    m_rcText = rc;
  } else {
    canvas.GetTextExtent(&text, m_strText.c_str(), nullptr, -1);
    if (m_nAlign == HALIGN_LEFT) {
      m_rcText.left = rc.left;
      m_rcText.right = rc.left + text.cx;
    } else if (m_nAlign == HALIGN_RIGHT) {
      m_rcText.right = rc.right;
      m_rcText.left = rc.right - text.cx;
    } else {
      m_rcText.left = mid - text.cx / 2;
      m_rcText.right = mid + text.cx / 2;
    }
    m_rcText.top = midY - text.cy / 2;
    m_rcText.bottom = midY + text.cy / 2;
    format = static_cast<UINT>(m_nAlign);
  }

  CBitmap* bitmap = nullptr;
  if (!m_strImages[0].empty() && m_bShowImage) bitmap = GetBitmapByStatus();
  if (bitmap) {
    const SIZE b = CLightCanvas::BitmapSize(bitmap);
    const int g = m_nImageGap, w = text.cx;
    const bool after = m_nImagePos == IMAGEPOS_RIGHT;
    int left = 0;
    if (m_nAlign == HALIGN_CENTER) {
      const int d = mid - (g + b.cx + w) / 2;
      if (after) {
        m_rcText.left = d;
        m_rcText.right = d + w;
        left = d + w + g;
      } else {
        left = d;
        m_rcText.left = d + b.cx + g;
        m_rcText.right = m_rcText.left + w;
      }
    } else if (m_nAlign == HALIGN_RIGHT) {
      if (after) {
        left = rc.right - b.cx;
        m_rcText.right = rc.right - g - b.cx;
        m_rcText.left = m_rcText.right - w;
      } else {
        left = rc.right - g - b.cx - w;
      }
    } else {
      if (after) {
        left = m_rcText.right + g;
      } else {
        left = rc.left;
        ::OffsetRect(&m_rcText, g + b.cx, 0);
      }
    }
    left = std::max(left, 0);
    const int top = rc.top + (rc.bottom - rc.top - b.cy) / 2;
    m_rcImage = {left, top, left + b.cx, top + b.cy};
    canvas.DrawBitmap(left, top, bitmap, kNone);
  }

  canvas.SetBkMode(TRANSPARENT);
  if (!m_strText.empty()) canvas.DrawText(m_strText.c_str(), &m_rcText, format, nullptr);
  return 1;
}

int CSimpleLabel::OnLButtonDown(POINT pt) {
  Notify(NOTIFY_PRESS);
  if (!IsEnable()) {
    SkipMsg();
    return 0;
  }
  if (m_bLongPress) StartTimer(kLongPressTimer, kFirstDelay);
  m_bClicked = 1;
  if (m_bNotifyParent)
    if (CElementContainer* parent = GetParent()) parent->InvalidContainerRect(FALSE, nullptr);
  if (OnLabel(pt)) {
    SetCursorTo(IDC_HAND);
    m_nImageStatus = 2;
    Notify(NOTIFY_CLICK);
    InvalidContainerRect(FALSE, nullptr);
  }
  SkipMsg();
  return 1;
}

int CSimpleLabel::OnLButtonUp(POINT pt) {
  if (m_nLongTicks > 0) Notify(NOTIFY_LONG_END);
  EndLongPress();
  if (!IsEnable()) return 0;
  m_bClicked = 0;
  if (OnLabel(pt)) {
    m_nImageStatus = 1;
    InvalidContainerRect(FALSE, nullptr);
  }
  return 1;
}

int CSimpleLabel::OnTimer(DWORD id) {
  if (id != kLongPressTimer) return 1;
  if (!m_bClicked) {
    EndLongPress();
    return 0;
  }
  if (m_bFirstTickPending) {
    m_bFirstTickPending = 0;
    StartTimer(kLongPressTimer, kTickInterval);
  }
  ++m_nLongTicks;
  Notify(NOTIFY_LONG_TICK);
  return 1;
}

int CSimpleLabel::OnMouseMove(int x, int y, DWORD) {
  if (!IsEnable()) return 0;
  if (!m_bHovered) {
    m_bHovered = 1;
    InvalidContainerRect(FALSE, nullptr);
  }
  if (OnLabel({x, y})) {
    if (m_nImageStatus != 1) {
      m_nImageStatus = 1;
      InvalidContainerRect(FALSE, nullptr);
    }
    SetCursorTo(IDC_HAND);
  } else if (m_nImageStatus != 0) {
    m_nImageStatus = 0;
    SetCursorTo(IDC_ARROW);
    InvalidContainerRect(FALSE, nullptr);
  }
  SkipMsg();
  return 1;
}

int CSimpleLabel::OnMouseLeave() {
  if (!IsEnable()) return 0;
  if (m_nLongTicks > 0) Notify(NOTIFY_LONG_END);
  if (m_bLongPress) EndLongPress();
  m_bHovered = 0;
  m_nImageStatus = 0;
  InvalidContainerRect(FALSE, nullptr);
  return 1;
}

int CSimpleLabel::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_RETURN) Notify(NOTIFY_ENTER);
  if (key == VK_TAB) Notify(NOTIFY_TAB);
  return CElementControl::OnKeyDown(key, repeat, flags);
}

}  // namespace shellcraft
