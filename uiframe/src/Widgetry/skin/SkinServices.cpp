#include "SkinServices.h"

namespace SkinServices {

namespace {
template <class T>
CComPtr<T> Service(CComPtr<IUnknown> CGlobalEnv::*slot) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return {};
  return CComPtr<T>(dynamic_cast<T*>((env.p->*slot).p));
}
}  // namespace

CComPtr<CTVPalette> ColorPalette() { return Service<CTVPalette>(&CGlobalEnv::m_pPalette); }
CComPtr<CARPalette> ImagePalette() { return Service<CARPalette>(&CGlobalEnv::m_pARPalette); }
CComPtr<CSysDPI> Dpi() { return Service<CSysDPI>(&CGlobalEnv::m_pSysDPI); }

COLORREF GetDuiColor(const wchar_t* key) {
  CComPtr<CARPalette> palette = ImagePalette();
  if (!palette || !key) return 0;
  return ArgbToColorref(palette->GetColor(key));
}

int Scale(int value) {
  CComPtr<CSysDPI> dpi = Dpi();
  return dpi ? dpi->Scale(value) : value;
}

}  // namespace SkinServices
