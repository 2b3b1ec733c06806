#include "TradePack.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <sys/random.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace dealwire {

namespace {

std::atomic<uint32_t> g_maxContent{PackLimits{}.maxContent};
std::atomic<uint32_t> g_maxInflated{PackLimits{}.maxInflated};

constexpr char kFiller[] = "k3m5w2r6";

// The library's own OpenSSL context: single DES lives in the legacy provider, which the system's
// configuration does not load; loading it here leaves every other user of OpenSSL as it was.
struct Crypto {
  OSSL_LIB_CTX* ctx = nullptr;
  OSSL_PROVIDER* base = nullptr;
  OSSL_PROVIDER* legacy = nullptr;
  EVP_CIPHER* des = nullptr;
  std::string why;
};

std::string LastOpenSslError() {
  const unsigned long e = ERR_get_error();
  ERR_clear_error();
  if (e == 0) return {};
  char buf[256];
  ERR_error_string_n(e, buf, sizeof buf);
  return buf;
}

const Crypto& TheCrypto() {
  static Crypto* crypto = [] {
    auto* c = new Crypto;
    c->ctx = OSSL_LIB_CTX_new();
    if (c->ctx == nullptr) {
      c->why = "no OpenSSL library context";
      return c;
    }
    c->base = OSSL_PROVIDER_load(c->ctx, "default");
    c->legacy = OSSL_PROVIDER_load(c->ctx, "legacy");
    if (c->base == nullptr) {
      c->why = "OpenSSL's default provider could not be loaded: " + LastOpenSslError();
      return c;
    }
    if (c->legacy == nullptr) {
      c->why = "OpenSSL's legacy provider (single DES) could not be loaded: " + LastOpenSslError();
      return c;
    }
    c->des = EVP_CIPHER_fetch(c->ctx, "DES-CBC", nullptr);
    if (c->des == nullptr) c->why = "DES-CBC is not offered by OpenSSL's legacy provider: " + LastOpenSslError();
    return c;
  }();
  return *crypto;
}

bool SystemRandom(uint8_t* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = getrandom(out + got, n - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<size_t>(r);
  }
  return true;
}

// The Base64 text as an armoured public-key block, 64 characters a line.
std::string Armour(std::string_view b64) {
  std::string pem = "-----BEGIN PUBLIC KEY-----\n";
  size_t run = 0;
  for (char c : b64) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (run != 0) pem += '\n';
      run = 0;
      continue;
    }
    pem += c;
    if (++run == 64) {
      pem += '\n';
      run = 0;
    }
  }
  if (run != 0) pem += '\n';
  pem += "-----END PUBLIC KEY-----\n";
  return pem;
}

// One deflate and one inflate state per thread, reset for every pack: a fresh zlib state per pack costs
// far more (a quarter megabyte zeroed) than packing a 1 KiB message.
struct Zlib {
  z_stream def{};
  z_stream inf{};
  bool defOk = false, infOk = false;
  Zlib() {
    defOk = deflateInit(&def, Z_DEFAULT_COMPRESSION) == Z_OK;
    infOk = inflateInit(&inf) == Z_OK;
  }
  ~Zlib() {
    if (defOk) deflateEnd(&def);
    if (infOk) inflateEnd(&inf);
  }
};

Zlib& ThreadZlib() {
  thread_local Zlib z;
  return z;
}

// The zlib stream of `in` (as compress2 at the default level makes it).
bool Deflate(const std::string& in, std::string* out) {
  Zlib& z = ThreadZlib();
  if (!z.defOk || deflateReset(&z.def) != Z_OK) return false;
  out->resize(deflateBound(&z.def, static_cast<uLong>(in.size())));
  z.def.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.def.avail_in = static_cast<uInt>(in.size());
  z.def.next_out = reinterpret_cast<Bytef*>(out->data());
  z.def.avail_out = static_cast<uInt>(out->size());
  if (deflate(&z.def, Z_FINISH) != Z_STREAM_END) return false;
  out->resize(z.def.total_out);
  return true;
}

}  // namespace

PackLimits GetPackLimits() { return PackLimits{g_maxContent.load(), g_maxInflated.load()}; }

void SetPackLimits(const PackLimits& limits) {
  g_maxContent = limits.maxContent;
  g_maxInflated = limits.maxInflated;
}

