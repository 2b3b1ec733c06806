#include "Marketcore/ColorConfig.h"

#include "GlobalContext.h"
#include "GlobalEnv.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/ServiceHooks.h"
#include "Palette.h"
#include "SysDPI.h"
#include "markup/Markup.h"

ColorConfig* ColorConfig::m_spInstance = nullptr;
bool ColorConfig::m_bAlwaysWhite = false;

namespace {

struct SkinNames {
  const wchar_t* styleText;
  const wchar_t* paletteFile;
  const char* shortText;
};

const SkinNames* NamesOf(int skin) {
  static const SkinNames kNames[] = {
      {L"Gray_Color", L"config/palette_gray.xml", "g"},
      {L"White_Color", L"config/palette_white.xml", "w"},
      {L"Black_Color", L"config/palette.xml", "b"},
  };
  return skin >= 1 && skin <= 3 ? &kNames[skin - 1] : nullptr;
}

constexpr int kDefaultSkin = CLIENT_SKIN_COLOR_BLACK;

// The three environment services a skin needs, held for the duration of a call.
struct SkinServices {
  CComPtr<IUnknown> arHolder, tvHolder, dpiHolder;
  CARPalette* skin = nullptr;
  CTVPalette* frame = nullptr;
  const CSysDPI* dpi = nullptr;

  SkinServices() {
    CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
    if (!env) return;
    arHolder = env->m_pARPalette;
    tvHolder = env->m_pPalette;
    dpiHolder = env->m_pSysDPI;
    skin = dynamic_cast<CARPalette*>(arHolder.p);
    frame = dynamic_cast<CTVPalette*>(tvHolder.p);
    dpi = dynamic_cast<const CSysDPI*>(dpiHolder.p);
  }
  bool DoubleSize() const { return dpi && dpi->m_nScalePercent > 100; }
};

void LogOnce(bool& logged, const wchar_t* text) {
  if (logged) return;
  logged = true;
  WriteServiceLog(L"ColorConfig", text, 20000);
}

// Finds style_root and enters it, then the first style named "default".
bool FindDefaultStyle(CMarkup& doc) {
  if (!doc.FindElem(L"style_root") || !doc.IntoElem()) return false;
  while (doc.FindElem(L"style"))
    if (doc.GetAttrib(L"name") == L"default") return true;
  return false;
}

GRID_FONT_SIZE GridSizeOf(const CString& text) {
  if (text == L"large") return GRID_FONT_SIZE_LARGE;
  if (text == L"extralarge") return GRID_FONT_SIZE_EXTRALARGE;
  return GRID_FONT_SIZE_NORMAL;
}

}  // namespace

bool IsSimTradeClient() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return false;
  CComPtr<IUnknown> value = env->AccessContext(CONTEXT_CLIENT_TYPE, CONTEXT_CLIENT_TYPE, nullptr, 0, nullptr);
  const auto* type = dynamic_cast<CPackager<ContextClientType>*>(value.p);
  return type && type->m_data.m_nClientType == 2;
}

std::wstring SkinProgramFolder() { return CGlobalEnv::GetProgramFolder(); }

std::wstring SkinConfigFolder() {
  ConfigCopyHelper* holder = ConfigCopyHelper::GetInstance();
  return holder->isMoved() ? holder->GetModuleDir(false) : SkinProgramFolder();
}

ColorConfig* ColorConfig::GetInstance() {
  if (!m_spInstance) {
    m_spInstance = new ColorConfig;
    // Applied after the pointer is set: the refresh asks ColorConfig for the current skin.
    m_spInstance->SetClientSkinColor(m_spInstance->m_clientSkinColor);
  }
  return m_spInstance;
}

void ColorConfig::ReleaseInstance() {
  delete m_spInstance;
  m_spInstance = nullptr;
}

ColorConfig::ColorConfig()
    : m_strConfigDir(SkinConfigFolder()),
      m_strDefaultPath(CombinePath(SkinProgramFolder().c_str(), L".\\config\\appstyles.xml")),
      m_strUserPath(CombinePath(m_strConfigDir.c_str(), L".\\config\\user\\appstyles.xml")) {
  InitClientSkinColor();
}

