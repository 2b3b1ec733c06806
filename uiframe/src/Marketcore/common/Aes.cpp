#include <openssl/evp.h>

#include <memory>

#include "Marketcore/Digests.h"

namespace {

// Fetched once: an implicit fetch per call would cost more than enciphering a short body.
const EVP_CIPHER* Cipher(int keyBits) {
  static const EVP_CIPHER* aes128 = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
  static const EVP_CIPHER* aes192 = EVP_CIPHER_fetch(nullptr, "AES-192-ECB", nullptr);
  static const EVP_CIPHER* aes256 = EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);
  switch (keyBits) {
    case 128: return aes128;
    case 192: return aes192;
    case 256: return aes256;
    default: return nullptr;
  }
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

int RunCipher(bool encrypt, bool padding, const unsigned char* input, int inputLength, unsigned char* output,
              int* outputLength, const unsigned char* key, int keyLength, int keyBits) {
  if (keyBits != 128 && keyBits != 256 && !(keyBits == 192 && !padding)) return 0;
  const EVP_CIPHER* cipher = Cipher(keyBits);
  // The key is read for exactly its cipher's length, never past what the caller holds.
  if (cipher == nullptr || key == nullptr || keyLength < keyBits / 8) return 0;
  if (inputLength < 0 || (inputLength > 0 && input == nullptr) || output == nullptr || outputLength == nullptr)
    return 0;
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  static const unsigned char kZeroIv[16] = {};
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key, kZeroIv, encrypt ? 1 : 0) != 1) return 0;
  EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);
  int written = 0;
  if (inputLength > 0 && EVP_CipherUpdate(ctx.get(), output, &written, input, inputLength) != 1) return 0;
  int last = 0;
  if (EVP_CipherFinal_ex(ctx.get(), output + written, &last) != 1) return 0;
  *outputLength = written + last;
  return 1;
}

std::vector<unsigned char> Encrypt128(const std::string& data, const unsigned char* key, size_t keyLength) {
  if (keyLength < 16) return {};
  std::vector<unsigned char> out(data.size() / 128 * 128 + 128);
  int n = 0;
  if (!AesEncryptBuffer(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()),
                        out.data(), &n, key, 16, 128))
    return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string EncryptToBase64(const std::string& text, const std::string& key) {
  const std::vector<unsigned char> cipher =
      Encrypt128(text, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  if (cipher.empty()) return std::string();
  std::string b64;
  Base64Encode(StringPiece(cipher.data(), static_cast<int32_t>(cipher.size())), b64);
  return b64;
}

}  // namespace

int AesEncryptBuffer(const unsigned char* input, int inputLength, unsigned char* output, int* outputLength,
                     const unsigned char* key, int keyLength, int keyBits) {
  return RunCipher(true, true, input, inputLength, output, outputLength, key, keyLength, keyBits);
}

int AesDecryptBuffer(const unsigned char* input, int inputLength, unsigned char* output, int* outputLength,
                     const unsigned char* key, int keyLength, int keyBits) {
  return RunCipher(false, true, input, inputLength, output, outputLength, key, keyLength, keyBits);
}

std::string AESEncrypt::EncryptJsonData(const std::string& json, const std::string& key) {
  return "{\"RequestBody\":\"" + EncryptToBase64(json, key) + "\"}";
}

std::string AESEncrypt::EncryptStringData(const std::string& text, const std::string& key) {
  return EncryptToBase64(text, key);
}

std::vector<unsigned char> AESEncrypt::EncryptBufferData(const std::string& data, const std::string& key) {
  return Encrypt128(data, reinterpret_cast<const unsigned char*>(key.data()), key.size());
}

std::vector<unsigned char> AESEncrypt::EncryptBufferData(const std::string& data,
                                                         const std::vector<unsigned char>& key) {
  return Encrypt128(data, key.data(), key.size());
}

std::string AESEncrypt::DecryptJsonData(const std::string& text, const std::string& key) {
  if (key.size() < 16) return std::string();
  const std::string cipher = Base64DecodeLenient(text);
  if (cipher.empty()) return std::string();
  std::string plain(cipher.size() + 16, '\0');
  int n = 0;
  if (!AesDecryptBuffer(reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size()),
                        reinterpret_cast<unsigned char*>(plain.data()), &n,
                        reinterpret_cast<const unsigned char*>(key.data()), 16, 128))
    return std::string();
  plain.resize(static_cast<size_t>(n));
  return std::string(plain.c_str());
}

std::string AesDecryptBlocks(const std::string& key, const std::string& data) {
  const int bits = static_cast<int>(key.size()) * 8;
  if (bits != 128 && bits != 192 && bits != 256) return std::string();
  const size_t whole = data.size() / 16 * 16;
  std::string out(whole + 16, '\0');
  int n = 0;
  if (!RunCipher(false, false, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(whole),
                 reinterpret_cast<unsigned char*>(out.data()), &n, reinterpret_cast<const unsigned char*>(key.data()),
                 static_cast<int>(key.size()), bits))
    return std::string();
  out.resize(static_cast<size_t>(n));
  return out;
}
