// The skin: which of the three colour sets is in use, and the loaders that fill the environment's two
// palettes from the palette and skin colour files under the program folder's "config".
#pragma once

#include <string>

#include "win/types.h"

class CTVPalette;
class CARPalette;

enum CLIENT_SKIN_COLOR : int {
  CLIENT_SKIN_COLOR_GRAY = 1,
  CLIENT_SKIN_COLOR_WHITE = 2,
  CLIENT_SKIN_COLOR_BLACK = 3,
};

class ColorConfig {
 public:
  // Made on first use; lives until ReleaseInstance. UI thread only.
  static ColorConfig* GetInstance();
  static void ReleaseInstance();

  ColorConfig(const ColorConfig&) = delete;
  ColorConfig& operator=(const ColorConfig&) = delete;

  const CLIENT_SKIN_COLOR& GetClientSkinColor() const { return m_clientSkinColor; }
  // Loads the skin's colours into the environment's skin palette and its palette file into the frame
  // palette, publishing the frame border colours. False, nothing changed, for a value other than 1-3
  // or when the environment has no palettes; false too when a file of the skin cannot be read (what
  // could be read is in use then).
  bool SetClientSkinColor(const CLIENT_SKIN_COLOR& color);

 private:
  ColorConfig() = default;
  ~ColorConfig() = default;

  CLIENT_SKIN_COLOR m_clientSkinColor = CLIENT_SKIN_COLOR_BLACK;
  static ColorConfig* m_spInstance;
};

// The frame border colours published for the page styles, each in a 100-byte named mapping.
extern const wchar_t* const kPublishedBorderColors[4];

// Reads a palette file (TVPALETTE) into the frame palette's tables; false when the file cannot be read.
// A file whose root is not TVPALETTE loads nothing and answers true.
bool LoadPaletteFile(CTVPalette* palette, const wchar_t* path);
// Empties the palette's tables (not its bitmap files), then LoadPaletteFile.
bool ReloadPaletteFile(CTVPalette* palette, const wchar_t* path);
// Reads the skin's colour file once (folder\config\skin_*.xml) and makes it the current colour table.
// False, current table unchanged, when the skin is not 1-3 or the file cannot be read.
bool LoadSkinColors(CARPalette* palette, int skin, const std::wstring& folder);
// Writes `text` (narrow, zero-terminated) to the start of the named mapping while holding the mutex
// "<name>.locker", waiting at most 100 ms for it.
bool PublishBorderColor(const wchar_t* mappingName, const wchar_t* text);
