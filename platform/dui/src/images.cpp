// Image strings, picture loading and nine-grid drawing.
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

#include "dui/UIManager.h"
#include "gfx/surface.h"
#include "dui/UIRender.h"
#include "win/crt.h"
#include "win/paint.h"

namespace DuiLib {
namespace {

bool Empty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

bool Intersect(RECT* out, const RECT& a, const RECT& b) {
  out->left = std::max(a.left, b.left);
  out->top = std::max(a.top, b.top);
  out->right = std::min(a.right, b.right);
  out->bottom = std::min(a.bottom, b.bottom);
  return !Empty(*out);
}

void Blend(HDC dst, HDC src, const RECT& d, const RECT& s, BYTE fade) {
  if (Empty(d) || Empty(s)) return;
  BLENDFUNCTION bf{AC_SRC_OVER, 0, fade, AC_SRC_ALPHA};
  AlphaBlend(dst, d.left, d.top, d.right - d.left, d.bottom - d.top, src, s.left, s.top, s.right - s.left,
             s.bottom - s.top, bf);
}

}  // namespace

bool ParseImageString(LPCTSTR image, TDrawInfo* info) {
  if (!image || !*image) return false;
  std::wstring s(image);
  if (s.find(L'=') == std::wstring::npos) {  // a bare name
    info->sImageName = image;
    return true;
  }
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && iswspace(s[i])) ++i;
    const size_t k = i;
    while (i < s.size() && s[i] != L'=' && !iswspace(s[i])) ++i;
    const std::wstring key = s.substr(k, i - k);
    while (i < s.size() && (iswspace(s[i]) || s[i] == L'=')) ++i;
    if (i >= s.size() || (s[i] != L'\'' && s[i] != L'"')) break;
    const wchar_t q = s[i++];
    const size_t v = i;
    while (i < s.size() && s[i] != q) ++i;
    const std::wstring val = s.substr(v, i - v);
    ++i;
    const wchar_t* value = val.c_str();
    if (_wcsicmp(key.c_str(), L"file") == 0 || _wcsicmp(key.c_str(), L"res") == 0) info->sImageName = value;
    else if (_wcsicmp(key.c_str(), L"restype") == 0) info->sResType = value;
    else if (_wcsicmp(key.c_str(), L"dest") == 0) { info->rcDest = ParseRect(value); info->bHasDest = true; }
    else if (_wcsicmp(key.c_str(), L"source") == 0) { info->rcSource = ParseRect(value); info->bHasSource = true; }
    else if (_wcsicmp(key.c_str(), L"corner") == 0) info->rcCorner = ParseRect(value);
    else if (_wcsicmp(key.c_str(), L"padding") == 0) info->rcPadding = ParseRect(value);
    else if (_wcsicmp(key.c_str(), L"mask") == 0) info->dwMask = ParseColor(value);
    else if (_wcsicmp(key.c_str(), L"fade") == 0) info->uFade = BYTE(std::clamp(_wtoi(value), 0, 255));
    else if (_wcsicmp(key.c_str(), L"hole") == 0) info->bHole = ParseBool(value);
    else if (_wcsicmp(key.c_str(), L"xtiled") == 0) info->bTiledX = ParseBool(value);
    else if (_wcsicmp(key.c_str(), L"ytiled") == 0) info->bTiledY = ParseBool(value);
    else if (_wcsicmp(key.c_str(), L"center") == 0) info->bCenter = ParseBool(value);
  }
  return !info->sImageName.IsEmpty();
}

