// The process-wide chart skin: colours and image names read from the skin
// palette (loaded again on every skin change), the drawing cursors and four
// chart-wide settings. Readers take entries by direct access at paint time.
// Thread: the UI thread only (creation is not guarded).
#pragma once

#include <string>
#include <vector>

#include "ChartStyleEntries.h"
#include "gfx/d2d.h"
#include "gfx/gdi.h"

class CARPalette;

class ChartStyle {
 public:
  static ChartStyle* GetInstance();
  // Reads every colour and image entry from the environment's skin palette.
  void Load();
  // Same, from a given palette (the environment's is the usual one).
  void LoadFrom(const CARPalette* palette);
  // kinds 1 and 12: the "_m" background; 15: the custom-widget background;
  // any other: the background entry (the grid header background).
  DWORD GetBackgroundColor(unsigned char kind) const;

  DWORD Color(chartstyle::ColorEntry e) const { return m_colors[e]; }
  // The entry as a Direct2D colour (alpha = opacity).
  D2D1_COLOR_F D2DColor(chartstyle::ColorEntry e, float opacity = 1.f) const {
    return D2D1::ColorF(m_colors[e] & 0xFFFFFF, opacity);
  }
  const std::wstring& Image(chartstyle::ImageEntry e) const { return m_images[e]; }
  // kind 0..4 (pen, line hover, line grab, erase 0, erase 1), size 0..4 (20..40 px).
  HCURSOR Cursor(int kind, int size) const;
  bool IsVolumeIndicator(const std::string& name) const;

  int m_nPercentageChangeMode = 0;
  int m_nGapCount = 3;
  int m_nKLineStyle = 0;
  std::vector<std::string> m_volumeIndicators;

 private:
  ChartStyle();
  DWORD m_colors[chartstyle::kColorCount];
  std::wstring m_images[chartstyle::kImageCount];
  HCURSOR m_cursors[5][5] = {};
};

// A 0x00RRGGBB word as a Direct2D colour.
inline D2D1_COLOR_F ChartColor(DWORD rgb, float opacity = 1.f) { return D2D1::ColorF(rgb & 0xFFFFFF, opacity); }
