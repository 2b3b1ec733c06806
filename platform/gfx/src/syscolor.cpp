// The system colour table, fixed at the classic desktop's values: the
// terminal paints its own skin and uses these only for control defaults.
#include <mutex>

#include "gfx/gdi.h"
#include "objects.h"

namespace {

constexpr int kColors = 31;

constexpr COLORREF kTable[kColors] = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
    RGB(240, 240, 240)};

}  // namespace

DWORD GetSysColor(int index) { return index >= 0 && index < kColors ? kTable[index] : 0; }

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= kColors) return nullptr;
  static HBRUSH brushes[kColors] = {};
  static std::once_flag once;
  std::call_once(once, [] {
    for (int i = 0; i < kColors; ++i) {
      auto b = std::make_shared<pf::gfx::BrushObject>(BS_SOLID, kTable[i], 0);
      b->stock = true;
      brushes[i] = pf::gfx::NewHandle<HBRUSH>(std::move(b));
    }
  });
  return brushes[index];
}
