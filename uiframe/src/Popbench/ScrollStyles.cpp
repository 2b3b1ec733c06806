#include "ScrollStyles.h"

#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "SysDPI.h"

namespace {

struct BarColors {
  const wchar_t *bk, *border, *thumb, *thumbHot;
};

constexpr BarColors kLight{L"0xFFFFFFFF", L"0xFFDCE3EB", L"0xFFEBECF5", L"0xFFCBCCD4"};
constexpr BarColors kLightGray{L"0xFFFAFAFA", L"0xFFDCE3EB", L"0xFFEBECF5", L"0xFFCBCCD4"};
constexpr BarColors kDarkThin{L"0xFF292929", L"0xFF292929", L"0xFF2C313A", L"0xFF535A65"};
constexpr BarColors kDarkGray{L"0xFF1F1F1F", L"0xFF292929", L"0xFF2C313A", L"0xFF535A65"};
constexpr BarColors kDark{L"0xFF191919", L"0xFF242424", L"0xFF2C313A", L"0xFF535A65"};

CString Build(bool scaled, const wchar_t* sizeName, int size, const BarColors& light, const BarColors& dark) {
  const bool white = ColorConfig::GetInstance()->GetClientSkinColor() == CLIENT_SKIN_COLOR_WHITE;
  const BarColors& c = white ? light : dark;
  int padding = 2;
  if (scaled) {
    CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
    auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
    if (dpi && dpi->m_nScalePercent > 100) {
      const int p = dpi->m_nScaleMode == 0 ? 100 : dpi->m_nScaleMode == 1 ? dpi->m_nFirstScalePercent : dpi->m_nScalePercent;
      size = MulDiv(size, p, 100);
      padding = MulDiv(2, p, 100);
    }
  }
  CString text;
  text.Format(
      L"showbutton1=&quot;false&quot; showbutton2=&quot;false&quot; %s=&quot;%d&quot; bkcolor=&quot;%s&quot; "
      L"bordersize=&quot;0,0,0,0&quot; bordercolor=&quot;%s&quot; trumbPadding=&quot;%d,%d,%d,%d&quot; "
      L"trumbColor=&quot;%s&quot; trumbHotColor=&quot;%s&quot; thumbnormalimage=&quot;&quot; "
      L"thumbhotimage=&quot;&quot; thumbpushedimage=&quot;&quot; railnormalimage=&quot;&quot; "
      L"railhotimage=&quot;&quot; railpushedimage=&quot;&quot; raildisabledimage=&quot;&quot; "
      L"bknormalimage=&quot;&quot; bkhotimage=&quot;&quot; bkpushedimage=&quot;&quot; bkdisabledimage=&quot;&quot;",
      sizeName, size, c.bk, c.border, padding, padding, padding, padding, c.thumb, c.thumbHot);
  return text;
}

}  // namespace

CString GetVScrollStyleThin(bool& scaled) { return Build(scaled, L"width", 10, kLight, kDarkThin); }
CString GetHScrollStyleGray(bool& scaled) { return Build(scaled, L"height", 12, kLightGray, kDarkGray); }
CString GetVScrollStyleGray(bool& scaled) { return Build(scaled, L"width", 12, kLightGray, kDarkGray); }
CString GetHScrollStyle(bool& scaled) { return Build(scaled, L"height", 12, kLight, kDark); }
CString GetVScrollStyle(bool& scaled) { return Build(scaled, L"width", 12, kLight, kDark); }
