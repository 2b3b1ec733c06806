// The drawing side of the skin (library MarketcoreDraw): the skin palette's fonts and decoded images, and
// GlobalConfig's exported fonts and images refreshed from them. Loading this library installs it into
// ColorConfig's skin loading; a process that draws nothing never loads it and never links Qt for the skin.
// Thread: UI thread.
#pragma once

#include <string>

#include "gfx/afxgdi.h"
#include "gfx/gdiplus.h"

class CARPalette;

namespace GlobalConfig {

extern CFont* g_pFontTextBold;
extern CFont* g_pFontText;
extern CFont* g_pFontNumber;
extern CFont* g_pFontNumberMidium;
extern CFont* g_pFontNumberSmall;
extern CFont* g_pFontTextOrigin;
extern CFont* g_pFontNumberOrigin;
extern CFont* g_pFontTextUnderline;
extern CFont* g_pFontNumberUnderline;
extern CFont* g_pFontGridText;
extern CFont* g_pFontGridNumber;

extern Gdiplus::Image* g_pImagePriceAlertIcon;
extern Gdiplus::Image* g_pImagePriceAlertIconHover;
extern Gdiplus::Image* g_pImagePriceAlertIconSelected;
extern Gdiplus::Image* g_pImagePriceAlertedIcon;
extern Gdiplus::Image* g_pImagePriceAlertedIconHover;
extern Gdiplus::Image* g_pImagePriceAlertedIconSelected;
extern Gdiplus::Image* g_pImageOwnChoiceFiltered;
extern Gdiplus::Image* g_pImageOwnChoiceUnFiltered;
extern Gdiplus::Image* g_pImageQuoterHelper;
extern Gdiplus::Image* g_pImageQuoterHelperHot;
extern Gdiplus::Image* g_pImageQuoterHelperPushed;
extern Gdiplus::Image* g_pImageExpireContract;
extern Gdiplus::Image* g_pImageExpireContractHover;
extern Gdiplus::Image* g_pImageExpireOption;
extern Gdiplus::Image* g_pImageExpireOptionHover;
extern Gdiplus::Image* g_pImageRiskWarning;
extern Gdiplus::Image* g_pImageRiskWarningHover;
extern Gdiplus::Image* g_pImageDerurirMain;
extern Gdiplus::Image* g_pImageDerurirSubprime;
extern Gdiplus::Image* g_pImageTradeEmpty;
extern Gdiplus::Image* g_pImgNothingBk;
extern Gdiplus::Image* g_pImageCheckbox;
extern Gdiplus::Image* g_pImageUnCheckbox;

}  // namespace GlobalConfig

namespace SkinDrawing {

// Installs the drawing side into ColorConfig's skin loading; done when the library loads, and again by a
// caller that cleared the hooks.
void Install();
// The font of a key: from the scaled table when `scaled` and that table is not empty, else from the
// normal table; null when absent. Owned by the palette.
CFont* GetFont(CARPalette& palette, const std::wstring& key, bool scaled);
// The image of a key, decoded from the current image path table on first use and cached; null (logged)
// when it cannot be read. Owned by the palette, also after a skin switch drops it from the cache.
Gdiplus::Image* GetPngGdiPlus(CARPalette& palette, const std::wstring& key, bool doubleSize);

}  // namespace SkinDrawing
