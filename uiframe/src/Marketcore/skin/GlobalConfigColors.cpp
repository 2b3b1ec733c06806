#include "Marketcore/GlobalConfig.h"

#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "Palette.h"

namespace GlobalConfig {

COLORREF g_ClrFrameCaptionBar = 0;
COLORREF g_ClrFrameBk = 0;
COLORREF g_ClrCustomFrameBk = 0;
COLORREF g_ClrFrameLine = 0;
COLORREF g_ClrHomeFrameLine = 0;
COLORREF g_ClrListLine = 0;
COLORREF g_ClrFrameBottomBarBkNormal = 0;
COLORREF g_ClrFrameBottomBarBkHover = 0;
COLORREF g_ClrFrameBottomBarBkPress = 0;
COLORREF g_ClrFrameBottomBarFindBtnBoderNormal = 0;
COLORREF g_ClrFrameBottomBarFindBtnBoderHover = 0;
COLORREF g_ClrFrameBottomBarFindBtnBoderPress = 0;
COLORREF g_ClrFrameBottomBarFindBtnBk = 0;
COLORREF g_ClrFrameBottomBarFindBtnBkHover = 0;
COLORREF g_ClrFrameBottomBarFindBtnTextNormal = 0;
COLORREF g_ClrFrameBottomBarFindBtnTextHover = 0;
COLORREF g_ClrFrameBottomBarFindBtnTextPress = 0;
COLORREF g_ClrCommonText = 0;
COLORREF g_ClrNavBarTextNormal = 0;
COLORREF g_ClrNavBarTextHover = 0;
COLORREF g_ClrNavBarTextPress = 0;
COLORREF g_ClrMenuBk = 0;
COLORREF g_ClrBtnStyle1Text = 0;
COLORREF g_ClrBtnStyle1BkNormal = 0;
COLORREF g_ClrBtnStyle1BkHover = 0;
COLORREF g_ClrBtnStyle1BkPress = 0;
COLORREF g_ClrBtnStyle4Text = 0;
COLORREF g_ClrBtnStyle4BkNormal = 0;
COLORREF g_ClrBtnStyle4BkHover = 0;
COLORREF g_ClrBtnStyle4BkPress = 0;
COLORREF g_ClrMenuBtnTextNormal = 0;
COLORREF g_ClrMenuBtnTextHover = 0;
COLORREF g_ClrMenuBtnTextPress = 0;
COLORREF g_ClrMenuBtnBkNormal = 0;
COLORREF g_ClrMenuBtnBkHover = 0;
COLORREF g_ClrMenuBtnBkPress = 0;
COLORREF g_ClrTagTextNormal = 0;
COLORREF g_ClrTagTextHover = 0;
COLORREF g_ClrTagTextPress = 0;
COLORREF g_ClrMenu2BtnTextNormal = 0;
COLORREF g_ClrMenu2BtnTextHover = 0;
COLORREF g_ClrMenu2BtnTextPress = 0;
COLORREF g_ClrMenu2BtnBkNormal = 0;
COLORREF g_ClrMenu2BtnBkHover = 0;
COLORREF g_ClrMenu2BtnBkPress = 0;
COLORREF g_ClrMenu3BtnBkHover = 0;
COLORREF g_ClrMenu3BtnBkPress = 0;
COLORREF g_ClrMenu3BtnBorderHover = 0;
COLORREF g_ClrMenu3BtnBorderPress = 0;
COLORREF g_ClrMenuBtnUnderline = 0;
COLORREF g_ClrGridHeaderTextNormal = 0;
COLORREF g_ClrGridHeaderTextHover = 0;
COLORREF g_ClrGridHeaderTextPress = 0;
COLORREF g_ClrGridHeaderBkNormal = 0;
COLORREF g_ClrGridHeaderBkHover = 0;
COLORREF g_ClrGridHeaderBkPress = 0;
COLORREF g_ClrGridHeaderBorderNormal = 0;
COLORREF g_ClrGridHeaderBorderHover = 0;
COLORREF g_ClrGridHeaderBorderPress = 0;
COLORREF g_ClrGridHeaderSortArrow = 0;
COLORREF g_ClrGridTitleBkNormal = 0;
COLORREF g_ClrGridTitleBkHot = 0;
COLORREF g_ClrGridTitleBkPushed = 0;
COLORREF g_ClrGridTitleTextPusehd = 0;
COLORREF g_ClrGridHeaderCancelSortText = 0;
COLORREF g_ClrGridTradeText = 0;
COLORREF g_ClrGridItemTextNormal = 0;
COLORREF g_ClrGridItemTextHover = 0;
COLORREF g_ClrGridItemTextPress = 0;
COLORREF g_ClrGridItemBkNormal = 0;
COLORREF g_ClrGridItemBkHover = 0;
COLORREF g_ClrGridItemBkPress = 0;
COLORREF g_ClrGridItemBorderNormal = 0;
COLORREF g_ClrGridItemBorderHover = 0;
COLORREF g_ClrGridItemBorderPress = 0;
COLORREF g_ClrGridSelectedLineBorder = 0;
COLORREF g_ClrGridSelectedLineBk = 0;
COLORREF g_ClrGridHoverLineBorder = 0;
COLORREF g_ClrGridHoverLineBk = 0;
COLORREF g_ClrGridSelectedLineBk_Trade = 0;
COLORREF g_ClrGridHoverLineBk_Trade = 0;
COLORREF g_ClrGridChoiceUpMost = 0;
COLORREF g_ClrGridChoiceStock = 0;
COLORREF g_ClrGridZTBk = 0;
COLORREF g_ClrGridZTBorder = 0;
COLORREF g_ClrGridDTBk = 0;
COLORREF g_ClrGridDTBorder = 0;
COLORREF g_ClrGridZTText = 0;
COLORREF g_ClrGridDTText = 0;
COLORREF g_ClrGridSortInsertLine = 0;
COLORREF g_ClrGridSortInsertLineSimTrade = 0;
COLORREF g_ClrQuoteTextRed = 0;
COLORREF g_ClrQuoteTextGreen = 0;
COLORREF g_ClrQuoteTextBlue = 0;
COLORREF g_ClrQuoteRedPress = 0;
COLORREF g_ClrQuoteGreenPress = 0;
COLORREF g_ClrQuoteBluePress = 0;
COLORREF g_ClrQuoteHighlightTextRed = 0;
COLORREF g_ClrQuoteHighlightTextGreen = 0;
COLORREF g_ClrQuoteHighlightBkRed = 0;
COLORREF g_ClrQuoteHighlightBkGreen = 0;
COLORREF g_ClrQuoteHighlightBorderRed = 0;
COLORREF g_ClrQuoteHighlightBorderGreen = 0;
COLORREF g_ClrQuoteHighlightBkOrange = 0;
COLORREF g_ClrQuoteTextGrey = 0;
COLORREF g_ClrPankouDataValueText = 0;
COLORREF g_ClrFiveRangeVolumnBarText = 0;
COLORREF g_ClrZinxunTextNormal = 0;
COLORREF g_ClrZinxunTextHover = 0;
COLORREF g_ClrZinxunTextPress = 0;
COLORREF g_ClrZinxunUpMostTextNormal = 0;
COLORREF g_ClrZinxunUpMostTextHover = 0;
COLORREF g_ClrZinxunUpMostTextPress = 0;
COLORREF g_ClrDownLoadAppTextNormal = 0;
COLORREF g_ClrDownLoadAppTextHover = 0;
COLORREF g_ClrDownLoadAppTextPress = 0;
COLORREF g_ClrTradeGridCancelOrderText = 0;
COLORREF g_ClrTradeGridBorderNormal = 0;
COLORREF g_ClrTradeGridBorderHover = 0;
COLORREF g_ClrTradeGridBorderPress = 0;
COLORREF g_ClrTradeGridBkNormal = 0;
COLORREF g_ClrTradeGridBkHover = 0;
COLORREF g_ClrTradeGridBkPress = 0;
COLORREF g_ClrSimTradeGridBorderNormal = 0;
COLORREF g_ClrSimTradeGridBorderHover = 0;
COLORREF g_ClrSimTradeGridBorderPress = 0;
COLORREF g_ClrSimTradeGridBkNormal = 0;
COLORREF g_ClrSimTradeGridBkHover = 0;
COLORREF g_ClrSimTradeGridBkPress = 0;
COLORREF g_ClrPopupTitleText = 0;
COLORREF g_ClrPopupSplitLine = 0;
COLORREF g_ClrPopupBackground = 0;
COLORREF g_ClrPopupTitleBk = 0;
COLORREF g_ClrCommonDialogBorder = 0;
COLORREF g_ClrCommonSimTradeDialogBorder = 0;
COLORREF g_ClrBlackSpecialTextGray = 0;
COLORREF g_ClrSplitSymbol = 0;
COLORREF g_ClrAssistMlineMiddleLine = 0;
COLORREF g_ClrAssistPercentBgZero = 0;
COLORREF g_ClrAssistGradientLineRed = 0;
COLORREF g_ClrAssistGradientLineGreen = 0;
COLORREF g_ClrCustomWidgetBorder = 0;
COLORREF g_ClrCustomWidgetBorderFocus = 0;
COLORREF g_ClrCustomWidgetBk = 0;

namespace {

enum Mode { kPlain, kBlended, kRaw, kPopup };

struct Source {
  const wchar_t* key;
  COLORREF* variable;
  Mode mode;
};

// In refresh order: FrameBk comes before the two colours blended over it.
const Source kSources[] = {
    {L"FrameCaptionBar", &g_ClrFrameCaptionBar, kPlain},
    {L"FrameBk", &g_ClrFrameBk, kPlain},
    {L"CustomFrameBk", &g_ClrCustomFrameBk, kPlain},
    {L"FrameLine", &g_ClrFrameLine, kPlain},
    {L"HomeFrameLine", &g_ClrHomeFrameLine, kPlain},
    {L"ListLine", &g_ClrListLine, kPlain},
    {L"FrameBottomBarBk.Normal", &g_ClrFrameBottomBarBkNormal, kPlain},
    {L"FrameBottomBarBk.Hover", &g_ClrFrameBottomBarBkHover, kPlain},
    {L"FrameBottomBarBk.Press", &g_ClrFrameBottomBarBkPress, kPlain},
    {L"FrameBottomBar.FindBtn.Border.Normal", &g_ClrFrameBottomBarFindBtnBoderNormal, kPlain},
    {L"FrameBottomBar.FindBtn.Border.Hover", &g_ClrFrameBottomBarFindBtnBoderHover, kPlain},
    {L"FrameBottomBar.FindBtn.Border.Press", &g_ClrFrameBottomBarFindBtnBoderPress, kPlain},
    {L"FrameBottomBar.FindBtn.Bk", &g_ClrFrameBottomBarFindBtnBk, kPlain},
    {L"FrameBottomBar.FindBtn.Bk.Hover", &g_ClrFrameBottomBarFindBtnBkHover, kPlain},
    {L"FrameBottomBar.FindBtn.Text.Normal", &g_ClrFrameBottomBarFindBtnTextNormal, kPlain},
    {L"FrameBottomBar.FindBtn.Text.Hover", &g_ClrFrameBottomBarFindBtnTextHover, kPlain},
    {L"FrameBottomBar.FindBtn.Text.Press", &g_ClrFrameBottomBarFindBtnTextPress, kPlain},
    {L"CommonText", &g_ClrCommonText, kPlain},
    {L"NavBarText.Normal", &g_ClrNavBarTextNormal, kPlain},
    {L"NavBarText.Hover", &g_ClrNavBarTextHover, kPlain},
    {L"NavBarText.Press", &g_ClrNavBarTextPress, kPlain},
    {L"Menu.Bk", &g_ClrMenuBk, kPlain},
    {L"BtnStyle1.Text", &g_ClrBtnStyle1Text, kPlain},
    {L"BtnStyle1.BkNormal", &g_ClrBtnStyle1BkNormal, kPlain},
    {L"BtnStyle1.BkHot", &g_ClrBtnStyle1BkHover, kPlain},
    {L"BtnStyle1.BkPushed", &g_ClrBtnStyle1BkPress, kPlain},
    {L"BtnStyle4.Text", &g_ClrBtnStyle4Text, kPlain},
    {L"BtnStyle4.BkNormal", &g_ClrBtnStyle4BkNormal, kPlain},
    {L"BtnStyle4.BkHot", &g_ClrBtnStyle4BkHover, kPlain},
    {L"BtnStyle4.BkPushed", &g_ClrBtnStyle4BkPress, kPlain},
    {L"MenuBtnText.Normal", &g_ClrMenuBtnTextNormal, kPlain},
    {L"MenuBtnText.Hover", &g_ClrMenuBtnTextHover, kPlain},
    {L"MenuBtnText.Press", &g_ClrMenuBtnTextPress, kPlain},
    {L"MenuBtnBk.Normal", &g_ClrMenuBtnBkNormal, kPlain},
    {L"MenuBtnBk.Hover", &g_ClrMenuBtnBkHover, kBlended},
    {L"MenuBtnBk.Press", &g_ClrMenuBtnBkPress, kPlain},
    {L"TagBtnText.Normal", &g_ClrTagTextNormal, kPlain},
    {L"TagBtnText.Hover", &g_ClrTagTextHover, kPlain},
    {L"TagBtnText.Press", &g_ClrTagTextPress, kPlain},
    {L"Menu2BtnText.Normal", &g_ClrMenu2BtnTextNormal, kPlain},
    {L"Menu2BtnText.Hover", &g_ClrMenu2BtnTextHover, kPlain},
    {L"Menu2BtnText.Press", &g_ClrMenu2BtnTextPress, kPlain},
    {L"Menu2BtnBk.Normal", &g_ClrMenu2BtnBkNormal, kPlain},
    {L"Menu2BtnBk.Hover", &g_ClrMenu2BtnBkHover, kBlended},
    {L"Menu2BtnBk.Press", &g_ClrMenu2BtnBkPress, kPlain},
    {L"Menu3BtnBk.Hover", &g_ClrMenu3BtnBkHover, kPlain},
    {L"Menu3BtnBk.Press", &g_ClrMenu3BtnBkPress, kPlain},
    {L"Menu3BtnBorder.Hover", &g_ClrMenu3BtnBorderHover, kPlain},
    {L"Menu3BtnBorder.Press", &g_ClrMenu3BtnBorderPress, kPlain},
    {L"MenuBtn.Underline", &g_ClrMenuBtnUnderline, kPlain},
    {L"GridHeaderText.Normal", &g_ClrGridHeaderTextNormal, kPlain},
    {L"GridHeaderText.Hover", &g_ClrGridHeaderTextHover, kPlain},
    {L"GridHeaderText.Press", &g_ClrGridHeaderTextPress, kPlain},
    {L"GridHeaderBk.Normal", &g_ClrGridHeaderBkNormal, kPlain},
    {L"GridHeaderBk.Hover", &g_ClrGridHeaderBkHover, kPlain},
    {L"GridHeaderBk.Press", &g_ClrGridHeaderBkPress, kPlain},
    {L"GridHeaderBorder.Normal", &g_ClrGridHeaderBorderNormal, kPlain},
    {L"GridHeaderBorder.Hover", &g_ClrGridHeaderBorderHover, kPlain},
    {L"GridHeaderBorder.Press", &g_ClrGridHeaderBorderPress, kPlain},
    {L"GridHeaderSortArrow", &g_ClrGridHeaderSortArrow, kPlain},
    {L"ListTitleNormal", &g_ClrGridTitleBkNormal, kPlain},
    {L"ListTitleHot", &g_ClrGridTitleBkHot, kPlain},
    {L"ListTitlePushed", &g_ClrGridTitleBkPushed, kPlain},
    {L"Nav.Label.Lv1.Text.Press", &g_ClrGridTitleTextPusehd, kPlain},
    {L"GridHeaderCancelSortText", &g_ClrGridHeaderCancelSortText, kPlain},
    {L"GridItemTradeText", &g_ClrGridTradeText, kPlain},
    {L"GridItemText.Normal", &g_ClrGridItemTextNormal, kPlain},
    {L"GridItemText.Hover", &g_ClrGridItemTextHover, kPlain},
    {L"GridItemText.Press", &g_ClrGridItemTextPress, kPlain},
    {L"GridItemBk.Normal", &g_ClrGridItemBkNormal, kPlain},
    {L"GridItemBk.Hover", &g_ClrGridItemBkHover, kPlain},
    {L"GridItemBk.Press", &g_ClrGridItemBkPress, kPlain},
    {L"GridItemBorder.Normal", &g_ClrGridItemBorderNormal, kPlain},
    {L"GridItemBorder.Hover", &g_ClrGridItemBorderHover, kPlain},
    {L"GridItemBorder.Press", &g_ClrGridItemBorderPress, kPlain},
    {L"GridSelectedLineBorder", &g_ClrGridSelectedLineBorder, kPlain},
    {L"GridSelectedLineBk", &g_ClrGridSelectedLineBk, kPlain},
    {L"GridHoverLineBorder", &g_ClrGridHoverLineBorder, kPlain},
    {L"GridHoverLineBk", &g_ClrGridHoverLineBk, kPlain},
    {L"GridSelectedLineBk_Trade", &g_ClrGridSelectedLineBk_Trade, kPlain},
    {L"GridHoverLineBk_Trade", &g_ClrGridHoverLineBk_Trade, kPlain},
    {L"GridChoiceUpMost", &g_ClrGridChoiceUpMost, kPlain},
    {L"Grid.Choice.Stock.Text", &g_ClrGridChoiceStock, kPlain},
    {L"GridZTBk", &g_ClrGridZTBk, kPlain},
    {L"GridZTBk", &g_ClrGridZTBorder, kPlain},
    {L"GridDTBk", &g_ClrGridDTBk, kPlain},
    {L"GridDTBk", &g_ClrGridDTBorder, kPlain},
    {L"GridZTText", &g_ClrGridZTText, kPlain},
    {L"GridDTText", &g_ClrGridDTText, kPlain},
    {L"Grid.Sort.InsertLine", &g_ClrGridSortInsertLine, kPlain},
    {L"Grid.Sort.InsertLine.SimTrade", &g_ClrGridSortInsertLineSimTrade, kPlain},
    {L"Quote.Red", &g_ClrQuoteTextRed, kPlain},
    {L"Quote.Green", &g_ClrQuoteTextGreen, kPlain},
    {L"Quote.Blue", &g_ClrQuoteTextBlue, kPlain},
    {L"Quote.Red.Press", &g_ClrQuoteRedPress, kPlain},
    {L"Quote.Green.Press", &g_ClrQuoteGreenPress, kPlain},
    {L"Quote.Blue.Press", &g_ClrQuoteBluePress, kPlain},
    {L"Grid.Up.Text.Hightlight.Red", &g_ClrQuoteHighlightTextRed, kPlain},
    {L"Grid.Dn.Text.Hightlight.Green", &g_ClrQuoteHighlightTextGreen, kPlain},
    {L"Grid.Up.Bk.Hightlight.Red", &g_ClrQuoteHighlightBkRed, kPlain},
    {L"Grid.Up.Bk.Hightlight.Green", &g_ClrQuoteHighlightBkGreen, kPlain},
    {L"Grid.Up.Border.Hightlight.Red", &g_ClrQuoteHighlightBorderRed, kPlain},
    {L"Grid.Up.Border.Hightlight.Green", &g_ClrQuoteHighlightBorderGreen, kPlain},
    {L"Grid.Up.Bk.Orange", &g_ClrQuoteHighlightBkOrange, kPlain},
    {L"Quote.Grey", &g_ClrQuoteTextGrey, kPlain},
    {L"Pankou.Data.Value.Text", &g_ClrPankouDataValueText, kPlain},
    {L"FiveRange.VolumnBar.Text", &g_ClrFiveRangeVolumnBarText, kPlain},
    {L"Zixun.Text.Normal", &g_ClrZinxunTextNormal, kPlain},
    {L"Zixun.Text.Hover", &g_ClrZinxunTextHover, kPlain},
    {L"Zixun.Text.Press", &g_ClrZinxunTextPress, kPlain},
    {L"Zixun.Text.UpMost.Normal", &g_ClrZinxunUpMostTextNormal, kPlain},
    {L"Zixun.Text.UpMost.Hover", &g_ClrZinxunUpMostTextHover, kPlain},
    {L"Zixun.Text.UpMost.Press", &g_ClrZinxunUpMostTextPress, kPlain},
    {L"Download.APP.Text.Normal", &g_ClrDownLoadAppTextNormal, kPlain},
    {L"Download.APP.Text.Hover", &g_ClrDownLoadAppTextHover, kPlain},
    {L"Download.APP.Text.Press", &g_ClrDownLoadAppTextPress, kPlain},
    {L"Trade.Grid.CancelOrder.Text", &g_ClrTradeGridCancelOrderText, kPlain},
    {L"Trade.Grid.Btn.Border.Normal", &g_ClrTradeGridBorderNormal, kPlain},
    {L"Trade.Grid.Btn.Border.Hover", &g_ClrTradeGridBorderHover, kPlain},
    {L"Trade.Grid.Btn.Border.Press", &g_ClrTradeGridBorderPress, kPlain},
    {L"Trade.Grid.Btn.Bk.Normal", &g_ClrTradeGridBkNormal, kPlain},
    {L"Trade.Grid.Btn.Bk.Hover", &g_ClrTradeGridBkHover, kPlain},
    {L"Trade.Grid.Btn.Bk.Press", &g_ClrTradeGridBkPress, kPlain},
    {L"SimTrade.Trade.Grid.Btn.Border.Normal", &g_ClrSimTradeGridBorderNormal, kPlain},
    {L"SimTrade.Trade.Grid.Btn.Border.Hover", &g_ClrSimTradeGridBorderHover, kPlain},
    {L"SimTrade.Trade.Grid.Btn.Border.Press", &g_ClrSimTradeGridBorderPress, kPlain},
    {L"SimTrade.Trade.Grid.Btn.Bk.Normal", &g_ClrSimTradeGridBkNormal, kPlain},
    {L"SimTrade.Trade.Grid.Btn.Bk.Hover", &g_ClrSimTradeGridBkHover, kPlain},
    {L"SimTrade.Trade.Grid.Btn.Bk.Press", &g_ClrSimTradeGridBkPress, kPlain},
    {L"Popup.TitleText", &g_ClrPopupTitleText, kPopup},
    {L"Popup.SplitLine", &g_ClrPopupSplitLine, kPopup},
    {L"Popup.Background", &g_ClrPopupBackground, kPopup},
    {L"Popup.TitleBk", &g_ClrPopupTitleBk, kPopup},
    {L"Common.Dialog.Border", &g_ClrCommonDialogBorder, kPlain},
    {L"Common.SimTrade.Dialog.Border", &g_ClrCommonSimTradeDialogBorder, kPlain},
    {L"Black.Special.Text.Gray", &g_ClrBlackSpecialTextGray, kRaw},
    {L"Common.Split.Symbol", &g_ClrSplitSymbol, kPlain},
    {L"Assist.Mline.MiddleLine", &g_ClrAssistMlineMiddleLine, kPlain},
    {L"Assist.Percent.Bg.Zero", &g_ClrAssistPercentBgZero, kPlain},
    {L"Assist.Gradient.Line.Red", &g_ClrAssistGradientLineRed, kPlain},
    {L"Assist.Gradient.Line.Green", &g_ClrAssistGradientLineGreen, kPlain},
    {L"Custom.Widget.Border", &g_ClrCustomWidgetBorder, kPlain},
    {L"Custom.Widget.Border.Focus", &g_ClrCustomWidgetBorderFocus, kPlain},
    {L"Custom.Widget.Bk", &g_ClrCustomWidgetBk, kPlain},};

// The simulated-trading client's own light grays, put over the palette's values.
const std::pair<COLORREF*, COLORREF> kSimTradeColors[] = {
    {&g_ClrFrameCaptionBar, 0xDBDBDB},  {&g_ClrMenu2BtnBkHover, 0xE7E7E7},   {&g_ClrMenu2BtnBkPress, 0xDBDBDB},
    {&g_ClrGridHeaderBkHover, 0xE7E7E7}, {&g_ClrGridHeaderBkPress, 0xDBDBDB}, {&g_ClrGridTitleBkNormal, 0xF4F4F4},
    {&g_ClrGridTitleBkHot, 0xE7E7E7},    {&g_ClrGridTitleBkPushed, 0xDBDBDB}, {&g_ClrGridItemBkHover, 0xE3E3E3},
    {&g_ClrGridItemBkPress, 0xDBDBDB},   {&g_ClrGridSelectedLineBk, 0xF0F0F0}, {&g_ClrGridHoverLineBk, 0xF4F4F4},
    {&g_ClrGridSelectedLineBk_Trade, 0xE9E9E9}, {&g_ClrGridHoverLineBk_Trade, 0xF2F2F2},
};

COLORREF ToColorRef(DWORD argb) { return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF); }

const wchar_t* PopupSuffix(int skin) {
  switch (skin) {
    case CLIENT_SKIN_COLOR_BLACK: return L".Black";
    case CLIENT_SKIN_COLOR_GRAY: return L".Gray";
    default: return L".White";
  }
}

template <class F>
void WithSkinPalette(F&& f) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return;
  CComPtr<IUnknown> holder = env->m_pARPalette;
  if (auto* palette = dynamic_cast<CARPalette*>(holder.p)) f(*palette);
}

}  // namespace

