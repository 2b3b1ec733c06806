// MFC GDI wrappers over the handle calls, and their per-thread temporary maps.
#include <memory>
#include <unordered_map>
#include <vector>

#include "gfx/afxgdi.h"
#include "gfx/surface.h"

namespace {

thread_local std::vector<void (*)()> tempMaps;

// Temporary wrappers never own their handles: let go before they go.
struct LetGo {
  void operator()(CGdiObject* o) const {
    o->Detach();
    delete o;
  }
  void operator()(CDC* dc) const {
    dc->Detach();
    delete dc;
  }
};

// One wrapper per handle value and class, per thread, until dropped.
template <class T, class H>
T* Temporary(H handle) {
  if (!handle) return nullptr;
  thread_local std::unordered_map<H, std::unique_ptr<T, LetGo>> map;
  thread_local bool registered = false;
  if (!registered) {
    registered = true;
    tempMaps.push_back([] { map.clear(); });
  }
  auto& slot = map[handle];
  if (!slot) {
    slot.reset(new T());
    if constexpr (std::is_base_of_v<CDC, T>) {
      slot->m_hDC = slot->m_hAttribDC = reinterpret_cast<HDC>(handle);
    } else {
      slot->m_hObject = handle;
    }
  }
  return slot.get();
}

}  // namespace

void DeleteTempGdiObjects() {
  for (auto drop : tempMaps) drop();
}

// CGdiObject

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object) return FALSE;
  DeleteObject();
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  const BOOL ok = ::DeleteObject(m_hObject);
  m_hObject = nullptr;
  return ok;
}

BOOL CGdiObject::CreateStockObject(int index) { return (m_hObject = ::GetStockObject(index)) != nullptr; }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) { return Temporary<CGdiObject>(object); }
CPen* CPen::FromHandle(HPEN pen) { return Temporary<CPen>(static_cast<HGDIOBJ>(pen)); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return Temporary<CBrush>(static_cast<HGDIOBJ>(brush)); }
CFont* CFont::FromHandle(HFONT font) { return Temporary<CFont>(static_cast<HGDIOBJ>(font)); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return Temporary<CBitmap>(static_cast<HGDIOBJ>(bitmap)); }
CRgn* CRgn::FromHandle(HRGN rgn) { return Temporary<CRgn>(static_cast<HGDIOBJ>(rgn)); }

BOOL CBrush::CreateSysColorBrush(int index) {
  // System colour brushes are shared: keep a brush of our own to delete.
  return Attach(::CreateSolidBrush(GetSysColor(index)));
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR face, void* dc) {
  LOGFONTW lf{};
  lf.lfHeight = pointSize;
  lf.lfCharSet = DEFAULT_CHARSET;
  if (face) wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* lf, void*) {
  if (!lf) return FALSE;
  LOGFONTW copy = *lf;
  // Tenths of a point to a character height in pixels at the logical DPI.
  copy.lfHeight = -MulDiv(lf->lfHeight, pf::gfx::LogicalDpi(), 720);
  return CreateFontIndirect(&copy);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

SIZE CBitmap::GetBitmapDimension() const {
  BITMAP bm{};
  if (!GetBitmap(&bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// CDC

CDC::~CDC() {
  if (owns_) DeleteDC();
}

BOOL CDC::Attach(HDC dc) {
  if (!dc) return FALSE;
  m_hDC = m_hAttribDC = dc;
  owns_ = false;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = m_hAttribDC = nullptr;
  owns_ = false;
  return h;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  HDC h = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  if (!h) return FALSE;
  m_hDC = m_hAttribDC = h;
  owns_ = true;
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  const BOOL ok = ::DeleteDC(Detach());
  return ok;
}

CDC* CDC::FromHandle(HDC dc) { return Temporary<CDC>(dc); }

CPen* CDC::SelectObject(CPen* pen) {
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}
CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}
CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

namespace {
POINT Old(BOOL (*move)(HDC, int, int, LPPOINT), HDC dc, int x, int y) {
  POINT old{0, 0};
  move(dc, x, y, &old);
  return old;
}
}  // namespace

POINT CDC::SetViewportOrg(int x, int y) { return Old(::SetViewportOrgEx, m_hDC, x, y); }
POINT CDC::OffsetViewportOrg(int dx, int dy) { return Old(::OffsetViewportOrgEx, m_hDC, dx, dy); }
POINT CDC::SetWindowOrg(int x, int y) { return Old(::SetWindowOrgEx, m_hDC, x, y); }
POINT CDC::OffsetWindowOrg(int dx, int dy) { return Old(::OffsetWindowOrgEx, m_hDC, dx, dy); }
POINT CDC::MoveTo(int x, int y) { return Old(::MoveToEx, m_hDC, x, y); }

POINT CDC::GetViewportOrg() const {
  POINT p{0, 0};
  ::GetViewportOrgEx(m_hDC, &p);
  return p;
}

POINT CDC::GetWindowOrg() const {
  POINT p{0, 0};
  ::GetWindowOrgEx(m_hDC, &p);
  return p;
}

POINT CDC::GetCurrentPosition() const {
  POINT p{0, 0};
  ::GetCurrentPositionEx(m_hDC, &p);
  return p;
}

void CDC::FillSolidRect(const RECT* rc, COLORREF color) {
  if (!rc) return;
  // ExtTextOut's opaque rectangle in the background colour, as MFC does it.
  const COLORREF old = ::SetBkColor(m_hDC, color);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rc, nullptr, 0, nullptr);
  ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int w, int h, COLORREF color) {
  const RECT rc{x, y, x + w, y + h};
  FillSolidRect(&rc, color);
}

void CDC::Draw3dRect(int x, int y, int w, int h, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, w - 1, 1, topLeft);
  FillSolidRect(x, y, 1, h - 1, topLeft);
  FillSolidRect(x + w, y, -1, h, bottomRight);
  FillSolidRect(x, y + h, w, -1, bottomRight);
}

void CDC::Draw3dRect(const RECT* rc, COLORREF topLeft, COLORREF bottomRight) {
  if (rc) Draw3dRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, topLeft, bottomRight);
}

SIZE CDC::GetTextExtent(LPCWSTR text, int count) const {
  SIZE s{0, 0};
  ::GetTextExtentPoint32(m_hDC, text, count, &s);
  return s;
}

// CMemoryDC

CMemoryDC::CMemoryDC(CDC* target, const RECT* area) : target_(target) {
  if (!target || !target->m_hDC) return;
  if (area) {
    area_ = *area;
  } else {
    target->GetClipBox(&area_);
  }
  const int w = area_.right - area_.left, h = area_.bottom - area_.top;
  if (w <= 0 || h <= 0 || !CreateCompatibleDC(target) || !bitmap_.CreateCompatibleBitmap(target, w, h)) return;
  oldBitmap_ = ::SelectObject(m_hDC, bitmap_);
  SetWindowOrg(area_.left, area_.top);
}

CMemoryDC::~CMemoryDC() {
  Flush();
  if (oldBitmap_) ::SelectObject(m_hDC, oldBitmap_);
  DeleteDC();
}

void CMemoryDC::Flush() {
  if (!oldBitmap_ || !target_) return;
  target_->BitBlt(area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top, this, area_.left,
                  area_.top, SRCCOPY);
}