TImageInfo* CRenderEngine::LoadImage(LPCTSTR path, LPCTSTR type, DWORD mask) {
  if (!path || !*path) return nullptr;
  HBITMAP bmp = static_cast<HBITMAP>(::LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (!bmp) return nullptr;
  BITMAP bm{};
  GetObject(bmp, sizeof(bm), &bm);
  if (mask) {
    // Colour-key images: pixels of the mask colour become transparent.
    if (QImage* img = pf::gfx::BitmapImage(bmp)) {
      *img = img->convertToFormat(QImage::Format_ARGB32_Premultiplied);
      const QRgb key = qRgb(int((mask >> 16) & 0xFF), int((mask >> 8) & 0xFF), int(mask & 0xFF));
      for (int y = 0; y < img->height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img->scanLine(y));
        for (int x = 0; x < img->width(); ++x)
          if ((row[x] & 0x00FFFFFFu) == (key & 0x00FFFFFFu) && qAlpha(row[x]) == 255) row[x] = 0;
      }
    }
  }
  auto* info = new TImageInfo;
  info->hBitmap = bmp;
  info->nX = bm.bmWidth;
  info->nY = bm.bmHeight;
  info->bAlpha = true;
  info->sResType = type ? type : L"";
  info->dwMask = mask;
  return info;
}

void CRenderEngine::FreeImage(TImageInfo* info, bool deleteSelf) {
  if (!info) return;
  if (info->hBitmap) DeleteObject(info->hBitmap);
  info->hBitmap = nullptr;
  if (deleteSelf) delete info;
}

void CRenderEngine::DrawImage(HDC hDC, HBITMAP bitmap, const RECT& rc, const RECT& rcPaint, const RECT& rcBmpPart,
                              const RECT& rcCorners, bool, BYTE fade, bool hole, bool tiledX, bool tiledY) {
  if (!bitmap || Empty(rc)) return;
  RECT visible;
  if (!Intersect(&visible, rc, rcPaint)) return;
  HDC mem = CreateCompatibleDC(hDC);
  HGDIOBJ old = SelectObject(mem, bitmap);
  const RECT& s = rcBmpPart;
  const RECT& c = rcCorners;
  // Centre part, stretched (or tiled).
  const RECT dMid{rc.left + c.left, rc.top + c.top, rc.right - c.right, rc.bottom - c.bottom};
  const RECT sMid{s.left + c.left, s.top + c.top, s.right - c.right, s.bottom - c.bottom};
  if (!hole) {
    if ((tiledX || tiledY) && !Empty(sMid)) {
      const int sw = sMid.right - sMid.left, sh = sMid.bottom - sMid.top;
      for (int y = dMid.top; y < dMid.bottom; y += tiledY ? sh : (dMid.bottom - dMid.top)) {
        const int h = tiledY ? std::min<int>(sh, dMid.bottom - y) : dMid.bottom - dMid.top;
        for (int x = dMid.left; x < dMid.right; x += tiledX ? sw : (dMid.right - dMid.left)) {
          const int w = tiledX ? std::min<int>(sw, dMid.right - x) : dMid.right - dMid.left;
          Blend(hDC, mem, RECT{x, y, x + w, y + h},
                RECT{sMid.left, sMid.top, sMid.left + (tiledX ? w : sw), sMid.top + (tiledY ? h : sh)}, fade);
        }
      }
    } else {
      Blend(hDC, mem, dMid, sMid, fade);
    }
  }
  // Edges and corners keep their size.
  Blend(hDC, mem, RECT{rc.left, rc.top, rc.left + c.left, rc.top + c.top}, RECT{s.left, s.top, s.left + c.left, s.top + c.top}, fade);
  Blend(hDC, mem, RECT{dMid.left, rc.top, dMid.right, rc.top + c.top}, RECT{sMid.left, s.top, sMid.right, s.top + c.top}, fade);
  Blend(hDC, mem, RECT{rc.right - c.right, rc.top, rc.right, rc.top + c.top}, RECT{s.right - c.right, s.top, s.right, s.top + c.top}, fade);
  Blend(hDC, mem, RECT{rc.left, dMid.top, rc.left + c.left, dMid.bottom}, RECT{s.left, sMid.top, s.left + c.left, sMid.bottom}, fade);
  Blend(hDC, mem, RECT{rc.right - c.right, dMid.top, rc.right, dMid.bottom}, RECT{s.right - c.right, sMid.top, s.right, sMid.bottom}, fade);
  Blend(hDC, mem, RECT{rc.left, rc.bottom - c.bottom, rc.left + c.left, rc.bottom}, RECT{s.left, s.bottom - c.bottom, s.left + c.left, s.bottom}, fade);
  Blend(hDC, mem, RECT{dMid.left, rc.bottom - c.bottom, dMid.right, rc.bottom}, RECT{sMid.left, s.bottom - c.bottom, sMid.right, s.bottom}, fade);
  Blend(hDC, mem, RECT{rc.right - c.right, rc.bottom - c.bottom, rc.right, rc.bottom}, RECT{s.right - c.right, s.bottom - c.bottom, s.right, s.bottom}, fade);
  SelectObject(mem, old);
  DeleteDC(mem);
}