std::string ColorConfig::GetClientSkinColorString() const {
  const SkinNames* names = NamesOf(m_clientSkinColor);
  return names ? names->shortText : "";
}

bool ColorConfig::InitClientSkinColor() {
  m_clientSkinColor = IsSimTradeClient() ? CLIENT_SKIN_COLOR_WHITE : CLIENT_SKIN_COLOR_BLACK;
  CMarkup doc;
  if (!doc.Load(m_strUserPath.c_str())) {
    // First start: the user copy begins as the shipped one.
    CreateDirectoryW(CombinePath(m_strConfigDir.c_str(), L".\\config\\user").c_str(), nullptr);
    CopyFileW(m_strDefaultPath.c_str(), m_strUserPath.c_str(), FALSE);
    if (!doc.Load(m_strUserPath.c_str()) && !doc.Load(m_strDefaultPath.c_str())) return false;
  }
  if (!doc.FindElem(L"style_root") || !doc.IntoElem()) return false;
  std::wstring fontSection = L"Yahei";
  bool found = false;
  while (!found && doc.FindElem(L"style")) found = doc.GetAttrib(L"name") == L"default";
  if (found) {
    if (!IsSimTradeClient()) {
      const CString skin = doc.GetAttrib(L"client_skin_color_new");
      if (skin == L"White_Color") m_clientSkinColor = CLIENT_SKIN_COLOR_WHITE;
      else if (skin == L"Black_Color") m_clientSkinColor = CLIENT_SKIN_COLOR_BLACK;
      else if (skin == L"Gray_Color") m_clientSkinColor = CLIENT_SKIN_COLOR_GRAY;
      else {
        const CString older = doc.GetAttrib(L"client_skin_color");
        m_clientSkinColor = older == L"White_Color"  ? CLIENT_SKIN_COLOR_WHITE
                            : older == L"Gray_Color" ? CLIENT_SKIN_COLOR_GRAY
                                                     : CLIENT_SKIN_COLOR_BLACK;
      }
    }
    CString font = doc.GetAttrib(L"client_skin_font");
    if (font.IsEmpty()) font = L"Yahei";
    m_clientFont = font == L"Song" ? CLIENT_FONT_SONG : CLIENT_FONT_YAHEI;
    fontSection = font.GetString();
    m_gridFontSize = GridSizeOf(doc.GetAttrib(L"grid_font"));
  }
  SkinServices services;
  if (services.skin) {
    services.skin->m_nScale = services.dpi ? services.dpi->GetScalePercent() : 100;
    services.skin->m_bHighDpi = services.skin->m_nScale > 100;
    LoadSkinFonts(services.skin, fontSection, services.DoubleSize(), SkinProgramFolder());
  }
  GlobalConfig::ChangeGlobalFont(m_clientFont);
  GlobalConfig::ChangeGlobalFontGrid(m_gridFontSize);
  return true;
}

bool ColorConfig::SetClientSkinColor(const CLIENT_SKIN_COLOR& color) { return ApplySkin(color, true); }

bool ColorConfig::SetClientSkinColorNotSave(const CLIENT_SKIN_COLOR& color) { return ApplySkin(color, false); }

bool ColorConfig::ApplySkin(CLIENT_SKIN_COLOR color, bool save) {
  const SkinNames* names = NamesOf(color);
  if (!names) return false;
  SkinServices services;
  if (!services.skin || !services.frame) return false;
  m_clientSkinColor = color;
  const std::wstring program = SkinProgramFolder();

  if (!LoadSkinColors(services.skin, color, program) && services.skin->m_mapColors.empty()) {
    // Nothing applied yet: the shipped default skin rather than no colours at all.
    static bool logged = false;
    LogOnce(logged, L"skin colour file missing or malformed; the default skin's colours are used");
    LoadSkinColors(services.skin, kDefaultSkin, program);
  }
  LoadSkinImages(services.skin, color, services.DoubleSize(), program);
  GlobalConfig::ChangeGlobalColor(m_clientSkinColor);

  bool stored = false;
  CMarkup doc;
  if (doc.Load(m_strUserPath.c_str()) && FindDefaultStyle(doc) && doc.SetAttrib(L"path_palette", names->paletteFile) &&
      doc.SetAttrib(L"client_skin_color_new", names->styleText))
    stored = !save || IsSimTradeClient() || doc.Save(m_strUserPath.c_str());
  if (!stored) return false;

  if (ReloadPaletteFile(services.frame, CombinePath(program.c_str(), names->paletteFile).c_str())) return true;
  // The frame keeps the shipped default palette rather than empty tables.
  static bool logged = false;
  LogOnce(logged, L"palette file missing or malformed; the default palette is used");
  LoadPaletteFile(services.frame, CombinePath(program.c_str(), NamesOf(kDefaultSkin)->paletteFile).c_str());
  return false;
}

