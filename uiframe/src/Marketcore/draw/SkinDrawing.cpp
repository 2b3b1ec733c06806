#include "Marketcore/SkinDrawing.h"

#include <map>
#include <memory>
#include <vector>

#include "Lumberly/Logger.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/FileHelpers.h"
#include "Palette.h"
#include "Unknown.h"

namespace GlobalConfig {

CFont* g_pFontTextBold = nullptr;
CFont* g_pFontText = nullptr;
CFont* g_pFontNumber = nullptr;
CFont* g_pFontNumberMidium = nullptr;
CFont* g_pFontNumberSmall = nullptr;
CFont* g_pFontTextOrigin = nullptr;
CFont* g_pFontNumberOrigin = nullptr;
CFont* g_pFontTextUnderline = nullptr;
CFont* g_pFontNumberUnderline = nullptr;
CFont* g_pFontGridText = nullptr;
CFont* g_pFontGridNumber = nullptr;

Gdiplus::Image* g_pImagePriceAlertIcon = nullptr;
Gdiplus::Image* g_pImagePriceAlertIconHover = nullptr;
Gdiplus::Image* g_pImagePriceAlertIconSelected = nullptr;
Gdiplus::Image* g_pImagePriceAlertedIcon = nullptr;
Gdiplus::Image* g_pImagePriceAlertedIconHover = nullptr;
Gdiplus::Image* g_pImagePriceAlertedIconSelected = nullptr;
Gdiplus::Image* g_pImageOwnChoiceFiltered = nullptr;
Gdiplus::Image* g_pImageOwnChoiceUnFiltered = nullptr;
Gdiplus::Image* g_pImageQuoterHelper = nullptr;
Gdiplus::Image* g_pImageQuoterHelperHot = nullptr;
Gdiplus::Image* g_pImageQuoterHelperPushed = nullptr;
Gdiplus::Image* g_pImageExpireContract = nullptr;
Gdiplus::Image* g_pImageExpireContractHover = nullptr;
Gdiplus::Image* g_pImageExpireOption = nullptr;
Gdiplus::Image* g_pImageExpireOptionHover = nullptr;
Gdiplus::Image* g_pImageRiskWarning = nullptr;
Gdiplus::Image* g_pImageRiskWarningHover = nullptr;
Gdiplus::Image* g_pImageDerurirMain = nullptr;
Gdiplus::Image* g_pImageDerurirSubprime = nullptr;
Gdiplus::Image* g_pImageTradeEmpty = nullptr;
Gdiplus::Image* g_pImgNothingBk = nullptr;
Gdiplus::Image* g_pImageCheckbox = nullptr;
Gdiplus::Image* g_pImageUnCheckbox = nullptr;

}  // namespace GlobalConfig

