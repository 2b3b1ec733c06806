// Drawing primitives, text and HTML runs over the GDI layer.
#include "dui/UIRender.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "dui/UIManager.h"
#include "win/crt.h"

namespace DuiLib {
namespace {

// A 1x1 premultiplied pixel blended over the area: colours with alpha.
void BlendColor(HDC hDC, const RECT& rc, DWORD argb) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 1;
  bi.bmiHeader.biHeight = 1;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(hDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp) return;
  const DWORD a = argb >> 24;
  const DWORD r = ((argb >> 16) & 0xFF) * a / 255, g = ((argb >> 8) & 0xFF) * a / 255, b = (argb & 0xFF) * a / 255;
  *static_cast<DWORD*>(bits) = (a << 24) | (r << 16) | (g << 8) | b;
  HDC mem = CreateCompatibleDC(hDC);
  HGDIOBJ old = SelectObject(mem, bmp);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, mem, 0, 0, 1, 1, bf);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
}

HFONT FontOf(CPaintManagerUI* manager, int font) {
  if (!manager) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HFONT f = manager->GetFont(font);
  if (!f && manager->GetDefaultFontInfo()) f = manager->GetDefaultFontInfo()->hFont;
  return f ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool Empty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

}  // namespace

CRenderClip::~CRenderClip() {
  if (hDC && hOldRgn) {
    SelectClipRgn(hDC, hOldRgn);
    DeleteObject(hOldRgn);
  } else if (hDC) {
    SelectClipRgn(hDC, nullptr);
  }
  if (hRgn) DeleteObject(hRgn);
}

void CRenderClip::GenerateClip(HDC hDC, RECT rc, CRenderClip& clip) {
  clip.hOldRgn = CreateRectRgn(0, 0, 0, 0);
  if (GetClipRgn(hDC, clip.hOldRgn) != 1) {
    DeleteObject(clip.hOldRgn);
    clip.hOldRgn = nullptr;
  }
  clip.hRgn = CreateRectRgnIndirect(&rc);
  // Regions are device coordinates; the kit never moves the origin.
  ExtSelectClipRgn(hDC, clip.hRgn, RGN_AND);
  clip.hDC = hDC;
  clip.rcItem = rc;
}

void CRenderClip::GenerateRoundClip(HDC hDC, RECT rc, RECT rcItem, int width, int height, CRenderClip& clip) {
  clip.hOldRgn = CreateRectRgn(0, 0, 0, 0);
  if (GetClipRgn(hDC, clip.hOldRgn) != 1) {
    DeleteObject(clip.hOldRgn);
    clip.hOldRgn = nullptr;
  }
  clip.hRgn = CreateRectRgnIndirect(&rc);
  HRGN round = CreateRoundRectRgn(rcItem.left, rcItem.top, rcItem.right + 1, rcItem.bottom + 1, width, height);
  CombineRgn(clip.hRgn, clip.hRgn, round, RGN_AND);
  DeleteObject(round);
  ExtSelectClipRgn(hDC, clip.hRgn, RGN_AND);
  clip.hDC = hDC;
  clip.rcItem = rc;
}

void CRenderClip::UseOldClipBegin(HDC hDC, CRenderClip& clip) { SelectClipRgn(hDC, clip.hOldRgn); }
void CRenderClip::UseOldClipEnd(HDC hDC, CRenderClip& clip) { SelectClipRgn(hDC, clip.hRgn); }

