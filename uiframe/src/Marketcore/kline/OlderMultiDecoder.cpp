#include "Marketcore/OlderMultiDecoder.h"

#include <new>
#include <vector>

#include "MultiCompressIf.h"

namespace zdx_older {

namespace {

struct Handle {
  domestic_derurir::CMultiCompressIf* inner = nullptr;
  std::vector<SRawMultiRtMin> bars;
};

}  // namespace

void* createInterfaceWithVersion(int version) {
  domestic_derurir::CMultiCompressIf* inner =
      domestic_derurir::CMultiCompressIf::CreateInstance(static_cast<unsigned short>(version & 0xFFFF));
  if (!inner) return nullptr;
  Handle* h = new (std::nothrow) Handle();
  if (!h) {
    domestic_derurir::CMultiCompressIf::FreeInstance(inner);
    return nullptr;
  }
  h->inner = inner;
  return h;
}

void freeInterface(void* handle) {
  Handle* h = static_cast<Handle*>(handle);
  if (!h) return;
  domestic_derurir::CMultiCompressIf::FreeInstance(h->inner);
  delete h;
}

bool uncompressSRawMultiRtMinArray(void* handle, const char* data, int length, SRawMultiRtMin** items, int* count) {
  Handle* h = static_cast<Handle*>(handle);
  if (!h || !items || !count) return false;
  domestic_derurir::SRawMultiRtMin* wide = nullptr;
  int n = 0;
  if (!h->inner->UncompressSRawMultiRtMinArray(data, length, &wide, &n) || n < 0 || (n > 0 && !wide)) return false;
  try {
    h->bars.assign(static_cast<size_t>(n), SRawMultiRtMin{});
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int i = 0; i < n; ++i) {
    const domestic_derurir::SRawMultiRtMin& w = wide[i];
    SRawMultiRtMin& o = h->bars[static_cast<size_t>(i)];
    o.nTime = w.nTime;
    o.nOpen = w.nOpen;
    o.nHigh = w.nHigh;
    o.nLow = w.nLow;
    o.nClose = w.nClose;
    o.nPrice2 = w.nPrice2;
    o.llNum1 = w.llNum1;
    o.llNum2 = w.llNum2;
    o.llNum3 = w.llNum3;
    o.llNum4 = w.llNum4;
    o.llNum5 = w.llNum5;
    o.llNum6 = w.llNum6;
    o.nNum1 = w.nNum1;
    o.nNum2 = w.nNum2;
  }
  *items = h->bars.data();
  *count = n;
  return true;
}

}  // namespace zdx_older