bool ColorConfig::SetClientSkinFont(const CLIENT_FONT& font) {
  if (font != CLIENT_FONT_SONG && font != CLIENT_FONT_YAHEI) return false;
  CMarkup doc;
  if (!doc.Load(m_strUserPath.c_str()) || !FindDefaultStyle(doc)) return false;
  if (!doc.SetAttrib(L"client_skin_font", font == CLIENT_FONT_SONG ? L"Song" : L"Yahei")) return false;
  return IsSimTradeClient() || doc.Save(m_strUserPath.c_str());
}

bool ColorConfig::SetGridFontSize(const GRID_FONT_SIZE& size) {
  static const wchar_t* const kTexts[] = {L"normal", L"large", L"extralarge"};
  if (size < 0 || size > 2) return false;
  m_gridFontSize = size;
  CMarkup doc;
  if (!doc.Load(m_strUserPath.c_str()) || !FindDefaultStyle(doc)) return false;
  if (!doc.SetAttrib(L"grid_font", kTexts[size])) return false;
  return IsSimTradeClient() || doc.Save(m_strUserPath.c_str());
}

bool ColorConfig::SetDpiSetting(bool use, int percent) {
  CMarkup doc;
  if (!doc.Load(m_strUserPath.c_str()) || !FindDefaultStyle(doc)) return false;
  if (!doc.SetAttrib(L"client_dpi_use", use ? L"true" : L"false") ||
      !doc.SetAttrib(L"client_dpi_scale", std::to_wstring(percent).c_str()))
    return false;
  return IsSimTradeClient() || doc.Save(m_strUserPath.c_str());
}

CLIENT_FONT ColorConfig::GetClinetSkinRealFont() const {
  CMarkup doc;
  if (!doc.Load(m_strUserPath.c_str()) || !doc.FindElem(L"style_root") || !doc.IntoElem()) return CLIENT_FONT_YAHEI;
  while (doc.FindElem(L"style")) {
    if (doc.GetAttrib(L"name") != L"default") continue;
    const CString font = doc.GetAttrib(L"client_skin_font");
    if (font == L"Song") return CLIENT_FONT_SONG;
    if (font == L"Yahei") return CLIENT_FONT_YAHEI;
  }
  return CLIENT_FONT_YAHEI;
}

bool ColorConfig::GetDpiSetting(bool& use, int& percent) const {
  CMarkup doc;
  if (!doc.Load(m_strUserPath.c_str()) || !FindDefaultStyle(doc)) return false;
  use = doc.GetAttrib(L"client_dpi_use") != L"false";
  percent = static_cast<int>(std::wcstol(doc.GetAttrib(L"client_dpi_scale"), nullptr, 10));
  return true;
}

GRID_FONT_SIZE ColorConfig::GetGridFontSizeFromFile() const {
  CMarkup doc;
  if (!doc.Load(m_strUserPath.c_str())) {
    CreateDirectoryW(CombinePath(m_strConfigDir.c_str(), L".\\config\\user").c_str(), nullptr);
    CopyFileW(m_strDefaultPath.c_str(), m_strUserPath.c_str(), FALSE);
    if (!doc.Load(m_strUserPath.c_str())) return GRID_FONT_SIZE_NORMAL;
  }
  if (!FindDefaultStyle(doc)) return GRID_FONT_SIZE_NORMAL;
  return GridSizeOf(doc.GetAttrib(L"grid_font"));
}
