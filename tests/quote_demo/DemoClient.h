// A blocking loopback client of the 17-byte packet framing, for the demo server's tests: sends requests
// with the 14-byte header and reads answers, inflating compressed bodies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "WireBytes.h"

namespace demotest {

struct Answer {
  int packId = 0;
  int32_t word6 = 0;
  int32_t answerId = 0;  // header bytes 13-16
  std::string body;
};

class DemoClient {
 public:
  explicit DemoClient(uint16_t port);
  ~DemoClient();
  DemoClient(const DemoClient&) = delete;
  DemoClient& operator=(const DemoClient&) = delete;

  bool Connected() const { return fd_ >= 0; }
  void Send(int packId, int32_t wordA, int32_t wordB, const std::string& body = {});
  // The next answer within `timeoutMs`; nothing on time-out, close or a bad frame.
  std::optional<Answer> Next(int timeoutMs = 30000);
  // The next answer of that type, skipping others.
  std::optional<Answer> NextOf(int packId, int timeoutMs = 30000);
  // Sends a heartbeat as a marker and reads up to its answer: the server handles a connection's requests
  // in order, so every answer to what was sent before is in what this returns. Nothing on a time-out.
  std::optional<std::vector<Answer>> ReadToMarker();

 private:
  bool ReadExact(std::string& out, size_t n, int timeoutMs);
  int fd_ = -1;
  int32_t marker_ = 900000;
};

// Little-endian writers for request bodies, and a reader of answer bodies (the caller checks the size).
using qpeer::wire::Put16;
using qpeer::wire::Put32;
using qpeer::wire::Put8;
using qpeer::wire::PutCode16;
inline uint32_t Get32(const std::string& s, size_t at) { return qpeer::wire::Get32(s.data() + at); }

}  // namespace demotest
