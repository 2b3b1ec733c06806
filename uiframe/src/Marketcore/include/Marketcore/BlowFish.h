// The Blowfish block cipher (64-bit blocks, 16 rounds, keys of 1 to 56 bytes) with the buffer modes ECB,
// CBC and CFB (64-bit feedback). The cipher holds no key of its own: each caller brings its key.
//
// Thread affinity: none; one object is used by one thread at a time. Nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

// One block: two halves; eight bytes map onto them most significant byte first (left = bytes 0-3).
struct BlowFishBlock {
  uint32_t left = 0;
  uint32_t right = 0;
};

class CBlowFish {
 public:
  using SBlock = BlowFishBlock;
  enum Mode : int { ECB = 0, CBC = 1, CFB = 2 };

  // Throws std::invalid_argument("Incorrect key length") for an empty key; a key longer than 56 bytes is
  // used for its first 56.
  CBlowFish(const unsigned char* key, size_t keyLength, const SBlock& chain = SBlock());

  void EncryptBlock(SBlock& block) const;
  void DecryptBlock(SBlock& block) const;

  // `length` must be a non-zero multiple of 8, else std::invalid_argument("Incorrect buffer length").
  // Mode 1 is CBC, 2 is CFB, any other value ECB. Every call starts from the chain block given at
  // construction, so equal inputs give equal outputs. `in` and `out` may be the same buffer.
  void Encrypt(const unsigned char* in, unsigned char* out, size_t length, int mode = ECB) const;
  void Decrypt(const unsigned char* in, unsigned char* out, size_t length, int mode = ECB) const;

  static constexpr size_t kMaxKeyLength = 56;

 private:
  uint32_t F(uint32_t x) const;
  static void CheckLength(size_t length);

  SBlock m_initialChain;
  SBlock m_chain;
  uint32_t m_p[18];
  uint32_t m_s[4][256];
};
