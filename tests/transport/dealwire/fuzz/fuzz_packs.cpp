// libFuzzer target over what a trade server sends: the pack reader fed in reads of a size the input
// chooses, then every pack opened the way the engine opens it (business and push packs under a fixed
// session key, key blocks, handshake verdicts, the server's public key).
#include <cstddef>
#include <cstdint>
#include <string>

#include "TradePack.h"

using namespace dealwire;

namespace {
const SessionKey kKey = {'f', 'u', 'z', 'z', 'k', 'e', 'y', '1'};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool limited = [] {
    SetPackLimits(PackLimits{1u << 20, 4u << 20});  // keep the fuzzer's memory small
    return true;
  }();
  (void)limited;
  const size_t piece = data[0] == 0 ? size : data[0];
  PackReader reader;
  for (size_t at = 1; at < size; at += piece) {
    std::string bytes(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at));
    reader.Append(bytes);
    PackView pack;
    Frame f;
    while ((f = reader.Next(&pack)) == Frame::Complete) {
      std::string out;
      int32_t status = 0;
      switch (pack.type) {
        case kPackBusiness:
        case kPackPush: OpenBusinessPack(pack, kKey, &out); break;
        case kPackHandshake: ReadHandshakeStatus(pack, &status); break;
        case kPackPublicKey:
          if (ReadKeyText(pack, &out) && out.size() < 4096) {
            SessionKey key{};
            std::string cipher;
            MakeSessionKey(out, &key, &cipher);
          }
          break;
        default: break;
      }
    }
    if (f == Frame::Bad) return 0;  // the engine closes the link here
  }
  return 0;
}
