// The chart skin table.
#include "ChartStyle.h"

#include <algorithm>

#include "GlobalEnv.h"
#include "Marketcore/GlobalConfig.h"
#include "MissingPiece.h"
#include "Palette.h"
#include "PaletteImages.h"

using namespace chartstyle;

namespace {

const wchar_t* const kCursorKinds[5] = {L"pen", L"line_hover", L"line_grab", L"erase0", L"erase1"};
const int kCursorSizes[5] = {20, 25, 30, 35, 40};
ChartStyle* g_instance = nullptr;

}  // namespace

ChartStyle::ChartStyle() {
  std::fill(std::begin(m_colors), std::end(m_colors), 0xFFFFFFFFu);
  for (int k = 0; k < 5; ++k) {
    for (int s = 0; s < 5; ++s) {
      wchar_t path[96];
      swprintf(path, 96, L"./res/mouse/%ls_%d_%d.cur", kCursorKinds[k], kCursorSizes[s], kCursorSizes[s]);
      m_cursors[k][s] = static_cast<HCURSOR>(
          LoadImageW(nullptr, path, IMAGE_CURSOR, kCursorSizes[s], kCursorSizes[s], LR_LOADFROMFILE));
    }
  }
  m_volumeIndicators = {"VOL/PA", "VOL", "PA", "AMOUNT"};
  // The gap and drawing settings live under the data root, which is not
  // reachable yet: the defaults stand (gap count 3, K-line style 0).
  NoteMissingPiece(L"Chart", L"the data-root path of kGap.ini and drawConfig.ini (MakeDataFilePath)");
}

ChartStyle* ChartStyle::GetInstance() {
  if (!g_instance) {
    g_instance = new ChartStyle;
    g_instance->Load();
  }
  return g_instance;
}

void ChartStyle::Load() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  const CARPalette* palette = env ? dynamic_cast<CARPalette*>(env->m_pARPalette.p) : nullptr;
  if (!palette) NoteMissingPiece(L"Chart", L"the skin palette in the environment");
  LoadFrom(palette);
}

void ChartStyle::LoadFrom(const CARPalette* palette) {
  for (int i = 0; i < kColorCount; ++i) m_colors[i] = palette ? palette->GetColor(kColorKeys[i]) : 0xFFFFFFFFu;
  // every chart background follows the grid header background
  m_colors[kColorBackground] = m_colors[kGridHeaderBkNormal];
  for (int i = 0; i < kImageCount; ++i)
    m_images[i] = palette ? PaletteImages::GetImagePath(*palette, kImageKeys[i]) : std::wstring();
}

DWORD ChartStyle::GetBackgroundColor(unsigned char kind) const {
  if (kind == 1 || kind == 12) return m_colors[kColorBackgroundM];
  if (kind == 15) {
    const COLORREF c = GlobalConfig::g_ClrCustomWidgetBk;  // 0x00BBGGRR
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  }
  return m_colors[kColorBackground];
}

HCURSOR ChartStyle::Cursor(int kind, int size) const {
  if (kind < 0 || kind > 4 || size < 0 || size > 4) return nullptr;
  return m_cursors[kind][size];
}

bool ChartStyle::IsVolumeIndicator(const std::string& name) const {
  return std::find(m_volumeIndicators.begin(), m_volumeIndicators.end(), name) != m_volumeIndicators.end();
}