bool CRenderEngine::DrawImageInfo(HDC hDC, CPaintManagerUI* manager, const RECT& rcItem, const RECT& rcPaint,
                                  const TDrawInfo& info) {
  if (!manager) return false;
  const TImageInfo* image = manager->GetImageEx(info.sImageName, info.sResType, info.dwMask);
  if (!image || !image->hBitmap) return false;
  RECT src = info.bHasSource ? info.rcSource : RECT{0, 0, image->nX, image->nY};
  src.right = std::min<LONG>(src.right, image->nX);
  src.bottom = std::min<LONG>(src.bottom, image->nY);
  RECT dest = rcItem;
  if (info.bHasDest) {
    dest = RECT{rcItem.left + manager->ScaleValue(info.rcDest.left), rcItem.top + manager->ScaleValue(info.rcDest.top),
                rcItem.left + manager->ScaleValue(info.rcDest.right),
                rcItem.top + manager->ScaleValue(info.rcDest.bottom)};
    dest.right = std::min(dest.right, rcItem.right);
    dest.bottom = std::min(dest.bottom, rcItem.bottom);
  }
  dest.left += info.rcPadding.left;
  dest.top += info.rcPadding.top;
  dest.right -= info.rcPadding.right;
  dest.bottom -= info.rcPadding.bottom;
  if (info.bCenter) {
    const int w = src.right - src.left, h = src.bottom - src.top;
    const int x = dest.left + (dest.right - dest.left - w) / 2, y = dest.top + (dest.bottom - dest.top - h) / 2;
    dest = RECT{x, y, x + w, y + h};
  }
  RECT clipPaint;
  if (!Intersect(&clipPaint, rcPaint, rcItem)) return true;
  DrawImage(hDC, image->hBitmap, dest, clipPaint, src, info.rcCorner, image->bAlpha, info.uFade, info.bHole,
            info.bTiledX, info.bTiledY);
  return true;
}

bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI* manager, const RECT& rcItem, const RECT& rcPaint,
                                    LPCTSTR image, LPCTSTR modify) {
  TDrawInfo info;
  if (!ParseImageString(image, &info)) return false;
  if (modify && *modify) {
    // Modifiers only override what they name.
    TDrawInfo mod;
    std::wstring withName = std::wstring(L"file='x' ") + modify;
    if (ParseImageString(withName.c_str(), &mod)) {
      if (mod.bHasDest) { info.rcDest = mod.rcDest; info.bHasDest = true; }
      if (mod.bHasSource) { info.rcSource = mod.rcSource; info.bHasSource = true; }
      if (mod.uFade != 255) info.uFade = mod.uFade;
    }
  }
  return DrawImageInfo(hDC, manager, rcItem, rcPaint, info);
}

HBITMAP CRenderEngine::GenerateBitmap(CPaintManagerUI* manager, RECT rc, DWORD filledColor) {
  if (!manager) return nullptr;
  HDC screen = GetDC(manager->GetPaintWindow());
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  if (filledColor) DrawColor(mem, RECT{0, 0, w, h}, filledColor);
  BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(manager->GetPaintWindow(), screen);
  return bmp;
}

}  // namespace DuiLib
