// Writes seeds for fuzz_quote_subscriptions: answers built with our own encoders, framed as the target
// reads them. Usage: fuzz_quote_subscriptions_seeds <corpus dir>
#include <cstdio>
#include <string>

#include "SubscriptionBodies.h"
#include "subscription_format.h"

namespace {

using namespace subtest;

void Write(const std::string& dir, int n, int server, int packet, uint8_t answerId, const Bytes& body) {
  Bytes bytes{subfuzz::FamilyIndex(server, packet), answerId};
  bytes.insert(bytes.end(), body.begin(), body.end());
  const std::string path = dir + "/sub_seed_" + std::to_string(n);
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

Bytes Fixed(size_t size, int count, int32_t first) {
  Bytes b(1 + size * static_cast<size_t>(count), 0);
  b[0] = static_cast<uint8_t>(count);
  for (int i = 0; i < count; ++i) std::memcpy(&b[1 + size * static_cast<size_t>(i)], &first, 4);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  int n = 0;
  const auto base = Snapshot(113, "rb2405", 37250);
  const Bytes snap = Body8111({{113, "rb2405", Pack(base)}, {114, "m2409", Pack(Snapshot(114, "m2409", 3120))}});
  for (int server : {8, 11, 5}) Write(dir, n++, server, 8111, static_cast<uint8_t>(server == 11), snap);
  Write(dir, n++, 8, 8111, 0, Body8111({{113, "rb2405", Pack(Snapshot(113, "rb2405", 37260), &base)}}));

  const Bytes ticks = PackTicks(Ticks(20240605, 90000, 40, 37000));
  Write(dir, n++, 8, 8544, 2, BodyTicks({{113, "rb2405", 20240605, 1, ticks}}, true));
  Write(dir, n++, 11, 8544, 2, BodyTicks({{113, "rb2405", 20240605, 30, ticks}, {114, "m2409", 20240605, 1, ticks}}, true));
  Write(dir, n++, 8, 8115, 2, BodyTicks({{113, "rb2405", 20240605, 1, ticks}}, false));
  Write(dir, n++, 5, 8115, 4, BodyTicks({{101, "CL2409", 20240605, 1, ticks}}, false));
  Write(dir, n++, 8, 8544, 2, BodyTicks({}, true));

  Bytes d{1};
  PutCode(d, "600000", 23);
  PutI32(d, 2);
  for (int i = 0; i < 2; ++i) {
    const uint8_t tick[14] = {9, 30, static_cast<uint8_t>(i), 2, 0xE8, 3, 0, 0, 5, 0, 0, 0, 7, 0};
    d.insert(d.end(), tick, tick + 14);
  }
  Write(dir, n++, 4, 901, 3, d);
  Write(dir, n++, 4, 515, 3, d);

  Bytes b791;
  PutI32(b791, 0b101 | (1 << 5) | (1 << 11));
  PutI32(b791, 1 << 5);
  b791.push_back(0);
  b791.push_back(1);
  b791.push_back(1);
  PutCode(b791, "600000", 17);
  PutI32(b791, 1000);
  b791.insert(b791.end(), 26, 3);
  b791.insert(b791.end(), 8, 4);
  Write(dir, n++, 4, 791, 0, b791);
  Write(dir, n++, 4, 791, 1, b791);
  Write(dir, n++, 4, 725, 0, Fixed(226, 2, 0x18000001));
  Bytes r737 = Fixed(210, 1, 0);
  r737[1] = 1;
  std::memcpy(&r737[6], "600000", 6);
  Write(dir, n++, 4, 737, 0, r737);
  Write(dir, n++, 4, 812, 0, Fixed(178, 1, 629735816));
  return 0;
}