DWORD CRenderEngine::AdjustColor(DWORD color, short h, short s, short l) {
  // h: 0..360 with 180 leaving the hue; s and l: 0..200 percent with 100 leaving them.
  if (h == 180 && s == 100 && l == 100) return color;
  const double r = ((color >> 16) & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0, b = (color & 0xFF) / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  double hue = 0, sat = 0, light = (hi + lo) / 2;
  if (hi > lo) {
    const double d = hi - lo;
    sat = light > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
    hue = hi == r ? (g - b) / d + (g < b ? 6 : 0) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
    hue *= 60;
  }
  hue = std::fmod(hue + (h - 180) + 360.0, 360.0);
  sat = std::clamp(sat * s / 100.0, 0.0, 1.0);
  light = std::clamp(light * l / 100.0, 0.0, 1.0);
  auto channel = [&](double t) {
    const double q = light < 0.5 ? light * (1 + sat) : light + sat - light * sat, p = 2 * light - q;
    t = std::fmod(t + 360.0, 360.0);
    if (t < 60) return p + (q - p) * t / 60;
    if (t < 180) return q;
    if (t < 240) return p + (q - p) * (240 - t) / 60;
    return p;
  };
  auto byte = [](double v) { return DWORD(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return (color & 0xFF000000u) | (byte(channel(hue + 120)) << 16) | (byte(channel(hue)) << 8) | byte(channel(hue - 120));
}

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color) {
  if ((color >> 24) == 0 || Empty(rc)) return;
  if ((color >> 24) < 255) return BlendColor(hDC, rc, color);
  HBRUSH br = CreateSolidBrush(ArgbToColorRef(color));
  FillRect(hDC, &rc, br);
  DeleteObject(br);
}

void CRenderEngine::DrawGradient(HDC hDC, const RECT& rc, DWORD first, DWORD second, bool vertical, int) {
  if (Empty(rc)) return;
  TRIVERTEX v[2]{};
  v[0].x = rc.left;
  v[0].y = rc.top;
  v[0].Red = COLOR16(((first >> 16) & 0xFF) << 8);
  v[0].Green = COLOR16(((first >> 8) & 0xFF) << 8);
  v[0].Blue = COLOR16((first & 0xFF) << 8);
  v[0].Alpha = COLOR16(((first >> 24) & 0xFF) << 8);
  v[1].x = rc.right;
  v[1].y = rc.bottom;
  v[1].Red = COLOR16(((second >> 16) & 0xFF) << 8);
  v[1].Green = COLOR16(((second >> 8) & 0xFF) << 8);
  v[1].Blue = COLOR16((second & 0xFF) << 8);
  v[1].Alpha = COLOR16(((second >> 24) & 0xFF) << 8);
  GRADIENT_RECT r{0, 1};
  GradientFill(hDC, v, 2, &r, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void CRenderEngine::DrawLine(HDC hDC, const RECT& rc, int size, DWORD penColor, int style) {
  if ((penColor >> 24) == 0) return;
  HPEN pen = CreatePen(style, std::max(size, 1), ArgbToColorRef(penColor));
  HGDIOBJ old = SelectObject(hDC, pen);
  MoveToEx(hDC, rc.left, rc.top, nullptr);
  LineTo(hDC, rc.right, rc.bottom);
  SelectObject(hDC, old);
  DeleteObject(pen);
}

void CRenderEngine::DrawDashLine(HDC hDC, const RECT& rc, int size, DWORD penColor) {
  DrawLine(hDC, rc, size, penColor, PS_DASH);
}

void CRenderEngine::DrawPolyline(HDC hDC, const POINT* points, int count, int size, DWORD penColor) {
  if ((penColor >> 24) == 0 || count < 2) return;
  HPEN pen = CreatePen(PS_SOLID, std::max(size, 1), ArgbToColorRef(penColor));
  HGDIOBJ old = SelectObject(hDC, pen);
  Polyline(hDC, points, count);
  SelectObject(hDC, old);
  DeleteObject(pen);
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int size, DWORD penColor, int style) {
  if ((penColor >> 24) == 0 || size <= 0 || Empty(rc)) return;
  if ((style == PS_SOLID || style == 0) && (penColor >> 24) == 255) {
    HBRUSH br = CreateSolidBrush(ArgbToColorRef(penColor));
    if (size == 1) {
      FrameRect(hDC, &rc, br);
    } else {
      const RECT strips[4] = {{rc.left, rc.top, rc.right, std::min(rc.top + size, rc.bottom)},
                              {rc.left, std::max(rc.bottom - size, rc.top), rc.right, rc.bottom},
                              {rc.left, rc.top, std::min(rc.left + size, rc.right), rc.bottom},
                              {std::max(rc.right - size, rc.left), rc.top, rc.right, rc.bottom}};
      for (const RECT& r : strips) FillRect(hDC, &r, br);
    }
    DeleteObject(br);
    return;
  }
  if (style == PS_SOLID || style == 0) {
    // Four strips inside rc, so alpha colours do not overlap at the corners.
    DrawColor(hDC, RECT{rc.left, rc.top, rc.right, std::min(rc.top + size, rc.bottom)}, penColor);
    DrawColor(hDC, RECT{rc.left, std::max(rc.bottom - size, rc.top + size), rc.right, rc.bottom}, penColor);
    DrawColor(hDC, RECT{rc.left, rc.top + size, std::min(rc.left + size, rc.right), rc.bottom - size}, penColor);
    DrawColor(hDC, RECT{std::max(rc.right - size, rc.left + size), rc.top + size, rc.right, rc.bottom - size},
              penColor);
    return;
  }
  HPEN pen = CreatePen(style, size, ArgbToColorRef(penColor));
  HGDIOBJ oldPen = SelectObject(hDC, pen);
  HGDIOBJ oldBrush = SelectObject(hDC, GetStockObject(NULL_BRUSH));
  Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
  SelectObject(hDC, oldBrush);
  SelectObject(hDC, oldPen);
  DeleteObject(pen);
}

void CRenderEngine::DrawRoundRect(HDC hDC, const RECT& rc, int size, int width, int height, DWORD penColor,
                                  int style) {
  if ((penColor >> 24) == 0 || size <= 0 || Empty(rc)) return;
  HPEN pen = CreatePen(style, size, ArgbToColorRef(penColor));
  HGDIOBJ oldPen = SelectObject(hDC, pen);
  HGDIOBJ oldBrush = SelectObject(hDC, GetStockObject(NULL_BRUSH));
  RoundRect(hDC, rc.left, rc.top, rc.right, rc.bottom, width, height);
  SelectObject(hDC, oldBrush);
  SelectObject(hDC, oldPen);
  DeleteObject(pen);
}

void CRenderEngine::FillRoundRect(HDC hDC, const RECT& rc, int width, int height, DWORD color) {
  if ((color >> 24) == 0 || Empty(rc)) return;
  HBRUSH br = CreateSolidBrush(ArgbToColorRef(color));
  HGDIOBJ oldBrush = SelectObject(hDC, br);
  HGDIOBJ oldPen = SelectObject(hDC, GetStockObject(NULL_PEN));
  RoundRect(hDC, rc.left, rc.top, rc.right + 1, rc.bottom + 1, width, height);
  SelectObject(hDC, oldPen);
  SelectObject(hDC, oldBrush);
  DeleteObject(br);
}

void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text, DWORD textColor, int font,
                             UINT style) {
  if (!text) return;
  HGDIOBJ old = SelectObject(hDC, FontOf(manager, font));
  SetBkMode(hDC, TRANSPARENT);
  SetTextColor(hDC, ArgbToColorRef(textColor));
  ::DrawText(hDC, text, -1, &rc, style | DT_NOPREFIX);
  SelectObject(hDC, old);
}

SIZE CRenderEngine::GetTextSize(HDC hDC, CPaintManagerUI* manager, LPCTSTR text, int font, UINT style) {
  SIZE sz{};
  if (!text) return sz;
  HGDIOBJ old = SelectObject(hDC, FontOf(manager, font));
  if (style & DT_SINGLELINE || !wcschr(text, L'\n')) {
    GetTextExtentPoint32(hDC, text, int(wcslen(text)), &sz);
  } else {
    RECT rc{0, 0, 9999, 9999};
    ::DrawText(hDC, text, -1, &rc, (style & ~UINT(DT_VCENTER | DT_BOTTOM | DT_CENTER | DT_RIGHT)) | DT_CALCRECT | DT_NOPREFIX);
    sz = SIZE{rc.right - rc.left, rc.bottom - rc.top};
  }
  SelectObject(hDC, old);
  return sz;
}

// HTML runs: a small tag reader feeding a line layout. Laid out once to
// measure (for centring and DT_CALCRECT) and once more to draw.
namespace {

struct RunStyle {
  int font = -1;
  bool bold = false, italic = false, underline = false;
  DWORD color = 0;
};

struct HtmlLayout {
  HDC dc;
  CPaintManagerUI* pm;
  bool draw;
  RECT box;
  int x = 0, y = 0, lineH = 0, maxX = 0;
  RECT* links = nullptr;
  CDuiString* linkTexts = nullptr;
  int maxLinks = 0;
  int nLinks = 0;

  HFONT Font(const RunStyle& s) {
    HFONT base = FontOf(pm, s.font);
    if (!pm || (!s.bold && !s.italic && !s.underline)) return base;
    TFontInfo* fi = pm->GetFontInfo(base);
    if (!fi) return base;
    HFONT f = pm->GetFont(fi->sFontName, fi->iSize, fi->bBold || s.bold, fi->bUnderline || s.underline,
                          fi->bItalic || s.italic);
    return f ? f : base;
  }

  void NewLine(int fallbackH) {
    y += lineH ? lineH : fallbackH;
    x = box.left;
    lineH = 0;
  }

  void Text(const std::wstring& t, const RunStyle& s, int linkIndex) {
    if (t.empty()) return;
    HGDIOBJ old = SelectObject(dc, Font(s));
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    SIZE sz{};
    GetTextExtentPoint32(dc, t.c_str(), int(t.size()), &sz);
    lineH = std::max<int>(lineH, tm.tmHeight);
    if (draw) {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, ArgbToColorRef(s.color));
      RECT clip{x, y, std::min<LONG>(x + sz.cx, box.right), y + tm.tmHeight};
      ExtTextOut(dc, x, y, ETO_CLIPPED, &clip, t.c_str(), UINT(t.size()), nullptr);
      if (linkIndex >= 0 && linkIndex < maxLinks && links) links[linkIndex] = clip;
    }
    x += sz.cx;
    maxX = std::max(maxX, x);
    SelectObject(dc, old);
  }
};

int ParseIntAfter(const std::wstring& s, size_t& i) {
  while (i < s.size() && s[i] == L' ') ++i;
  int v = 0;
  while (i < s.size() && iswdigit(s[i])) v = v * 10 + (s[i++] - L'0');
  return v;
}

SIZE RunHtml(HtmlLayout& L, const std::wstring& text, DWORD textColor, int baseFont) {
  std::vector<RunStyle> stack{RunStyle{baseFont, false, false, false, textColor}};
  std::wstring run;
  int link = -1;
  auto flush = [&] {
    L.Text(run, stack.back(), link);
    run.clear();
  };
  L.x = L.box.left;
  const int top = L.y;
  for (size_t i = 0; i < text.size();) {
    const wchar_t c = text[i];
    if (c == L'<' || c == L'{') {
      const wchar_t close = c == L'<' ? L'>' : L'}';
      const size_t end = text.find(close, i);
      if (end == std::wstring::npos) { run += c; ++i; continue; }
      std::wstring tag = text.substr(i + 1, end - i - 1);
      i = end + 1;
      const bool closing = !tag.empty() && tag[0] == L'/';
      if (closing) tag.erase(0, 1);
      const wchar_t kind = tag.empty() ? 0 : wchar_t(towlower(tag[0]));
      flush();
      if (closing) {
        if (kind == L'a') link = -1;
        if (stack.size() > 1 && kind != L'n' && kind != L'x') stack.pop_back();
        continue;
      }
      RunStyle s = stack.back();
      size_t p = 1;
      switch (kind) {
        case L'b': s.bold = true; stack.push_back(s); break;
        case L'i': s.italic = true; stack.push_back(s); break;
        case L'u': s.underline = true; stack.push_back(s); break;
        case L'c': {
          while (p < tag.size() && tag[p] == L' ') ++p;
          bool ok = false;
          const DWORD col = ParseColor(tag.c_str() + p, &ok);
          if (ok) s.color = col;
          stack.push_back(s);
          break;
        }
        case L'f': s.font = ParseIntAfter(tag, p); stack.push_back(s); break;
        case L'a': {
          if (L.nLinks < L.maxLinks) {
            link = L.nLinks++;
            if (L.linkTexts) {
              while (p < tag.size() && tag[p] == L' ') ++p;
              L.linkTexts[link] = CDuiString(tag.substr(p).c_str());
            }
          }
          s.color = L.pm ? L.pm->GetDefaultLinkFontColor() : 0xFF0000FFu;
          s.underline = true;
          stack.push_back(s);
          break;
        }
        case L'n': {
          HGDIOBJ old = SelectObject(L.dc, L.Font(stack.back()));
          TEXTMETRICW tm{};
          GetTextMetrics(L.dc, &tm);
          SelectObject(L.dc, old);
          L.NewLine(tm.tmHeight);
          break;
        }
        case L'x': L.x += ParseIntAfter(tag, p); break;
        default: break;  // unknown tags are dropped, their text kept
      }
      continue;
    }
    if (c == L'&') {
      static const std::pair<const wchar_t*, wchar_t> kEntities[] = {
          {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&quot;", L'"'}, {L"&nbsp;", L' '}};
      bool hit = false;
      for (const auto& [name, ch] : kEntities) {
        const size_t n = wcslen(name);
        if (text.compare(i, n, name) == 0) {
          run += ch;
          i += n;
          hit = true;
          break;
        }
      }
      if (hit) continue;
    }
    if (c == L'\n') {
      flush();
      L.NewLine(0);
      ++i;
      continue;
    }
    run += c;
    ++i;
  }
  flush();
  const int height = L.y - top + L.lineH;
  return SIZE{L.maxX - L.box.left, height};
}

}  // namespace

void CRenderEngine::DrawHtmlText(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text, DWORD textColor,
                                 RECT* rcLinks, CDuiString* sLinks, int& nLinkRects, UINT style, int font) {
  if (!text) {
    nLinkRects = 0;
    return;
  }
  const std::wstring s(text);
  HtmlLayout measure{hDC, manager, false, rc};
  measure.y = rc.top;
  measure.links = nullptr;
  measure.linkTexts = nullptr;
  measure.maxLinks = 0;
  const SIZE sz = RunHtml(measure, s, textColor, font);
  if (style & DT_CALCRECT) {
    rc.right = rc.left + sz.cx;
    rc.bottom = rc.top + sz.cy;
    nLinkRects = 0;
    return;
  }
  HtmlLayout L{hDC, manager, true, rc};
  L.links = rcLinks;
  L.linkTexts = sLinks;
  L.maxLinks = rcLinks ? nLinkRects : 0;
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  int dx = 0, dy = 0;
  if (style & DT_CENTER) dx = (w - sz.cx) / 2;
  else if (style & DT_RIGHT) dx = w - sz.cx;
  if (style & DT_VCENTER) dy = (h - sz.cy) / 2;
  else if (style & DT_BOTTOM) dy = h - sz.cy;
  L.box.left += std::max(dx, 0);
  L.y = rc.top + std::max(dy, 0);
  CRenderClip clip;
  CRenderClip::GenerateClip(hDC, rc, clip);
  RunHtml(L, s, textColor, font);
  nLinkRects = L.nLinks;
}

}  // namespace DuiLib
