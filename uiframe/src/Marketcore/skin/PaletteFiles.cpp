#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>

#include "Marketcore/ColorConfig.h"
#include "Marketcore/Digests.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Palette.h"
#include "markup/Markup.h"
#include "mfc/cstring.h"
#include "win/mapping.h"
#include "win/process.h"
#include "win/sync.h"

const wchar_t* const kPublishedBorderColors[4] = {L"Frame.WorkspaceStyleNode.Border", L"Frame.CombinedTrade.Border",
                                                  L"Frame.EmbeddedTrade.Border", L"Frame.MiniQuoteWnd.Border"};

namespace {

constexpr DWORD kMappingBytes = 100;
constexpr int kScreenPixelsPerInch = 96;

// A scrambled twin is tried first; a plain XML file otherwise.
bool ReadConfigFile(const wchar_t* path, CMarkup& doc) {
  std::wstring text;
  if (ReadScrambledTextFile(path, text) && doc.SetDoc(text.c_str())) return true;
  return doc.Load(path);
}

int Int(const CMarkup& doc, const wchar_t* name) { return static_cast<int>(std::wcstol(doc.GetAttrib(name), nullptr, 10)); }

COLORREF Rgb(const CMarkup& doc) {
  return RGB(static_cast<BYTE>(Int(doc, L"R")), static_cast<BYTE>(Int(doc, L"G")), static_cast<BYTE>(Int(doc, L"B")));
}

std::wstring Text(const CMarkup& doc, const wchar_t* name) { return doc.GetAttrib(name).GetString(); }

// Steps into the next `section` after the current position, visits each `element` child, steps out.
void ForEachIn(CMarkup& doc, const wchar_t* section, const wchar_t* element, const std::function<void()>& visit) {
  if (!doc.FindElem(section)) return;
  doc.IntoElem();
  while (doc.FindElem(element)) visit();
  doc.OutOfElem();
}

TVFontInfo ReadFont(const CMarkup& doc) {
  TVFontInfo font;
  const CString px = doc.GetAttrib(L"PX");
  font.m_nHeight = px.IsEmpty() ? -MulDiv(Int(doc, L"HEIGHT"), kScreenPixelsPerInch, 72)
                                : static_cast<int>(std::wcstol(px, nullptr, 10));
  const CString weight = doc.GetAttrib(L"WEIGHT");
  font.m_nWeight = weight.IsEmpty() ? 400 : static_cast<int>(std::wcstol(weight, nullptr, 10));
  font.m_nEscapement = static_cast<int>(std::wcstod(doc.GetAttrib(L"ESCAPEMENT"), nullptr));
  font.m_bUnderline = doc.GetAttrib(L"UNDERLINE") == L"true";
  font.m_strFace = Text(doc, L"FACE");
  return font;
}

// KEY -> the entry named VALUE of `table`; a VALUE the table lacks adds nothing, so the reader's own
// default stays in force.
template <class Alias, class Table>
void ReadAliases(CMarkup& doc, const wchar_t* section, const wchar_t* element, Alias& alias, const Table& table) {
  ForEachIn(doc, section, element, [&] {
    const auto it = table.find(Text(doc, L"VALUE"));
    if (it != table.end()) alias[Text(doc, L"KEY")] = it->second;
  });
}

std::wstring MappingName(const wchar_t* key) {
  CString name;
  name.Format(L"%s_%d", key, static_cast<int>(GetCurrentProcessId()));
  return name.GetString();
}

// The four border colours, each in its own mapping kept open by the palette.
void PublishBorderColors(CTVPalette& palette) {
  for (const wchar_t* key : kPublishedBorderColors) {
    COLORREF color = 0;
    if (!palette.GetColor(key, color)) continue;  // readers keep their own colour
    const std::wstring name = MappingName(key);
    HANDLE& mapping = palette.m_mapMappings[name];
    if (!mapping) mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMappingBytes, name.c_str());
    if (!mapping) {
      palette.m_mapMappings.erase(name);
      continue;
    }
    CString text;
    text.Format(L"%d", static_cast<int>(color));
    PublishBorderColor(name.c_str(), text.GetString());
  }
}

}  // namespace

