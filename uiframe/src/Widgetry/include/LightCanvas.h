// A light wrapper over one target DC through which the skin controls draw: it remembers the first pen,
// brush, font, background mode and colours it replaced and puts them back when it goes, freeing what it
// made. Picture operations (strip frames, palette bitmaps) are here too. UI thread only.
#pragma once

#include <memory>
#include <vector>

#include "gfx/afxgdi.h"
#include "gfx/gdiplus.h"

class CLightCanvas {
 public:
  explicit CLightCanvas(CDC* target) : m_pDC(target) {}
  ~CLightCanvas() { RestoreObjects(); }
  CLightCanvas(const CLightCanvas&) = delete;
  CLightCanvas& operator=(const CLightCanvas&) = delete;

  CDC* GetDC() const { return m_pDC; }

  // Each remembers the value it replaces the first time.
  int SetBkMode(int mode);
  COLORREF SetTextColor(COLORREF colour);
  COLORREF SetBkColor(COLORREF colour);
  // Selects a private font made from `lf`; the canvas frees it when it restores.
  int SelectFont(const LOGFONTW& lf);
  // Selects a font the caller keeps.
  int SelectFont(CFont* font);
  // Puts back every saved object and colour, frees what the canvas made, drops the memory DC.
  void RestoreObjects();

  // 0 without a target DC; else fills `rect` with `fill` unless it is -1, frames it in `frame` unless that is
  // -1, puts the DC's background colour back and answers 1.
  int FillRectWithBorder(const RECT* rect, COLORREF frame, COLORREF fill);
  // Frame `index` of a strip of `count` frames into `rect`, scaled by the DPI service; (0,0) when nothing
  // was drawn. align: 0 centre, 1 left, 2 right.
  static SIZE DrawImage(CDC* dc, Gdiplus::Image* image, const RECT* rect, int index, int count, int align);
  // Natural size at (x, y); transparent -1 copies opaquely.
  int DrawBitmap(int x, int y, CBitmap* bitmap, COLORREF transparent);
  // The source rectangle of the bitmap stretched to the destination.
  int DrawBitmapPart(int x, int y, int width, int height, CBitmap* bitmap, int sx, int sy, int sw, int sh,
                     COLORREF transparent);
  // The whole bitmap stretched to the destination.
  int StretchBitmap(int x, int y, int width, int height, CBitmap* bitmap, COLORREF transparent);
  // Text in `rect` with the DrawText format, in `font` when one is given (else the DC's font).
  int DrawText(const wchar_t* text, const RECT* rect, UINT format, CFont* font);
  // Nonzero when the canvas has a memory DC compatible with its target, made on first use.
  int EnsureMemoryDC();
  CDC* GetMemoryDC() const { return m_pMemDC.get(); }

 private:
  void SaveFont(HGDIOBJ previous);

  CDC* m_pDC;
  std::unique_ptr<CDC> m_pMemDC;
  HGDIOBJ m_hSavedFont = nullptr;
  int m_nSavedBkMode = 0;
  COLORREF m_crSavedBk = CLR_INVALID;
  COLORREF m_crSavedText = CLR_INVALID;
  std::vector<std::unique_ptr<CFont>> m_fonts;  // made here, freed after the saved font is back
};
