// Writes replay bodies and record streams made by the tests' encoder into the corpus folder given as the
// only argument, each behind its mode byte.
#include <fstream>
#include <string>

#include "ReplayEncoder.h"

using namespace replaytest;

namespace {
void Write(const std::string& folder, const std::string& name, char mode, const std::string& bytes) {
  std::ofstream(folder + "/" + name, std::ios::binary) << mode << bytes;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  Day night = SyntheticDay(40, 20230106);
  night.periods.insert(night.periods.begin(), Period{20230105, 2100, 20230106, 100});
  const Day days[] = {SyntheticDay(3), SyntheticDay(60), night};
  int n = 0;
  for (const Day& d : days) {
    const std::string tag = std::to_string(n++);
    Write(folder, "body_" + tag, 0, EncodeBody(d));
    Write(folder, "stream_" + tag, 1, EncodeStream(d.snaps));
    Write(folder, "play_" + tag, 2, EncodeBody(d));
  }
  Day auction = SyntheticDay(20);
  auction.snaps.insert(auction.snaps.begin(), At(20240105, 85900).Set(7, Packed(5)).Set(6, 350000).Set(1, 1));
  Write(folder, "play_auction", 2, EncodeBody(auction));
  return 0;
}
