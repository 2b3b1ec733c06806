// The two skin palettes. The start-up makes them empty; the skin configuration fills them and the
// windows look colours, fonts and pictures up by name. A name that is missing leaves the caller's own
// default in force.
#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "Unknown.h"

// Colour palette of the skin.
class CTVPalette : public CUnknown {
 public:
  std::unordered_map<std::wstring, std::wstring> m_mapImageFiles;  // picture name -> file
  std::unordered_map<std::wstring, COLORREF> m_mapColors;          // colour name -> COLORREF
  std::unordered_map<std::wstring, std::wstring> m_mapFonts;       // font name -> font description
  std::map<std::wstring, std::wstring> m_mapTexts;
};

// Image palette of the skin.
class CARPalette : public CUnknown {
 public:
  // 0xAARRGGBB of the key (compared case-sensitively); 0xFFFFFFFF when there is none.
  DWORD GetColor(const std::wstring& key) const {
    const auto it = m_mapColors.find(key);
    return it == m_mapColors.end() ? 0xFFFFFFFFu : it->second;
  }

  std::map<std::wstring, DWORD> m_mapColors;
  std::map<std::wstring, std::wstring> m_mapImageFiles;
  std::map<std::wstring, std::wstring> m_mapTexts;
  std::map<std::wstring, int> m_mapValues;
  bool m_bHighDpi = false;  // the DPI service's percent in use is above 100
  int m_nScale = 100;
};
