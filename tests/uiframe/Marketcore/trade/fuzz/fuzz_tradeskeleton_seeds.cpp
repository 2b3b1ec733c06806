// Writes trade skeletons into the corpus folder given as the only argument: the shipped one and one with
// HTTP services and a green channel whose credentials are enciphered as the skeleton carries them.
#include <fstream>
#include <iterator>
#include <string>

#include "Marketcore/Digests.h"

namespace {

std::string Credential(std::string plain) {
  plain.resize((plain.size() / 16 + 1) * 16, '\0');
  std::string key = "4&mwQ8zpd";
  key.resize(32, '\0');
  std::string out(plain.size() + 32, '\0');
  int n = 0;
  AesEncryptBuffer(reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()),
                   reinterpret_cast<unsigned char*>(out.data()), &n, reinterpret_cast<const unsigned char*>(key.data()),
                   32, 256);
  out.resize(static_cast<size_t>(n));
  std::string text;
  Base64Encode(out, text);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  std::ifstream shipped(VZ_SOURCE_DIR "/config/trade/config/skeleton.xml", std::ios::binary);
  std::ofstream(dir + "/shipped.xml", std::ios::binary) << std::string(std::istreambuf_iterator<char>(shipped), {});
  std::ofstream(dir + "/green.xml", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<application><config/><server>"
         "<derurir_trade_host><host name=\"a\" ip=\"10.0.0.1\" port=\"7001\" root=\"https://t/\" locate=\"x\" "
         "power=\"1\"/></derurir_trade_host><probe_host><host name=\"p\" root=\"https://p/\" locate=\"api\"/>"
         "</probe_host><agent_server_list><host name=\"g\" ip=\"10.9.0.1\" port=\"1080\" proto_type=\"3\" uname=\""
      << Credential("gcuser") << "\" pwd=\"" << Credential("gcpass")
      << "\" hs_server_index=\"0\"/></agent_server_list></server></application>\n";
  return 0;
}
