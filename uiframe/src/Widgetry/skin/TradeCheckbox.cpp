#include "TradeCheckbox.h"

#include "ElementSupport.h"
#include "PaletteImages.h"
#include "mfc/dcwnd.h"
#include "ui/cursor.h"
#include "win/message.h"

CTradeCheckbox::CTradeCheckbox() { LoadImages(L"Solodeal.Checkbox.Checked", L"Solodeal.Checkbox.UnChecked"); }

void CTradeCheckbox::LoadImages(const wchar_t* checked, const wchar_t* unchecked) {
  m_images.clear();
  m_kept.clear();
  for (auto [status, key] : {std::pair{Checked, checked}, std::pair{Unchecked, unchecked}}) {
    std::shared_ptr<CBitmap> bmp = key && *key ? PaletteImages::GetBitmap(key) : nullptr;
    m_images[status] = bmp.get();
    if (bmp) m_kept.push_back(std::move(bmp));
  }
}

BOOL CTradeCheckbox::SetImage(CheckStatus status, CBitmap* bitmap) {
  if (!bitmap) return FALSE;
  m_images[status] = bitmap;
  return TRUE;
}

BOOL CTradeCheckbox::SetDispColor(CLIENT_SKIN_COLOR, int style) {
  if (style == 0) LoadImages(L"Solodeal.Checkbox.Checked", L"Solodeal.Checkbox.UnChecked");
  else if (style == 1) LoadImages(L"checkbox_Checked_white", L"checkbox_UnChecked_white");
  else LoadImages(nullptr, nullptr);
  return TRUE;
}

CBitmap* CTradeCheckbox::GetBitmapByStatus() const {
  const auto it = m_images.find(m_status);
  return it == m_images.end() ? nullptr : it->second;
}

int CTradeCheckbox::InitObject(const wchar_t* name, _CONTAINER_INFO* info) {
  if (!CElementControl::InitObject(name, info)) return FALSE;
  for (UINT m : {UINT{WM_PAINT}, UINT{WM_LBUTTONDOWN}, UINT{WM_LBUTTONUP}}) RegisterMessage(m);
  if (info && info->pParent) SetLayer(info->pParent->GetLayer() + 1);
  return TRUE;
}

int CTradeCheckbox::OnPaint(CPaintDC* dc) {
  if (!dc) return FALSE;
  const RECT draw = ElementSupport::DrawRectOf(*this);
  CMemoryDC buffer(dc, &draw);
  LOGFONTW lf{};
  GetFont(&lf);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = buffer.SelectObject(&font);
  if (m_crBk != 0xFFFFFFFF) buffer.FillSolidRect(&draw, m_crBk);
  buffer.SetTextColor(m_crText);
  const DWORD len = GetText(nullptr, 0);
  m_strText.assign(len, L'\0');
  if (len) GetText(m_strText.data(), len + 1);
  const int midX = (draw.left + draw.right) / 2, midY = (draw.top + draw.bottom) / 2;
  int w = 0;
  if (!m_strText.empty()) {
    const SIZE sz = buffer.GetTextExtent(m_strText.c_str(), static_cast<int>(m_strText.size()));
    w = sz.cx;
    m_rcText.top = midY - sz.cy / 2;
    m_rcText.bottom = midY + sz.cy / 2;
    if (m_align == Left) m_rcText.left = draw.left, m_rcText.right = draw.left + w;
    else if (m_align == Right) m_rcText.left = draw.right - w, m_rcText.right = draw.right;
    else m_rcText.left = midX - w / 2, m_rcText.right = midX + w / 2;
  }
  CBitmap* image = GetBitmapByStatus();
  if (!image || !image->GetSafeHandle()) {
    buffer.SelectObject(oldFont);
    return FALSE;
  }
  BITMAP bm{};
  image->GetBitmap(&bm);
  const int bw = bm.bmWidth, bh = bm.bmHeight, g = m_nGap;
  const bool after = m_imagePos == ImageAfter;
  int x = 0;
  if (m_align == Left) {
    if (after) {
      x = m_rcText.right + g;
    } else {
      x = draw.left;
      m_rcText.left += bw + g;
      m_rcText.right += bw + g;
    }
  } else if (m_align == Right) {
    if (after) {
      m_rcText.right = draw.right - g - bw;
      m_rcText.left = m_rcText.right - w;
      x = draw.right - bw;
    } else {
      x = draw.right - g - bw - w;
    }
  } else {
    if (after) {
      m_rcText.left = midX - (w + bw + g) / 2;
      m_rcText.right = m_rcText.left + w;
      x = m_rcText.right + g;
    } else {
      x = midX - (w + g + bw) / 2;
      m_rcText.left = x + g + bw;
      m_rcText.right = m_rcText.left + w;
    }
  }
  const int y = draw.top + (draw.bottom - draw.top - bh) / 2;
  m_rcImage = {x, y, x + bw, y + bh};
  CDC mem;
  mem.CreateCompatibleDC(&buffer);
  CBitmap* old = mem.SelectObject(image);
  buffer.BitBlt(x, y, bw, bh, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
  buffer.SetBkMode(TRANSPARENT);
  buffer.DrawText(m_strText.c_str(), static_cast<int>(m_strText.size()), &m_rcText, static_cast<UINT>(m_align));
  buffer.SelectObject(oldFont);
  return TRUE;
}

int CTradeCheckbox::OnLButtonDown(POINT pt) {
  if (!IsEnable()) return FALSE;
  SetCapture();
  if (ElementSupport::Inside(ElementSupport::DrawRectOf(*this), pt)) {
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    InvalidContainerRect(FALSE, nullptr);
  }
  return TRUE;
}

int CTradeCheckbox::OnLButtonUp(POINT pt) {
  if (!IsEnable()) return FALSE;
  ReleaseCapture();
  if (!ElementSupport::Inside(ElementSupport::DrawRectOf(*this), pt)) return TRUE;
  m_status = m_status == Unchecked ? Checked : Unchecked;
  NMHDR nm{nullptr, GetID(), 0};
  SendControlMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
  InvalidContainerRect(FALSE, nullptr);
  return TRUE;
}
