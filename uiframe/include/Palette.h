// The two skin palettes. The start-up makes them empty; the skin configuration (ColorConfig) fills them
// and the windows look colours, fonts and pictures up by name. A name that is missing leaves the
// caller's own default in force.
#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "Unknown.h"
#include "win/comptr.h"
#include "win/handle.h"

// A font as the palette file describes it; the drawing layer makes the GDI font from it.
struct TVFontInfo {
  int m_nHeight = 0;  // cell height: positive pixels, or minus the character height in pixels
  int m_nWeight = 400;
  int m_nEscapement = 0;
  bool m_bUnderline = false;
  std::wstring m_strFace;

  bool operator==(const TVFontInfo&) const = default;
};

// A pen as the palette file describes it.
struct TVPenInfo {
  int m_nStyle = 0;
  int m_nWidth = 0;
  COLORREF m_color = 0;

  bool operator==(const TVPenInfo&) const = default;
};

// Frame palette of the skin. The application asks by key (the alias tables); the palette's own tables
// hold the names the palette file gives its entries.
class CTVPalette : public CUnknown {
 public:
  CTVPalette() = default;
  CTVPalette(const CTVPalette&) = delete;
  CTVPalette& operator=(const CTVPalette&) = delete;
  ~CTVPalette() override {
    for (auto& [name, handle] : m_mapMappings)
      if (handle) CloseHandle(handle);
  }

  // Each lookup leaves `out` untouched and answers false when the palette has no entry of that key.
  bool GetColor(const std::wstring& key, COLORREF& out) const { return Find(m_mapColorAlias, key, out); }
  bool GetFont(const std::wstring& key, TVFontInfo& out) const { return Find(m_mapFontAlias, key, out); }
  bool GetBrush(const std::wstring& key, COLORREF& out) const { return Find(m_mapBrushAlias, key, out); }
  bool GetPen(const std::wstring& key, TVPenInfo& out) const { return Find(m_mapPenAlias, key, out); }
  bool GetBitmapFile(const std::wstring& name, std::wstring& out) const { return Find(m_mapBitmaps, name, out); }

  // Empties every table but the bitmap files and the published colour mappings.
  void ClearTables() {
    m_mapColorAlias.clear();
    m_mapFontAlias.clear();
    m_mapBrushAlias.clear();
    m_mapPenAlias.clear();
    m_mapColors.clear();
    m_mapFonts.clear();
    m_mapBrushes.clear();
    m_mapPens.clear();
  }

  std::unordered_map<std::wstring, COLORREF> m_mapColorAlias;
  std::unordered_map<std::wstring, TVFontInfo> m_mapFontAlias;
  std::unordered_map<std::wstring, COLORREF> m_mapBrushAlias;  // key -> colour of the solid brush
  std::unordered_map<std::wstring, TVPenInfo> m_mapPenAlias;
  std::unordered_map<std::wstring, COLORREF> m_mapColors;
  std::unordered_map<std::wstring, TVFontInfo> m_mapFonts;
  std::unordered_map<std::wstring, COLORREF> m_mapBrushes;
  std::unordered_map<std::wstring, TVPenInfo> m_mapPens;
  std::map<std::wstring, std::wstring> m_mapBitmaps;  // picture name -> image file
  // The tables before the last reload, so that what was handed out before a skin switch stays valid
  // until the switch after it.
  struct Generation {
    std::unordered_map<std::wstring, COLORREF> colorAlias, colors, brushAlias, brushes;
    std::unordered_map<std::wstring, TVFontInfo> fontAlias, fonts;
    std::unordered_map<std::wstring, TVPenInfo> penAlias, pens;
  } m_previous;
  // Published colour name -> its file mapping, open for the palette's life so readers find the value.
  std::unordered_map<std::wstring, HANDLE> m_mapMappings;
  // Decoded bitmaps of the skin controls (Widgetry's PaletteImages); empty in a process that draws nothing.
  CComPtr<IUnknown> m_spSkinImages;

 private:
  template <class Map, class Value>
  static bool Find(const Map& map, const std::wstring& key, Value& out) {
    const auto it = map.find(key);
    if (it == map.end()) return false;
    out = it->second;
    return true;
  }
};

// Skin palette of the trading windows: colours as 0xAARRGGBB.
class CARPalette : public CUnknown {
 public:
  // 0xAARRGGBB of the key in the current skin's table (compared case-sensitively); 0xFFFFFFFF when
  // there is none.
  DWORD GetColor(const std::wstring& key) const {
    const auto it = m_mapColors.find(key);
    return it == m_mapColors.end() ? 0xFFFFFFFFu : it->second;
  }

  // The colour of the key over `background` (COLORREF) by its alpha; an absent key counts as opaque
  // white. The result is a COLORREF.
  COLORREF GetBlendedColor(const std::wstring& key, COLORREF background) const {
    const DWORD argb = GetColor(key);
    const DWORD alpha = argb >> 24;
    const COLORREF color = ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
    if (alpha == 255) return color;
    if (alpha == 0) return background;
    COLORREF out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const DWORD c = (color >> shift) & 0xFF, b = (background >> shift) & 0xFF;
      out |= ((c * alpha + b * (255 - alpha)) / 255) << shift;
    }
    return out;
  }

  std::map<std::wstring, DWORD> m_mapColors;  // the current skin's colours
  std::map<std::wstring, DWORD> m_mapBlackColors;
  std::map<std::wstring, DWORD> m_mapWhiteColors;
  std::map<std::wstring, DWORD> m_mapGrayColors;
  // Image files by key: the current skin's, and each skin's (paths relative to the program folder).
  int m_nImageSkin = 0;  // the skin for which the image caches were built
  std::map<std::wstring, std::wstring> m_mapImagePaths;
  std::map<std::wstring, std::wstring> m_mapWhiteImagePaths;
  std::map<std::wstring, std::wstring> m_mapBlackImagePaths;
  std::map<std::wstring, std::wstring> m_mapGrayImagePaths;
  // Per-skin markers: a skin whose marker table is not empty keeps its image tables as they are.
  std::map<std::wstring, std::wstring> m_mapBlackMarks, m_mapWhiteMarks, m_mapGrayMarks;
  // Fonts and decoded images, kept by the drawing side of the skin (none in a process that draws nothing).
  CComPtr<IUnknown> m_spDrawing;
  // Decoded images of the skin controls (Widgetry's PaletteImages), shared with the controls that draw them.
  CComPtr<IUnknown> m_spSkinImages;
  bool m_bHighDpi = false;  // the DPI service's percent in use is above 100
  int m_nScale = 100;       // that percent
};
