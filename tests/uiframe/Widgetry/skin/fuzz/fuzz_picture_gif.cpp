// Feeds arbitrary bytes to the picture window as a GIF: the block walk, the frame split and the decoding must
// neither read out of bounds nor allocate without bound; a loaded animation is drawn once and stopped.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "PictureEx.h"
#include "win/globalmem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CPictureEx* picture = new CPictureEx;  // windowless: the memory picture only
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size + 1);
  if (!block) return 0;
  if (size) std::memcpy(::GlobalLock(block), data, size), ::GlobalUnlock(block);
  if (picture->Load(block, static_cast<DWORD>(size))) {
    picture->Draw();
    picture->Stop();
  }
  picture->UnLoad();
  ::GlobalFree(block);
  return 0;
}
