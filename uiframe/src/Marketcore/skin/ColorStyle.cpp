#include "Marketcore/ColorStyle.h"

#include <array>

#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "SysDPI.h"

CSysDPI* g_pDPI = nullptr;

namespace {

using Table = std::array<uint32_t, emColorCount>;

// Filled at load; the gray skin uses the black skin's values.
const Table kBlack = {0xFF000000, 0x66898D96, 0xCC898D96, 0xFF292D37, 0xFF2C313A, 0xFF565965, 0xFF898D96,
                      0xFFFF8740, 0xFFFFFFFF, 0xFFFD6B3A, 0xFFCC5B37, 0xFFFF8740, 0x2EFD6B3A, 0x2ECC5B37,
                      0x2EFD6B3A, 0xFF3AA5FD, 0xFF006ECB, 0xFF66BAFF, 0x2E3AA5FD, 0x2E006ECB, 0x2E66BAFF};
const Table kGray = kBlack;
const Table kWhite = {0xFFC9CDDD, 0x99FFFFFF, 0xFFFFFFFF, 0xFFF3F3F9, 0xFFEBECF5, 0xFFCECECE, 0xFF666666,
                      0xFFFD6B3A, 0xFF333333, 0xFFFD6B3A, 0xFFFF8D5F, 0xFFCD552C, 0x00FFFFFF, 0x00FFFFFF,
                      0x00FFFFFF, 0xFF3AA5FD, 0xFF66BAFF, 0xFF006ECB, 0x003AA5FD, 0x00006ECB, 0x0066BAFF};

const Table& CurrentTable() {
  switch (ColorConfig::GetInstance()->GetClientSkinColor()) {
    case CLIENT_SKIN_COLOR_WHITE: return kWhite;
    case CLIENT_SKIN_COLOR_BLACK: return kBlack;
    default: return kGray;
  }
}

}  // namespace

ColorStyle& ColorStyle::GetInstance() {
  static ColorStyle instance;
  return instance;
}

ColorStyle::ColorStyle() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return;
  if (auto* dpi = dynamic_cast<CSysDPI*>(env->m_pSysDPI.p)) g_pDPI = dpi;
}

uint32_t ColorStyle::GetColor(const emColor& color) const {
  if (color < 0 || color >= emColorCount) return 0;
  return CurrentTable()[color];
}

uint32_t ColorStyle::GetRGBColor(const emColor& color) const {
  const uint32_t argb = GetColor(color);
  return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}