bool PublishBorderColor(const wchar_t* mappingName, const wchar_t* text) {
  if (!mappingName || !text) return false;
  HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, mappingName);
  if (!mapping) return false;
  void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
  bool written = false;
  if (!view) {
    std::printf("MapViewOfFile Error! code:%d\n", static_cast<int>(GetLastError()));
  } else {
    CString lockerName;
    lockerName.Format(L"%s.locker", mappingName);
    HANDLE locker = CreateMutexW(nullptr, FALSE, lockerName.GetString());
    const DWORD wait = locker ? WaitForSingleObject(locker, 100) : WAIT_FAILED;
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) {
      const std::string narrow = WStringToAnsi(text);
      const size_t bytes = std::min<size_t>(narrow.size(), kMappingBytes - 1);
      std::memcpy(view, narrow.data(), bytes);
      static_cast<char*>(view)[bytes] = 0;
      ReleaseMutex(locker);
      written = true;
    }
    if (locker) CloseHandle(locker);
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return written;
}

bool LoadPaletteFile(CTVPalette* palette, const wchar_t* path) {
  if (!palette || !path) return false;
  palette->m_mapColorAlias[L"TVToolBar.Background"] = 0xB96D21;
  palette->m_mapColorAlias[L"TVToolBar.Text"] = 0xFFFFF4;
  CMarkup doc;
  if (!ReadConfigFile(path, doc)) return false;
  if (!doc.FindElem(L"TVPALETTE")) return true;
  doc.IntoElem();
  ForEachIn(doc, L"COLORES", L"COLOR", [&] { palette->m_mapColors[Text(doc, L"NAME")] = Rgb(doc); });
  ForEachIn(doc, L"FONTS", L"FONT", [&] { palette->m_mapFonts[Text(doc, L"NAME")] = ReadFont(doc); });
  ForEachIn(doc, L"BRUSHES", L"BRUSH", [&] { palette->m_mapBrushes[Text(doc, L"NAME")] = Rgb(doc); });
  ForEachIn(doc, L"BITMAPS", L"BITMAP", [&] { palette->m_mapBitmaps[Text(doc, L"NAME")] = Text(doc, L"PATH"); });
  ForEachIn(doc, L"PENS", L"PEN", [&] {
    TVPenInfo pen;
    pen.m_nStyle = Int(doc, L"STYLE");
    pen.m_nWidth = Int(doc, L"WIDTH");
    const auto color = palette->m_mapColors.find(Text(doc, L"COLOR"));
    if (color != palette->m_mapColors.end()) pen.m_color = color->second;
    palette->m_mapPens[Text(doc, L"NAME")] = pen;
  });
  if (doc.FindElem(L"APP_MAP")) {
    doc.IntoElem();
    ReadAliases(doc, L"COLORES", L"COLOR", palette->m_mapColorAlias, palette->m_mapColors);
    ReadAliases(doc, L"FONTS", L"FONT", palette->m_mapFontAlias, palette->m_mapFonts);
    ReadAliases(doc, L"BRUSHES", L"BRUSH", palette->m_mapBrushAlias, palette->m_mapBrushes);
    ReadAliases(doc, L"PENS", L"PEN", palette->m_mapPenAlias, palette->m_mapPens);
    doc.OutOfElem();
  }
  PublishBorderColors(*palette);
  return true;
}

bool ReloadPaletteFile(CTVPalette* palette, const wchar_t* path) {
  if (!palette) return false;
  CTVPalette::Generation& previous = palette->m_previous;
  previous.colorAlias = palette->m_mapColorAlias;
  previous.fontAlias = palette->m_mapFontAlias;
  previous.brushAlias = palette->m_mapBrushAlias;
  previous.penAlias = palette->m_mapPenAlias;
  previous.colors = palette->m_mapColors;
  previous.fonts = palette->m_mapFonts;
  previous.brushes = palette->m_mapBrushes;
  previous.pens = palette->m_mapPens;
  palette->ClearTables();
  return LoadPaletteFile(palette, path);
}

bool LoadSkinColors(CARPalette* palette, int skin, const std::wstring& folder) {
  if (!palette) return false;
  std::map<std::wstring, DWORD>* table = nullptr;
  const wchar_t* file = nullptr;
  switch (skin) {
    case CLIENT_SKIN_COLOR_GRAY: table = &palette->m_mapGrayColors, file = L"config\\skin_gray.xml"; break;
    case CLIENT_SKIN_COLOR_WHITE: table = &palette->m_mapWhiteColors, file = L"config\\skin_white.xml"; break;
    case CLIENT_SKIN_COLOR_BLACK: table = &palette->m_mapBlackColors, file = L"config\\skin_black.xml"; break;
    default: return false;
  }
  if (table->empty()) {
    CMarkup doc;
    if (!ReadConfigFile(CombinePath(folder.c_str(), file).c_str(), doc)) return false;
    if (doc.FindElem(L"TVPALETTE")) {
      doc.IntoElem();
      ForEachIn(doc, L"COLORES", L"COLOR", [&] {
        (*table)[Text(doc, L"NAME")] = static_cast<DWORD>(std::wcstoul(doc.GetAttrib(L"VALUE"), nullptr, 16));
      });
    }
  }
  palette->m_mapColors = *table;
  return true;
}

