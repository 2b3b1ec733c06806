// The dark and the light skin of a skinned trade list, from the palette.
#include "PaletteImages.h"
#include "SkinServices.h"
#include "SkinTradeListCtrl.h"

namespace {

struct StyleFont {
  CFont font;
};

// The list keeps a pointer to the font it draws with: fonts made here live for the process, one per key
// and face (the palette's fonts are not handed out as GDI objects).
CFont* PaletteFont(const TVFontInfo& info) {
  static std::vector<std::pair<TVFontInfo, std::unique_ptr<StyleFont>>> made;
  for (auto& [key, f] : made)
    if (key == info) return &f->font;
  LOGFONTW lf{};
  lf.lfHeight = info.m_nHeight;
  lf.lfWeight = info.m_nWeight;
  lf.lfUnderline = info.m_bUnderline ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(lf.lfFaceName, info.m_strFace.c_str(), LF_FACESIZE - 1);
  auto f = std::make_unique<StyleFont>();
  f->font.CreateFontIndirect(&lf);
  made.emplace_back(info, std::move(f));
  return &made.back().second->font;
}

// Steps both skins share: the font, row height, header height, bitmap boxes and their size.
bool ApplyCommon(CSkinTradeListCtrlEx& list, const wchar_t* checked, const wchar_t* unchecked,
                 const wchar_t* partly) {
  CComPtr<CTVPalette> palette = SkinServices::ColorPalette();
  TVFontInfo info;
  if (!palette || !palette->GetFont(L"Trade.GridCtrl.Item", info)) return false;
  if (list.m_hWnd) {
    list.SetFont(PaletteFont(info), TRUE);
    list.SetListFont(nullptr);
  }
  list.Header().SetHeaderHeight(25);
  list.SetItemHeight(25);  // lays the header out again too
  list.SetUseBitmapCheckbox(TRUE);
  auto c = PaletteImages::GetBitmap(checked);
  auto u = PaletteImages::GetBitmap(unchecked);
  auto p = PaletteImages::GetBitmap(partly);
  list.SetCheckboxBitmap(c.get(), u.get(), p.get());
  list.SetCheckboxSize(14);
  return true;
}

}  // namespace

void SetListStyleBlackColor(CSkinTradeListCtrlEx& list) {
  if (!ApplyCommon(list, L"checkbox_Checked", L"checkbox_UnChecked", L"checkbox_Checked3S")) return;
  list.SetTextColor(RGB(125, 125, 125));
  list.SetCellColor(RGB(13, 13, 13));
  list.SetGridLineColor(RGB(35, 35, 35));
  list.SetHightlightBGColor(RGB(18, 26, 47));
  list.SetBackGroundColor(RGB(13, 13, 13));
  list.SetSkinBarColors(RGB(20, 20, 20), RGB(70, 70, 70));
  list.Header().SetTextColor(RGB(125, 125, 125));
  list.Header().SetBgColor(RGB(13, 13, 13));
  list.Header().SetGridLineColor(RGB(35, 35, 35));
  if (list.m_hWnd) list.Invalidate(FALSE);
}

void SetListStyleWhiteColor(CSkinTradeListCtrlEx& list) {
  if (!ApplyCommon(list, L"checkbox_Checked_white", L"checkbox_UnChecked_white", L"checkbox_Checked3S_white")) return;
  // the frame library's light skin is a shade off white
  const COLORREF white = list.Build() == TradeListBuild::Frame ? RGB(250, 250, 250) : RGB(255, 255, 255);
  COLORREF line = 0;
  if (CComPtr<CTVPalette> palette = SkinServices::ColorPalette()) palette->GetColor(L"Trade.BuySell.Common.LineColor", line);
  list.SetCellColor(white);
  list.SetGridLineColor(line);
  list.SetBackGroundColor(white);
  list.SetSkinBarColors(white, RGB(230, 230, 230));
  if (list.m_hWnd) list.Invalidate(FALSE);
}
