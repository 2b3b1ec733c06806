// Drawing for the kit: colours with alpha, rectangles, lines, gradients,
// text and HTML text runs, and image strings over the manager's image cache.
#pragma once

#include "dui/UIBase.h"
#include "gfx/gditypes.h"

namespace DuiLib {

class CPaintManagerUI;
struct TImageInfo;

// An image string parsed: "name" alone, or
// "file='name' source='l,t,r,b' dest='l,t,r,b' corner='l,t,r,b' padding='l,t,r,b'
//  fade='0..255' mask='#AARRGGBB' hole='true' xtiled='true' ytiled='true' center='true'".
// `source` picks a cell of the picture (three-state strips), `corner` gives
// the nine-grid edges that are not stretched, `dest` places the image inside
// the control (default: the whole control), `padding` shrinks the target,
// `center` centres the image at its own size.
struct TDrawInfo {
  CDuiString sImageName;
  CDuiString sResType;
  RECT rcDest{};
  RECT rcSource{};
  RECT rcCorner{};
  RECT rcPadding{};
  DWORD dwMask = 0;
  BYTE uFade = 255;
  bool bHole = false;
  bool bTiledX = false;
  bool bTiledY = false;
  bool bCenter = false;
  bool bHasDest = false;
  bool bHasSource = false;
};

// Parses an image string; false for an empty string or one without a name.
bool ParseImageString(LPCTSTR image, TDrawInfo* info);

class CRenderClip {
 public:
  ~CRenderClip();
  RECT rcItem{};
  HDC hDC = nullptr;
  HRGN hRgn = nullptr;
  HRGN hOldRgn = nullptr;
  static void GenerateClip(HDC hDC, RECT rc, CRenderClip& clip);
  static void GenerateRoundClip(HDC hDC, RECT rc, RECT rcItem, int width, int height, CRenderClip& clip);
  static void UseOldClipBegin(HDC hDC, CRenderClip& clip);
  static void UseOldClipEnd(HDC hDC, CRenderClip& clip);
};

class CRenderEngine {
 public:
  // Colours are 0xAARRGGBB; alpha below 255 blends.
  static DWORD AdjustColor(DWORD color, short h, short s, short l);
  static void DrawColor(HDC hDC, const RECT& rc, DWORD color);
  static void DrawGradient(HDC hDC, const RECT& rc, DWORD first, DWORD second, bool vertical, int steps);
  // 1-pixel lines follow GDI (end point excluded). `style` is a PS_* pen style.
  static void DrawLine(HDC hDC, const RECT& rc, int size, DWORD penColor, int style = 0);
  static void DrawDashLine(HDC hDC, const RECT& rc, int size, DWORD penColor);
  static void DrawPolyline(HDC hDC, const POINT* points, int count, int size, DWORD penColor);
  // Frame inside rc of `size` pixels.
  static void DrawRect(HDC hDC, const RECT& rc, int size, DWORD penColor, int style = 0);
  static void DrawRoundRect(HDC hDC, const RECT& rc, int size, int width, int height, DWORD penColor, int style = 0);
  // Fills rc with a rounded rectangle (no frame).
  static void FillRoundRect(HDC hDC, const RECT& rc, int width, int height, DWORD color);

  // Text with DT_* flags, font id of the manager (-1: default font). With
  // DT_CALCRECT, rc receives the text's extent.
  static void DrawText(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text, DWORD textColor, int font,
                       UINT style);
  // HTML runs: <b>..</b>, <i>, <u>, <c #AARRGGBB>..</c>, <f id>..</f>,
  // <a [text]>..</a> links, <n> newline, <x n> skip n pixels, and the
  // entities &lt; &gt; &amp; &quot;. Link rectangles go to rcLinks (up to
  // *nLinkRects, which receives the count) and their texts to sLinks. Runs
  // start in font id `font` (-1: the manager's default font).
  static void DrawHtmlText(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text, DWORD textColor,
                           RECT* rcLinks, CDuiString* sLinks, int& nLinkRects, UINT style, int font = -1);
  static SIZE GetTextSize(HDC hDC, CPaintManagerUI* manager, LPCTSTR text, int font, UINT style);

  // Images: the cache entry (manager's or shared), drawn with the parsed
  // info. rcItem is the control; rcPaint the area being painted.
  static bool DrawImageString(HDC hDC, CPaintManagerUI* manager, const RECT& rcItem, const RECT& rcPaint,
                              LPCTSTR image, LPCTSTR modify = nullptr);
  static bool DrawImageInfo(HDC hDC, CPaintManagerUI* manager, const RECT& rcItem, const RECT& rcPaint,
                            const TDrawInfo& info);
  static void DrawImage(HDC hDC, HBITMAP bitmap, const RECT& rc, const RECT& rcPaint, const RECT& rcBmpPart,
                        const RECT& rcCorners, bool alpha, BYTE fade = 255, bool hole = false, bool tiledX = false,
                        bool tiledY = false);
  // Loads a picture file (PNG, BMP, ...) into a 32-bit premultiplied bitmap; null on failure.
  static TImageInfo* LoadImage(LPCTSTR path, LPCTSTR type = nullptr, DWORD mask = 0);
  static void FreeImage(TImageInfo* info, bool deleteSelf = true);

  // A bitmap copy of the window's client area (tests, drag images).
  static HBITMAP GenerateBitmap(CPaintManagerUI* manager, RECT rc, DWORD filledColor = 0);
};

}  // namespace DuiLib
