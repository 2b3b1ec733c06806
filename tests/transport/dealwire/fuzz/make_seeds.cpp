// Writes seed streams for fuzz_dealwire_packs: the read size, then packs the demo trade server makes.
#include <filesystem>
#include <fstream>
#include <string>

#include "TradeWire.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  int n = 0;
  auto put = [&](uint8_t piece, const std::string& stream) {
    std::ofstream f(dir / ("seed" + std::to_string(n++)), std::ios::binary);
    f.put(static_cast<char>(piece));
    f << stream;
  };
  const tpeer::DesKey key = {'f', 'u', 'z', 'z', 'k', 'e', 'y', '1'};
  tpeer::RsaKeyPair rsa(1024);
  const std::string answer = R"({"messageID":10001,"resultCode":0,"Message":"","data":[{"FrontID":1}]})";
  const std::string stream = tpeer::PublicKeyAnswer(7, rsa.PublicBase64()) + tpeer::HandshakeAnswer(7, 0) +
                             tpeer::Heartbeat(0) + tpeer::ServerBusiness(1, 0, answer, key) +
                             tpeer::ServerBusiness(2, 5, std::string(2000, 'p'), key);
  put(0, stream);
  put(13, stream);
  put(0, tpeer::HandshakeAnswer(7, 3));
  put(0, tpeer::ServerBusiness(1, 1, "", key));
  return 0;
}