void PutI32(std::string& out, size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

int32_t GetI32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

Frame CheckFrame(const uint8_t* buf, size_t len, size_t* packLen) {
  if (len < kHeaderSize) return Frame::Incomplete;
  const int32_t n = GetI32(buf + 40);
  if (n < 0 || static_cast<uint32_t>(n) > g_maxContent.load()) return Frame::Bad;
  const size_t total = static_cast<size_t>(n) + kPackOverhead;
  if (len < total) return Frame::Incomplete;
  if (packLen) *packLen = total;
  return Frame::Complete;
}

PackView ReadPack(const uint8_t* buf, size_t len) {
  PackView v;
  if (len < kPackOverhead) return v;
  v.type = buf[1];
  v.packId = GetI32(buf + 3);
  v.sizeWord = GetI32(buf + 36);
  const int32_t n = GetI32(buf + 40);
  v.contentSize = n < 0 ? 0 : static_cast<uint32_t>(n);
  if (v.contentSize > len - kPackOverhead) v.contentSize = static_cast<uint32_t>(len - kPackOverhead);
  v.content = buf + kHeaderSize;
  v.total = kPackOverhead + v.contentSize;
  return v;
}

void PackReader::Append(std::string& bytes) {
  if (head_ == buf_.size()) {
    buf_.swap(bytes);
    head_ = 0;
  } else {
    if (head_ > 65536 && head_ * 2 > buf_.size()) {
      buf_.erase(0, head_);
      head_ = 0;
    }
    buf_ += bytes;
  }
  bytes.clear();
}

Frame PackReader::Next(PackView* pack) {
  const auto* at = reinterpret_cast<const uint8_t*>(buf_.data()) + head_;
  size_t len = 0;
  const Frame f = CheckFrame(at, buf_.size() - head_, &len);
  if (f != Frame::Complete) return f;
  *pack = ReadPack(at, len);
  head_ += len;
  return f;
}

void PackReader::Clear() {
  buf_.clear();
  head_ = 0;
}

namespace {

std::string Header(uint8_t type, int32_t packId, int32_t sizeWord, uint32_t contentSize, uint8_t flag) {
  std::string h(kHeaderSize, '\0');
  h[0] = static_cast<char>(kMarker);
  h[1] = static_cast<char>(type);
  PutI32(h, 3, packId);
  PutI32(h, 36, sizeWord);
  PutI32(h, 40, static_cast<int32_t>(contentSize));
  h[49] = static_cast<char>(flag);
  return h;
}

const char kTrailer[kTrailerSize] = {0, 0, 0x0D, 0x0A};

}  // namespace

std::string BuildPlainPack(uint8_t type, int32_t packId, std::string_view keyText) {
  if (type == kPackHeartbeat) {
    std::string p = Header(type, packId, 0, 0, 0);
    p.append(kTrailer, kTrailerSize);
    return p;
  }
  const auto n = static_cast<uint32_t>(kKeyBlockHead + keyText.size());
  std::string p = Header(type, packId, static_cast<int32_t>(n), n, 0);
  std::string block(kKeyBlockHead, '\0');
  PutI32(block, 0, static_cast<int32_t>(keyText.size()));
  p += block;
  p.append(keyText.data(), keyText.size());
  p.append(kTrailer, kTrailerSize);
  return p;
}

bool DesAvailable(std::string* why) {
  const Crypto& c = TheCrypto();
  if (c.des != nullptr) return true;
  if (why) *why = c.why;
  return false;
}

bool DesCbc(bool encipher, const SessionKey& key, std::string_view in, std::string* out) {
  const Crypto& c = TheCrypto();
  out->clear();
  if (c.des == nullptr) return false;
  if (!encipher && (in.empty() || in.size() % 8 != 0)) return false;
  // One cipher context per thread, set up again for every pack (cheaper than a new one each time).
  thread_local std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
  if (!ctx) return false;
  // The key is used as it is: no parity adjustment, and OpenSSL's weak-key check stays off.
  if (EVP_CipherInit_ex2(ctx.get(), c.des, key.data(), key.data(), encipher ? 1 : 0, nullptr) != 1) return false;
  EVP_CIPHER_CTX_set_padding(ctx.get(), encipher ? 1 : 0);
  out->resize(in.size() + 16);
  int n1 = 0, n2 = 0;
  if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out->data()), &n1,
                       reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out->data()) + n1, &n2) != 1) {
    ERR_clear_error();
    out->clear();
    return false;
  }
  out->resize(static_cast<size_t>(n1 + n2));
  return true;
}

bool BuildBusinessPack(int32_t packId, std::string_view body, const SessionKey& key, std::string* out,
                       uint8_t type) {
  out->clear();
  if (body.size() > static_cast<size_t>(INT32_MAX) - kInnerHead) return false;
  const auto innerSize = static_cast<int32_t>(body.size() + kInnerHead);
  std::string inner(kInnerHead, '\0');
  PutI32(inner, 33, innerSize);
  inner.append(body.data(), body.size());

  std::string packed;
  if (!Deflate(inner, &packed)) return false;

  std::string cipher;
  if (!DesCbc(true, key, packed, &cipher)) return false;
  *out = Header(type, packId, innerSize, static_cast<uint32_t>(cipher.size()), 1);
  *out += cipher;
  out->append(kTrailer, kTrailerSize);
  return true;
}