SkinDrawingHooks& GetSkinDrawingHooks() {
  static SkinDrawingHooks hooks;
  return hooks;
}

bool LoadSkinImages(CARPalette* palette, int skin, bool doubleSize, const std::wstring& folder) {
  if (!palette) return false;
  const SkinDrawingHooks& drawing = GetSkinDrawingHooks();
  const std::map<std::wstring, std::wstring>* marks = skin == CLIENT_SKIN_COLOR_BLACK   ? &palette->m_mapBlackMarks
                                                      : skin == CLIENT_SKIN_COLOR_WHITE ? &palette->m_mapWhiteMarks
                                                      : skin == CLIENT_SKIN_COLOR_GRAY  ? &palette->m_mapGrayMarks
                                                                                        : nullptr;
  if (marks && marks->empty()) {
    const bool cached = drawing.hasCachedImages && drawing.hasCachedImages(*palette);
    if (cached && !palette->m_mapImagePaths.empty() && palette->m_nImageSkin == skin) return true;
    CMarkup doc;
    const wchar_t* list = IsSimTradeClient() ? L"config\\skin_sim_png.xml" : L"config\\skin_png.xml";
    if (!ReadConfigFile(CombinePath(folder.c_str(), list).c_str(), doc)) return false;
    const wchar_t* size = doubleSize ? L"2X\\" : L"1x\\";
    if (doc.FindElem(L"PNGS")) {
      doc.IntoElem();
      while (doc.FindElem(L"PNG")) {
        const std::wstring name = Text(doc, L"NAME"), path = Text(doc, L"PATH");
        // An entry already present keeps its first path.
        palette->m_mapWhiteImagePaths.emplace(name, std::wstring(L"res\\white\\") + size + path);
        palette->m_mapBlackImagePaths.emplace(name, std::wstring(L"res\\black\\") + size + path);
        palette->m_mapGrayImagePaths.emplace(name, std::wstring(L"res\\gray\\") + size + path);
      }
    }
  }
  if (drawing.dropCachedImages) drawing.dropCachedImages(*palette);
  palette->m_mapImagePaths = skin == CLIENT_SKIN_COLOR_WHITE   ? palette->m_mapWhiteImagePaths
                             : skin == CLIENT_SKIN_COLOR_BLACK ? palette->m_mapBlackImagePaths
                                                               : palette->m_mapGrayImagePaths;
  palette->m_nImageSkin = skin;
  return true;
}

bool LoadSkinFonts(CARPalette* palette, const std::wstring& section, bool doubleSize, const std::wstring& folder) {
  if (!palette) return false;
  CMarkup doc;
  if (!ReadConfigFile(CombinePath(folder.c_str(), L"config\\font.xml").c_str(), doc)) return false;
  if (!doc.FindElem(L"Normal")) return true;
  doc.IntoElem();
  if (!doc.FindElem(section.c_str())) return true;
  doc.IntoElem();
  std::vector<SkinFontSpec> fonts;
  while (doc.FindElem(L"Font")) {
    SkinFontSpec font;
    font.nickname = Text(doc, L"nickname");
    if (font.nickname.empty()) continue;
    font.face = Text(doc, L"name").substr(0, 31);
    font.size = Int(doc, L"size");
    font.bold = doc.GetAttrib(L"bold") == L"true";
    font.underline = doc.GetAttrib(L"underline") == L"true";
    fonts.push_back(std::move(font));
  }
  if (fonts.empty()) return true;
  const auto& make = GetSkinDrawingHooks().makeFonts;
  if (!make) {
    static bool logged = false;
    if (!logged) WriteServiceLog(L"ColorConfig", L"skin fonts need the drawing side of the skin (MarketcoreSkin)", 20000);
    logged = true;
    return true;
  }
  make(*palette, fonts, doubleSize);
  return true;
}