namespace SkinDrawing {

namespace {

// The palette's fonts and images. Everything made is owned here until the palette goes, so the borrowed
// pointers of GlobalConfig and of earlier callers stay valid across reloads and skin switches.
class Tables : public CUnknown {
 public:
  std::map<std::wstring, CFont*> normalFonts, scaledFonts;
  std::map<std::wstring, Gdiplus::Image*> firstCache, imageCache;
  std::vector<std::unique_ptr<CFont>> fonts;
  std::vector<std::unique_ptr<Gdiplus::Image>> images;
};

Tables& TablesOf(CARPalette& palette) {
  auto* tables = dynamic_cast<Tables*>(palette.m_spDrawing.p);
  if (!tables) {
    palette.m_spDrawing = new Tables;
    tables = static_cast<Tables*>(palette.m_spDrawing.p);
  }
  return *tables;
}

CFont* MakeFont(Tables& tables, const SkinFontSpec& font, int scale) {
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfHeight = -MulDiv(font.size, scale, 100);
  lf.lfWeight = font.bold ? FW_BOLD : 0;
  lf.lfUnderline = font.underline ? 1 : 0;
  const size_t n = std::min<size_t>(font.face.size(), LF_FACESIZE - 1);
  std::wmemcpy(lf.lfFaceName, font.face.c_str(), n);
  auto made = std::make_unique<CFont>();
  made->CreateFontIndirect(&lf);  // a font the system cannot make stays an empty object
  tables.fonts.push_back(std::move(made));
  return tables.fonts.back().get();
}

void MakeFonts(CARPalette& palette, const std::vector<SkinFontSpec>& fontList, bool doubleSize) {
  Tables& tables = TablesOf(palette);
  for (const SkinFontSpec& font : fontList) {
    tables.normalFonts[font.nickname] = MakeFont(tables, font, 100);
    if (doubleSize) tables.scaledFonts[font.nickname] = MakeFont(tables, font, palette.m_nScale);
  }
}

void RefreshFonts(CARPalette& palette) {
  using namespace GlobalConfig;
  g_pFontTextBold = GetFont(palette, L"CommonFont.ChineseCharacters.Bold", true);
  g_pFontText = GetFont(palette, L"CommonFont.ChineseCharacters", true);
  g_pFontNumber = GetFont(palette, L"CommonFont.Numbers", true);
  g_pFontNumberMidium = GetFont(palette, L"CommonFont.FiveRangeIncreVolumn", true);
  g_pFontNumberSmall = GetFont(palette, L"CommonFont.Numbers.Small", true);
  g_pFontTextOrigin = GetFont(palette, L"CommonFont.ChineseCharacters", false);
  g_pFontNumberOrigin = GetFont(palette, L"CommonFont.ChineseCharacters", false);
  g_pFontTextUnderline = GetFont(palette, L"CommonFont.ChineseCharacters.Underline", true);
  g_pFontNumberUnderline = GetFont(palette, L"CommonFont.Numbers.Underline", true);
}

void RefreshGridFonts(CARPalette& palette, int size) {
  const wchar_t* suffix = size == 2 ? L".Grid.ExtraLarge" : size == 1 ? L".Grid.Large" : L".Grid.Normal";
  GlobalConfig::g_pFontGridText = GetFont(palette, std::wstring(L"CommonFont.ChineseCharacters") + suffix, true);
  GlobalConfig::g_pFontGridNumber = GetFont(palette, std::wstring(L"CommonFont.Numbers") + suffix, true);
}

void RefreshImages(CARPalette& palette) {
  using namespace GlobalConfig;
  const std::pair<const wchar_t*, Gdiplus::Image**> images[] = {
      {L"Price.Alert.Normal", &g_pImagePriceAlertIcon},
      {L"Price.Alert.Hover", &g_pImagePriceAlertIconHover},
      {L"Price.Alert.Press", &g_pImagePriceAlertIconSelected},
      {L"Price.Alerted.Normal", &g_pImagePriceAlertedIcon},
      {L"Price.Alerted.Hover", &g_pImagePriceAlertedIconHover},
      {L"Price.Alerted.Press", &g_pImagePriceAlertedIconSelected},
      {L"OwnChoice.Filtered", &g_pImageOwnChoiceFiltered},
      {L"OwnChoice.UnFiltered", &g_pImageOwnChoiceUnFiltered},
      {L"Quote.Helper.Normal", &g_pImageQuoterHelper},
      {L"Quote.Helper.Hot", &g_pImageQuoterHelperHot},
      {L"Quote.Helper.Pushed", &g_pImageQuoterHelperPushed},
      {L"Contract.Flag.Expire", &g_pImageExpireContract},
      {L"Contract.Flag.ExpireHover", &g_pImageExpireContractHover},
      {L"Contract.Flag.ExpireOption", &g_pImageExpireOption},
      {L"Contract.Flag.ExpireOptionHover", &g_pImageExpireOptionHover},
      {L"Contract.Flag.Risk", &g_pImageRiskWarning},
      {L"Contract.Flag.RiskHover", &g_pImageRiskWarningHover},
      {L"Contract.Flag.Main", &g_pImageDerurirMain},
      {L"Contract.Flag.Sub", &g_pImageDerurirSubprime},
      {L"Common.TradeEmpty", &g_pImageTradeEmpty},
      {L"Common.EmptyPage", &g_pImgNothingBk},
      {L"Common.Check", &g_pImageCheckbox},
      {L"Common.Uncheck", &g_pImageUnCheckbox},
  };
  for (const auto& [key, variable] : images) *variable = GetPngGdiPlus(palette, key, false);
}

const bool g_installed = [] {
  Install();
  return true;
}();

}  // namespace

void Install() {
  SkinDrawingHooks& hooks = GetSkinDrawingHooks();
  hooks.makeFonts = &MakeFonts;
  hooks.hasCachedImages = [](CARPalette& palette) {
    const Tables& tables = TablesOf(palette);
    return !tables.firstCache.empty() && !tables.imageCache.empty();
  };
  hooks.dropCachedImages = [](CARPalette& palette) {
    Tables& tables = TablesOf(palette);
    tables.firstCache.clear();
    tables.imageCache.clear();
  };
  hooks.refreshFonts = &RefreshFonts;
  hooks.refreshGridFonts = &RefreshGridFonts;
  hooks.refreshImages = &RefreshImages;
}

CFont* GetFont(CARPalette& palette, const std::wstring& key, bool scaled) {
  Tables& tables = TablesOf(palette);
  const auto& table = scaled && !tables.scaledFonts.empty() ? tables.scaledFonts : tables.normalFonts;
  const auto it = table.find(key);
  return it == table.end() ? nullptr : it->second;
}

Gdiplus::Image* GetPngGdiPlus(CARPalette& palette, const std::wstring& key, bool) {
  Tables& tables = TablesOf(palette);
  const auto cached = tables.imageCache.find(key);
  if (cached != tables.imageCache.end()) return cached->second;
  const auto path = palette.m_mapImagePaths.find(key);
  if (path != palette.m_mapImagePaths.end()) {
    // Image paths are relative to the program folder the skin files come from.
    auto image = std::make_unique<Gdiplus::Image>(CombinePath(SkinProgramFolder().c_str(), path->second.c_str()).c_str());
    if (image->GetLastStatus() == Gdiplus::Ok) {
      Gdiplus::Image* raw = image.get();
      tables.images.push_back(std::move(image));
      tables.imageCache[key] = raw;
      tables.firstCache[key] = raw;
      return raw;
    }
  }
  CString text;
  text.Format(L"ARPalette::GetPngGdiPlus(%s) 失败", key.c_str());
  if (CComPtr<Lumberly::CLogger> logger = Lumberly::CLogger::GetLogger(L"ARPalette"))
    logger->WriteLogLine(text.GetString(), 20000);
  return nullptr;
}

}  // namespace SkinDrawing
