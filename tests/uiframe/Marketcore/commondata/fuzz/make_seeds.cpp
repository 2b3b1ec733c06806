// Writes answers made by the tests' encoders into the corpus folder given as the only argument: a leading
// byte (0: 745, 1: 786, 2: 734, 3: 8536, 4: a component block whose first byte is its record count), then
// the body.
#include <fstream>
#include <string>

#include "CommonDataBodies.h"
#include "Marketcore/CovertMarket.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  using namespace cdtest;
  int n = 0;
  const auto write = [&](uint8_t kind, Bytes body) {
    body.insert(body.begin(), kind);
    std::ofstream(std::string(argv[1]) + "/seed_" + std::to_string(n++), std::ios::binary)
        .write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
  };
  const char kind = 1;
  const int32_t number = CCovertMarket::ConvertMarketToInt("600000", kind);
  write(0, Body745(1, "600000", CommonRecord(3)));
  write(0, Body745(0, "000001", Bytes(40, 1)));
  write(1, Body786(number, 0x201, Bytes(12, 5)));
  write(1, Body786(number, 0xFFF, CommonRecord(9)));
  write(2, Body734(1, "600000", 1.5f, 2.5f, 2, "P1"));
  write(2, Body734(1, "600000", 1.5f, 0.0f, 1, ""));
  write(3, Body8536(1, 400, {Event(1, 113, "rb2405", "523"), Event(11, 114, "m2409", "30")}));
  write(3, Body8536(0, 0, {Event(7, 113, "rb2405", "352000")}));
  write(3, Body8536(0, 9, {Event(14, 220, "IF2409", "8"), Event(2, 113, "hc2405", "-1")}));
  Bytes block = ComponentBlock({{159, "cuFI", {{113, "cu2409"}, {113, "cu2410"}}}, {8, "IF300", {{1, "IF2409"}}}});
  block.insert(block.begin(), 2);
  write(4, block);
  return 0;
}
