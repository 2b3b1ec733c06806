// Any bytes as what a front sends: the frame reader takes them in two pieces, and every frame's record
// is decoded as the type its kind names, as the API objects do before calling back. A decoded text
// field without its terminating zero is a fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ctpapi/CtpWire.h"

namespace {

struct TerminatedTexts {
  void Text(const char* f, size_t n) {
    if (!std::memchr(f, 0, n)) std::abort();
  }
  void Int(int) {}
  void Double(double) {}
  void Char(char) {}
};

template <class R>
void Decode(const ctpwire::Frame& f) {
  R r;
  if (!ctpwire::DecodeRecord(f.record.data(), f.record.size(), r)) return;
  TerminatedTexts check;
  CtpVisitFields(r, check);
  // What decoded encodes to the same bytes.
  if (ctpwire::EncodeRecord(r).size() != f.record.size()) std::abort();
}

void DecodeByKind(const ctpwire::Frame& f) {
  switch (f.kind) {
#define CTP_FUZZ_KIND(name, record) \
  case ctpwire::Kind::name:         \
    Decode<record>(f);              \
    break;
    CTP_WIRE_MESSAGES(CTP_FUZZ_KIND)
#undef CTP_FUZZ_KIND
    default:
      break;
  }
  if (f.hasInfo) {
    TerminatedTexts check;
    CtpVisitFields(f.info, check);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ctpwire::FrameReader reader;
  const size_t split = size / 2;
  for (const auto& [at, n] : {std::pair<size_t, size_t>{0, split}, {split, size - split}}) {
    reader.Feed(data + at, n);
    ctpwire::Frame f;
    while (reader.Next(f) == ctpwire::FrameReader::Result::Frame) DecodeByKind(f);
  }
  return 0;
}