void ChangeGlobalColor(const CLIENT_SKIN_COLOR& skin) {
  WithSkinPalette([&](CARPalette& palette) {
    const bool simTrade = IsSimTradeClient();
    for (const Source& source : kSources) {
      switch (source.mode) {
        case kPlain: *source.variable = ToColorRef(palette.GetColor(source.key)); break;
        case kBlended: *source.variable = palette.GetBlendedColor(source.key, g_ClrFrameBk); break;
        case kRaw: *source.variable = palette.GetColor(source.key); break;
        case kPopup:
          *source.variable = ToColorRef(palette.GetColor(std::wstring(source.key) + PopupSuffix(skin)));
          break;
      }
    }
    if (simTrade)
      for (const auto& [variable, value] : kSimTradeColors) *variable = value;
    if (const auto& refresh = GetSkinDrawingHooks().refreshImages) refresh(palette);
  });
}

void ChangeGlobalFont(const CLIENT_FONT&) {
  WithSkinPalette([](CARPalette& palette) {
    if (const auto& refresh = GetSkinDrawingHooks().refreshFonts) refresh(palette);
  });
}

void ChangeGlobalFontGrid(const GRID_FONT_SIZE& size) {
  WithSkinPalette([&](CARPalette& palette) {
    if (const auto& refresh = GetSkinDrawingHooks().refreshGridFonts) refresh(palette, size);
  });
}

uint32_t RGB2ARGB(COLORREF color, uint32_t alpha) {
  return ((alpha & 0xFF) << 24) | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

}  // namespace GlobalConfig
