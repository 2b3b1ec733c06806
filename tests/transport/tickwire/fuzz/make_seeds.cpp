// Writes seed streams for fuzz_tickwire_packets: engine kind, read length, then packets the test
// server makes.
#include <filesystem>
#include <fstream>
#include <string>

#include "QuoteServer.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  int n = 0;
  auto put = [&](uint8_t kind, uint8_t piece, const std::string& stream) {
    std::ofstream f(dir / ("seed" + std::to_string(n++)), std::ios::binary);
    f.put(static_cast<char>(kind));
    f.put(static_cast<char>(piece));
    f << stream;
  };
  const std::string body(300, 'q');
  const std::string mixed = qpeer::Packet(100, "plain") + qpeer::Packet(101, body, {7, 9, true, 1}) +
                            qpeer::ErrorPacket(102, 3, "busy") + qpeer::Packet(103, "") +
                            qpeer::HeartbeatAnswer(753, true) + qpeer::HeartbeatAnswer(8002, false) +
                            qpeer::Packet(104, std::string(5000, 'z'), {0, 1, true, 1});
  for (uint8_t kind = 0; kind < 7; ++kind) {
    put(kind, 255, mixed);
    put(kind, 4, mixed);  // reads of 17 bytes: every packet split
  }
  std::string negative = qpeer::Packet(105, "x");
  negative[3] = static_cast<char>(0x80);
  put(3, 255, negative);
  std::string badZlib = qpeer::Packet(106, body, {0, 1, true, 1});
  badZlib[30] ^= 0x55;
  put(0, 2, badZlib);
  return 0;
}