bool OpenBusinessPack(const PackView& pack, const SessionKey& key, std::string* body) {
  body->clear();
  if (pack.sizeWord < static_cast<int32_t>(kInnerHead) || static_cast<uint32_t>(pack.sizeWord) > g_maxInflated.load())
    return false;
  std::string plain;
  if (!DesCbc(false, key, std::string_view(reinterpret_cast<const char*>(pack.content), pack.contentSize), &plain))
    return false;
  // Inflate at most the size word: a stream that wants more fails, whatever it claims. The buffer
  // grows with what the stream really gives, so a lying size word costs no memory.
  const auto limit = static_cast<size_t>(pack.sizeWord);
  std::string inner(std::min<size_t>(limit, 64 * 1024), '\0');
  Zlib& z = ThreadZlib();
  if (!z.infOk || inflateReset(&z.inf) != Z_OK) return false;
  z_stream& zs = z.inf;
  zs.next_in = reinterpret_cast<Bytef*>(plain.data());
  zs.avail_in = static_cast<uInt>(plain.size());
  for (;;) {
    zs.next_out = reinterpret_cast<Bytef*>(inner.data()) + zs.total_out;
    zs.avail_out = static_cast<uInt>(inner.size() - zs.total_out);
    const int rc = inflate(&zs, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) break;  // padding behind the stream's end is ignored
    if ((rc != Z_OK && rc != Z_BUF_ERROR) || zs.avail_out != 0 || inner.size() >= limit) return false;
    inner.resize(std::min(limit, inner.size() * 2));
  }
  const size_t got = zs.total_out;
  if (got != static_cast<size_t>(pack.sizeWord)) return false;  // the size word must tell the truth
  const int32_t length = GetI32(reinterpret_cast<const uint8_t*>(inner.data()) + 33);
  if (length < 0 || static_cast<size_t>(length) + kInnerHead != got) return false;
  body->assign(inner.data() + kInnerHead, static_cast<size_t>(length));
  return true;
}

bool ReadKeyText(const PackView& pack, std::string* text) {
  text->clear();
  if (pack.contentSize < kKeyBlockHead) return false;
  const int32_t l = GetI32(pack.content);
  if (l < 0 || static_cast<uint64_t>(l) > pack.contentSize - kKeyBlockHead) return false;
  text->assign(reinterpret_cast<const char*>(pack.content) + kKeyBlockHead, static_cast<size_t>(l));
  return true;
}

bool ReadHandshakeStatus(const PackView& pack, int32_t* status) {
  if (pack.contentSize < kKeyBlockHead + 4) return false;
  *status = GetI32(pack.content + kKeyBlockHead);
  return true;
}

SessionKey SessionKeyFromText(std::string_view keyText) {
  SessionKey key{};
  size_t n = 0;
  for (char c : keyText) {
    if (n == key.size() || c == '\0') break;
    key[n++] = static_cast<uint8_t>(c);
  }
  for (size_t i = 0; n < key.size(); ++i) key[n++] = static_cast<uint8_t>(kFiller[i]);
  return key;
}

KeyResult MakeSessionKey(std::string_view publicKeyBase64, SessionKey* key, std::string* cipher) {
  cipher->clear();
  if (publicKeyBase64.empty()) return KeyResult::NoPublicKey;
  const Crypto& c = TheCrypto();
  if (c.des == nullptr) return KeyResult::NoCipher;
  // Eight random bytes, none zero, so the key text is never cut short and never falls back on the filler.
  uint8_t raw[8];
  if (!SystemRandom(raw, sizeof raw)) return KeyResult::NoRandom;
  for (uint8_t& b : raw)
    while (b == 0)
      if (!SystemRandom(&b, 1)) return KeyResult::NoRandom;
  *key = SessionKeyFromText(std::string_view(reinterpret_cast<const char*>(raw), sizeof raw));

  const std::string pem = Armour(publicKeyBase64);
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  if (!bio) return KeyResult::EncryptFailed;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
      PEM_read_bio_PUBKEY_ex(bio.get(), nullptr, nullptr, nullptr, c.ctx, nullptr), EVP_PKEY_free);
  if (!pkey || !EVP_PKEY_is_a(pkey.get(), "RSA")) {
    ERR_clear_error();
    return KeyResult::EncryptFailed;
  }
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> pctx(
      EVP_PKEY_CTX_new_from_pkey(c.ctx, pkey.get(), nullptr), EVP_PKEY_CTX_free);
  size_t outLen = 0;
  if (!pctx || EVP_PKEY_encrypt_init(pctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(pctx.get(), RSA_PKCS1_PADDING) != 1 ||
      EVP_PKEY_encrypt(pctx.get(), nullptr, &outLen, key->data(), key->size()) != 1) {
    ERR_clear_error();
    return KeyResult::EncryptFailed;
  }
  std::string out(outLen, '\0');
  if (EVP_PKEY_encrypt(pctx.get(), reinterpret_cast<unsigned char*>(out.data()), &outLen, key->data(), key->size()) != 1) {
    ERR_clear_error();
    return KeyResult::EncryptFailed;
  }
  out.resize(outLen);
  if (out.empty() || out.size() > kMaxKeyCipher) return KeyResult::EncryptFailed;
  *cipher = std::move(out);
  return KeyResult::Ok;
}

}  // namespace dealwire
