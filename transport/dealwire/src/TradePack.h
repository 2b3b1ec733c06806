// The packs of the trade connection: a 50-byte header, the content and a 4-byte trailer; the key
// blocks of the key exchange; the compressed and DES-enciphered inner block of business packs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dealwire {

constexpr size_t kHeaderSize = 50;
constexpr size_t kTrailerSize = 4;
constexpr size_t kPackOverhead = kHeaderSize + kTrailerSize;
constexpr size_t kKeyBlockHead = 28;
constexpr size_t kInnerHead = 37;
// Up to 4096-bit server keys (the length word has room; 2048-bit keys give 256 bytes).
constexpr size_t kMaxKeyCipher = 512;
constexpr uint8_t kMarker = 100;

enum PackType : uint8_t {
  kPackBusiness = 1,
  kPackPush = 2,
  kPackHeartbeat = 15,
  kPackPublicKey = 96,
  kPackHandshake = 97,
};

using SessionKey = std::array<uint8_t, 8>;

// A whole pack in a buffer, its header read.
struct PackView {
  uint8_t type = 0;
  int32_t packId = 0;
  int32_t sizeWord = 0;
  uint32_t contentSize = 0;
  const uint8_t* content = nullptr;
  size_t total = 0;  // header, content and trailer
};

enum class Frame { Incomplete, Complete, Bad };

// Whether `len` buffered bytes start with a whole pack. A content size beyond the cap (or negative) is
// Bad: the connection is closed rather than waiting for bytes that must not be held.
Frame CheckFrame(const uint8_t* buf, size_t len, size_t* packLen);
// The header of the whole pack at buf (CheckFrame said Complete).
PackView ReadPack(const uint8_t* buf, size_t len);

// Received bytes cut into packs: whatever the reads, each whole pack comes out once, in order.
class PackReader {
 public:
  // Takes the bytes (an empty reader trades buffers with `bytes` instead of copying).
  void Append(std::string& bytes);
  // The next whole pack (valid until the next call) or Incomplete; Bad when the buffered header
  // announces a size no pack may have (the reader is then of no further use until Clear).
  Frame Next(PackView* pack);
  void Clear();
  size_t Buffered() const { return buf_.size() - head_; }

 private:
  std::string buf_;
  size_t head_ = 0;
};

// Heartbeat (empty text), public-key and handshake requests.
std::string BuildPlainPack(uint8_t type, int32_t packId, std::string_view keyText = {});
// A business pack the client sends (type 1); false when compression or enciphering fails.
bool BuildBusinessPack(int32_t packId, std::string_view body, const SessionKey& key, std::string* out,
                       uint8_t type = kPackBusiness);
// The body of a received business or push pack; false when the content does not decipher, does not
// inflate, or inflates to a size other than the size word or other than the inner length word + 37.
bool OpenBusinessPack(const PackView& pack, const SessionKey& key, std::string* body);

// The text of a received key block (false when the content is shorter than its block).
bool ReadKeyText(const PackView& pack, std::string* text);
// The status of a handshake answer (false when the content is shorter than 32 bytes).
bool ReadHandshakeStatus(const PackView& pack, int32_t* status);

// The session key of a key text: its first 8 characters, the filler completing a shorter text.
SessionKey SessionKeyFromText(std::string_view keyText);

enum class KeyResult { Ok, NoPublicKey, NoRandom, NoCipher, EncryptFailed };
// Makes a session key from the system's random source and enciphers it under the server's key (the
// Base64 of a DER SubjectPublicKeyInfo), PKCS #1 v1.5; the ciphertext is 1 to kMaxKeyCipher bytes.
KeyResult MakeSessionKey(std::string_view publicKeyBase64, SessionKey* key, std::string* cipher);

// DES-CBC with key and IV the session key. Enciphering pads per PKCS #5; deciphering leaves the
// padding (the input must be whole blocks). False when the cipher is unavailable or fails.
bool DesCbc(bool encipher, const SessionKey& key, std::string_view in, std::string* out);
// Whether single DES could be loaded (OpenSSL's legacy provider); the reason when it could not.
bool DesAvailable(std::string* why = nullptr);

// Bounds on what a server may make us hold: content of one pack and the inflated inner block.
struct PackLimits {
  uint32_t maxContent = 16u << 20;
  uint32_t maxInflated = 64u << 20;
};
PackLimits GetPackLimits();
void SetPackLimits(const PackLimits& limits);

void PutI32(std::string& out, size_t at, int32_t v);
int32_t GetI32(const uint8_t* p);

}  // namespace dealwire
