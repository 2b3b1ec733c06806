#include "Marketcore/BlowFish.h"

#include <cstring>
#include <stdexcept>

#include "infoserver/BlowFishTables.h"

namespace {

CBlowFish::SBlock Load(const unsigned char* p) {
  CBlowFish::SBlock b;
  b.left = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
  b.right = static_cast<uint32_t>(p[4]) << 24 | static_cast<uint32_t>(p[5]) << 16 | static_cast<uint32_t>(p[6]) << 8 | p[7];
  return b;
}

void Store(const CBlowFish::SBlock& b, unsigned char* p) {
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<unsigned char>(b.left >> (24 - 8 * i));
    p[4 + i] = static_cast<unsigned char>(b.right >> (24 - 8 * i));
  }
}

CBlowFish::SBlock Xor(const CBlowFish::SBlock& a, const CBlowFish::SBlock& b) { return {a.left ^ b.left, a.right ^ b.right}; }

}  // namespace

CBlowFish::CBlowFish(const unsigned char* key, size_t keyLength, const SBlock& chain)
    : m_initialChain(chain), m_chain(chain) {
  if (!key || keyLength == 0) throw std::invalid_argument("Incorrect key length");
  if (keyLength > kMaxKeyLength) keyLength = kMaxKeyLength;
  std::memcpy(m_p, blowfish_tables::kInitialP, sizeof m_p);
  std::memcpy(m_s, blowfish_tables::kInitialS, sizeof m_s);
  size_t at = 0;
  for (uint32_t& p : m_p) {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      word = word << 8 | key[at];
      at = (at + 1) % keyLength;
    }
    p ^= word;
  }
  SBlock block;
  for (size_t i = 0; i < 18; i += 2) {
    EncryptBlock(block);
    m_p[i] = block.left;
    m_p[i + 1] = block.right;
  }
  for (auto& box : m_s) {
    for (size_t i = 0; i < 256; i += 2) {
      EncryptBlock(block);
      box[i] = block.left;
      box[i + 1] = block.right;
    }
  }
}

uint32_t CBlowFish::F(uint32_t x) const {
  return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xFF]) ^ m_s[2][(x >> 8) & 0xFF]) + m_s[3][x & 0xFF];
}

void CBlowFish::EncryptBlock(SBlock& block) const {
  uint32_t l = block.left, r = block.right;
  for (int i = 0; i < 16; i += 2) {
    l ^= m_p[i];
    r ^= F(l);
    r ^= m_p[i + 1];
    l ^= F(r);
  }
  block.left = r ^ m_p[17];
  block.right = l ^ m_p[16];
}

void CBlowFish::DecryptBlock(SBlock& block) const {
  uint32_t l = block.left, r = block.right;
  for (int i = 17; i > 1; i -= 2) {
    l ^= m_p[i];
    r ^= F(l);
    r ^= m_p[i - 1];
    l ^= F(r);
  }
  block.left = r ^ m_p[0];
  block.right = l ^ m_p[1];
}

void CBlowFish::CheckLength(size_t length) {
  if (length == 0 || length % 8 != 0) throw std::invalid_argument("Incorrect buffer length");
}

void CBlowFish::Encrypt(const unsigned char* in, unsigned char* out, size_t length, int mode) const {
  CheckLength(length);
  SBlock chain = m_chain;
  for (size_t at = 0; at < length; at += 8) {
    SBlock block = Load(in + at);
    if (mode == CBC) {
      block = Xor(block, chain);
      EncryptBlock(block);
      chain = block;
    } else if (mode == CFB) {
      EncryptBlock(chain);
      block = Xor(block, chain);
      chain = block;
    } else {
      EncryptBlock(block);
    }
    Store(block, out + at);
  }
}

void CBlowFish::Decrypt(const unsigned char* in, unsigned char* out, size_t length, int mode) const {
  CheckLength(length);
  SBlock chain = m_chain;
  for (size_t at = 0; at < length; at += 8) {
    const SBlock cipher = Load(in + at);
    SBlock block = cipher;
    if (mode == CBC) {
      DecryptBlock(block);
      block = Xor(block, chain);
      chain = cipher;
    } else if (mode == CFB) {
      EncryptBlock(chain);
      block = Xor(cipher, chain);
      chain = cipher;
    } else {
      DecryptBlock(block);
    }
    Store(block, out + at);
  }
}
