// The trade connection's packs as the server side writes and reads them, written apart from the
// terminal's reader so that each checks the other: server answers and pushes, client packs taken
// apart, DES and the server's RSA key pair.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tpeer {

using DesKey = std::array<uint8_t, 8>;

// A pack as it came from a client.
struct ClientPack {
  uint8_t marker = 0;
  uint8_t type = 0;
  int32_t packId = 0;
  int32_t sizeWord = 0;
  uint8_t flag = 0;
  std::string content;
  std::string raw;
};

// The pack at the front of buf: its length (0: more bytes needed; -1: a size no pack may have).
long TakeClientPack(std::string_view buf, ClientPack* out, uint32_t maxContent = 16u << 20);

// Any pack: header fields, content, trailer.
std::string Pack(uint8_t type, int32_t packId, int32_t sizeWord, std::string_view content, uint8_t flag = 0,
                 uint8_t marker = 100);
// A key block: length, 24 zero bytes, text.
std::string KeyBlock(std::string_view text);
std::string PublicKeyAnswer(int32_t packId, std::string_view base64Key);
std::string HandshakeAnswer(int32_t packId, int32_t status);
std::string Heartbeat(int32_t packId);
// A response (type 1) or push (type 2) as the server sends it: inner length word B, size word B + 37.
std::string ServerBusiness(uint8_t type, int32_t packId, std::string_view body, const DesKey& key);
// A business request as a client sends it: inner length word B + 37, flag 1.
std::string ClientBusiness(int32_t packId, std::string_view body, const DesKey& key);
// The body of a client's business pack; false when it does not decipher or inflate as a client's must.
bool OpenClientBusiness(const ClientPack& pack, const DesKey& key, std::string* body);

std::string Deflate(std::string_view data, int level = -1);
// DES-CBC, key and IV the same 8 bytes; enciphering pads per PKCS #5, deciphering keeps the padding.
std::string Des(bool encipher, const DesKey& key, std::string_view data);

void PutLe32(std::string& s, size_t at, int32_t v);
int32_t GetLe32(const char* p);

// The server's RSA key pair, made at start.
class RsaKeyPair {
 public:
  explicit RsaKeyPair(int bits);
  ~RsaKeyPair();
  RsaKeyPair(const RsaKeyPair&) = delete;
  RsaKeyPair& operator=(const RsaKeyPair&) = delete;
  // Base64 of the DER SubjectPublicKeyInfo, one line.
  std::string PublicBase64() const;
  // PKCS #1 v1.5; false when the ciphertext does not decipher.
  bool Decrypt(std::string_view cipher, std::string* plain) const;
  std::string Encrypt(std::string_view plain) const;  // for the tests' baselines

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tpeer
