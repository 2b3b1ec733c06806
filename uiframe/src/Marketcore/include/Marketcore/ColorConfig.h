// The user's appearance settings (skin colour, client font, grid font size, DPI choice), kept in
// "appstyles.xml" (the copy shipped in the program folder and the user's copy under the configuration
// folder), and the loaders that fill the environment's two palettes from the palette, skin colour,
// image-list and font files of the program folder's "config".
// Thread: UI thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/types.h"

class CTVPalette;
class CARPalette;

enum CLIENT_SKIN_COLOR : int {
  CLIENT_SKIN_COLOR_GRAY = 1,
  CLIENT_SKIN_COLOR_WHITE = 2,
  CLIENT_SKIN_COLOR_BLACK = 3,
};

enum CLIENT_FONT : int {
  CLIENT_FONT_SONG = 0,
  CLIENT_FONT_YAHEI = 1,
};

enum GRID_FONT_SIZE : int {
  GRID_FONT_SIZE_NORMAL = 0,
  GRID_FONT_SIZE_LARGE = 1,
  GRID_FONT_SIZE_EXTRALARGE = 2,
};

class ColorConfig {
 public:
  // Made on first use: reads the settings and applies the skin. Lives until ReleaseInstance.
  static ColorConfig* GetInstance();
  static void ReleaseInstance();

  ColorConfig(const ColorConfig&) = delete;
  ColorConfig& operator=(const ColorConfig&) = delete;

  const CLIENT_SKIN_COLOR& GetClientSkinColor() const { return m_clientSkinColor; }
  const CLIENT_FONT& GetClientSkinFont() const { return m_clientFont; }
  const GRID_FONT_SIZE& GetGridFontSize() const { return m_gridFontSize; }
  // "g", "w" or "b"; empty for any other value.
  std::string GetClientSkinColorString() const;

  // Fills the palettes for the skin, refreshes the global skin values, records the skin in the user copy
  // (not in the simulated-trading client) and reloads the frame palette. False for a value other than
  // 1-3 (nothing changed), and when the user copy or the palette file fails (what could be applied is).
  bool SetClientSkinColor(const CLIENT_SKIN_COLOR& color);
  // The same without ever saving the user copy.
  bool SetClientSkinColorNotSave(const CLIENT_SKIN_COLOR& color);
  // Store a setting in the user copy; it takes effect at the next start (the grid size in memory at once).
  bool SetClientSkinFont(const CLIENT_FONT& font);
  bool SetGridFontSize(const GRID_FONT_SIZE& size);
  bool SetDpiSetting(bool use, int percent);
  CLIENT_FONT GetClinetSkinRealFont() const;
  bool GetDpiSetting(bool& use, int& percent) const;
  GRID_FONT_SIZE GetGridFontSizeFromFile() const;
  static void SetAlwaysWhite(bool white) { m_bAlwaysWhite = white; }

  const std::wstring& GetDefaultStylesPath() const { return m_strDefaultPath; }
  const std::wstring& GetUserStylesPath() const { return m_strUserPath; }

 private:
  ColorConfig();
  ~ColorConfig() = default;
  bool InitClientSkinColor();
  bool ApplySkin(CLIENT_SKIN_COLOR color, bool save);

  CLIENT_SKIN_COLOR m_clientSkinColor = CLIENT_SKIN_COLOR_BLACK;
  CLIENT_FONT m_clientFont = CLIENT_FONT_YAHEI;
  GRID_FONT_SIZE m_gridFontSize = GRID_FONT_SIZE_NORMAL;
  std::wstring m_strConfigDir;
  std::wstring m_strDefaultPath;
  std::wstring m_strUserPath;
  static ColorConfig* m_spInstance;
  static bool m_bAlwaysWhite;
};

// True in the CTP simulated-trading client (client type 2).
bool IsSimTradeClient();
// The program folder the skin files are read from (the environment's), and the configuration folder of
// the user copy (the user root when the configuration was moved there, else the program folder).
std::wstring SkinProgramFolder();
std::wstring SkinConfigFolder();

// The frame border colours published for the page styles, each in a 100-byte named mapping.
extern const wchar_t* const kPublishedBorderColors[4];

// Reads a palette file (TVPALETTE) into the frame palette's tables; false when the file cannot be read.
// A file whose root is not TVPALETTE loads nothing and answers true.
bool LoadPaletteFile(CTVPalette* palette, const wchar_t* path);
// Keeps the current tables as the previous generation, empties them (not the bitmap files), then
// LoadPaletteFile.
bool ReloadPaletteFile(CTVPalette* palette, const wchar_t* path);
// Reads the skin's colour file once (folder\config\skin_*.xml) and makes it the current colour table.
// False, current table unchanged, when the skin is not 1-3 or the file cannot be read.
bool LoadSkinColors(CARPalette* palette, int skin, const std::wstring& folder);
// Adds the image list (folder\config\skin_png.xml, skin_sim_png.xml in the simulated-trading client) to
// the three per-skin path tables with the 1x or 2X folders, then makes the skin's table current and
// drops the decoded images. False when the list has to be read and cannot be.
bool LoadSkinImages(CARPalette* palette, int skin, bool doubleSize, const std::wstring& folder);
// Fonts of a section of folder\config\font.xml, made by the drawing side of the skin; false when the file
// cannot be read. A missing section loads nothing and answers true.
bool LoadSkinFonts(CARPalette* palette, const std::wstring& section, bool doubleSize, const std::wstring& folder);
// Writes `text` (narrow, zero-terminated) to the start of the named mapping while holding the mutex
// "<name>.locker", waiting at most 100 ms for it.
bool PublishBorderColor(const wchar_t* mappingName, const wchar_t* text);

// A font of font.xml as the skin describes it.
struct SkinFontSpec {
  std::wstring nickname;
  std::wstring face;  // at most 31 characters
  int size = 0;       // the file's size; the height is minus size x scale / 100
  bool bold = false;
  bool underline = false;
};

// What the skin needs of the drawing layer. The library that draws the skin (MarketcoreSkin) installs
// these when it loads; a process without it gets colours and image paths but no fonts or decoded images.
struct SkinDrawingHooks {
  // Makes the fonts into the palette's normal table (scale 100) and, with `doubleSize`, its scaled one.
  std::function<void(CARPalette&, const std::vector<SkinFontSpec>&, bool doubleSize)> makeFonts;
  // True when both image caches of the palette hold images.
  std::function<bool(CARPalette&)> hasCachedImages;
  // Forgets the decoded images without disposing them (images handed out stay valid).
  std::function<void(CARPalette&)> dropCachedImages;
  // GlobalConfig's fonts, grid fonts and images, refreshed from the palette.
  std::function<void(CARPalette&)> refreshFonts;
  std::function<void(CARPalette&, int gridFontSize)> refreshGridFonts;
  std::function<void(CARPalette&)> refreshImages;
};
SkinDrawingHooks& GetSkinDrawingHooks();
