#include "Marketcore/ColorConfig.h"

#include "GlobalEnv.h"
#include "Marketcore/FileHelpers.h"
#include "Palette.h"
#include "SysDPI.h"

ColorConfig* ColorConfig::m_spInstance = nullptr;

ColorConfig* ColorConfig::GetInstance() {
  if (!m_spInstance) m_spInstance = new ColorConfig;
  return m_spInstance;
}

void ColorConfig::ReleaseInstance() {
  delete m_spInstance;
  m_spInstance = nullptr;
}

namespace {

const wchar_t* PaletteFile(CLIENT_SKIN_COLOR color) {
  switch (color) {
    case CLIENT_SKIN_COLOR_GRAY: return L"config\\palette_gray.xml";
    case CLIENT_SKIN_COLOR_WHITE: return L"config\\palette_white.xml";
    default: return L"config\\palette.xml";
  }
}

}  // namespace

bool ColorConfig::SetClientSkinColor(const CLIENT_SKIN_COLOR& color) {
  if (color < CLIENT_SKIN_COLOR_GRAY || color > CLIENT_SKIN_COLOR_BLACK) return false;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return false;
  // Held for the whole call: the release sequence may empty the members meanwhile.
  CComPtr<IUnknown> arHolder = env->m_pARPalette, tvHolder = env->m_pPalette, dpiHolder = env->m_pSysDPI;
  auto* skin = dynamic_cast<CARPalette*>(arHolder.p);
  auto* frame = dynamic_cast<CTVPalette*>(tvHolder.p);
  if (!skin || !frame) return false;
  m_clientSkinColor = color;

  const auto* dpi = dynamic_cast<const CSysDPI*>(dpiHolder.p);
  skin->m_nScale = dpi ? dpi->GetScalePercent() : 100;
  skin->m_bHighDpi = skin->m_nScale > 100;
  const std::wstring folder = CGlobalEnv::GetProgramFolder();
  const bool colors = LoadSkinColors(skin, color, folder);
  const bool palette = ReloadPaletteFile(frame, CombinePath(folder.c_str(), PaletteFile(color)).c_str());
  return colors && palette;
}
