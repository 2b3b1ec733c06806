#include "TradeWire.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <zlib.h>

#include <mutex>
#include <stdexcept>

namespace tpeer {

namespace {

struct Ctx {
  OSSL_LIB_CTX* lib = nullptr;
  EVP_CIPHER* des = nullptr;
};

const Ctx& TheCtx() {
  static Ctx* c = [] {
    auto* x = new Ctx;
    x->lib = OSSL_LIB_CTX_new();
    OSSL_PROVIDER_load(x->lib, "default");
    OSSL_PROVIDER_load(x->lib, "legacy");
    x->des = EVP_CIPHER_fetch(x->lib, "DES-CBC", nullptr);
    return x;
  }();
  return *c;
}

std::string Base64(const unsigned char* p, size_t n) {
  std::string out(4 * ((n + 2) / 3) + 1, '\0');
  const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), p, static_cast<int>(n));
  out.resize(static_cast<size_t>(len));
  return out;
}

}  // namespace

void PutLe32(std::string& s, size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  s[at] = static_cast<char>(u & 0xFF);
  s[at + 1] = static_cast<char>((u >> 8) & 0xFF);
  s[at + 2] = static_cast<char>((u >> 16) & 0xFF);
  s[at + 3] = static_cast<char>((u >> 24) & 0xFF);
}

int32_t GetLe32(const char* p) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(p[i]);
  return static_cast<int32_t>(u);
}

long TakeClientPack(std::string_view buf, ClientPack* out, uint32_t maxContent) {
  if (buf.size() < 50) return 0;
  const int32_t n = GetLe32(buf.data() + 40);
  if (n < 0 || static_cast<uint32_t>(n) > maxContent) return -1;
  const size_t total = 54 + static_cast<size_t>(n);
  if (buf.size() < total) return 0;
  out->marker = static_cast<uint8_t>(buf[0]);
  out->type = static_cast<uint8_t>(buf[1]);
  out->packId = GetLe32(buf.data() + 3);
  out->sizeWord = GetLe32(buf.data() + 36);
  out->flag = static_cast<uint8_t>(buf[49]);
  out->content.assign(buf.data() + 50, static_cast<size_t>(n));
  out->raw.assign(buf.data(), total);
  return static_cast<long>(total);
}

std::string Pack(uint8_t type, int32_t packId, int32_t sizeWord, std::string_view content, uint8_t flag,
                 uint8_t marker) {
  std::string p(50, '\0');
  p[0] = static_cast<char>(marker);
  p[1] = static_cast<char>(type);
  PutLe32(p, 3, packId);
  PutLe32(p, 36, sizeWord);
  PutLe32(p, 40, static_cast<int32_t>(content.size()));
  p[49] = static_cast<char>(flag);
  p.append(content);
  p.append("\x00\x00\x0D\x0A", 4);
  return p;
}

std::string KeyBlock(std::string_view text) {
  std::string b(28, '\0');
  PutLe32(b, 0, static_cast<int32_t>(text.size()));
  b.append(text);
  return b;
}

std::string PublicKeyAnswer(int32_t packId, std::string_view base64Key) {
  const std::string block = KeyBlock(base64Key);
  return Pack(96, packId, static_cast<int32_t>(block.size()), block);
}

std::string HandshakeAnswer(int32_t packId, int32_t status) {
  std::string block(32, '\0');
  PutLe32(block, 28, status);
  return Pack(97, packId, static_cast<int32_t>(block.size()), block);
}

std::string Heartbeat(int32_t packId) { return Pack(15, packId, 0, {}); }

std::string Deflate(std::string_view data, int level) {
  // One state per thread and level, reset per call (a fresh one zeroes a quarter megabyte).
  struct State {
    z_stream zs{};
    int level = -2;
    ~State() {
      if (level != -2) deflateEnd(&zs);
    }
  };
  thread_local State st;
  if (st.level != level) {
    if (st.level != -2) deflateEnd(&st.zs);
    st.zs = z_stream{};
    deflateInit(&st.zs, level);
    st.level = level;
  }
  deflateReset(&st.zs);
  std::string out(deflateBound(&st.zs, static_cast<uLong>(data.size())), '\0');
  st.zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  st.zs.avail_in = static_cast<uInt>(data.size());
  st.zs.next_out = reinterpret_cast<Bytef*>(out.data());
  st.zs.avail_out = static_cast<uInt>(out.size());
  deflate(&st.zs, Z_FINISH);
  out.resize(st.zs.total_out);
  return out;
}

std::string Des(bool encipher, const DesKey& key, std::string_view data) {
  const Ctx& c = TheCtx();
  if (c.des == nullptr) throw std::runtime_error("no DES in OpenSSL's legacy provider");
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex2(ctx, c.des, key.data(), key.data(), encipher ? 1 : 0, nullptr);
  EVP_CIPHER_CTX_set_padding(ctx, encipher ? 1 : 0);
  std::string out(data.size() + 8, '\0');
  int a = 0, b = 0;
  const bool ok = EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &a,
                                   reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) == 1 &&
                  EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + a, &b) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) {
    ERR_clear_error();
    return {};
  }
  out.resize(static_cast<size_t>(a + b));
  return out;
}

namespace {

std::string Inner(std::string_view body, int32_t lengthWord) {
  std::string inner(37, '\0');
  PutLe32(inner, 33, lengthWord);
  inner.append(body);
  return inner;
}

}  // namespace

std::string ServerBusiness(uint8_t type, int32_t packId, std::string_view body, const DesKey& key) {
  const std::string inner = Inner(body, static_cast<int32_t>(body.size()));
  const std::string cipher = Des(true, key, Deflate(inner));
  return Pack(type, packId, static_cast<int32_t>(inner.size()), cipher, 1);
}

std::string ClientBusiness(int32_t packId, std::string_view body, const DesKey& key) {
  const std::string inner = Inner(body, static_cast<int32_t>(body.size() + 37));
  const std::string cipher = Des(true, key, Deflate(inner));
  return Pack(1, packId, static_cast<int32_t>(inner.size()), cipher, 1);
}

bool OpenClientBusiness(const ClientPack& pack, const DesKey& key, std::string* body) {
  if (pack.content.empty() || pack.content.size() % 8 != 0 || pack.sizeWord < 37 || pack.sizeWord > (64 << 20))
    return false;
  const std::string plain = Des(false, key, pack.content);
  if (plain.empty()) return false;
  std::string inner(static_cast<size_t>(pack.sizeWord), '\0');
  // One inflate state per thread, reset per pack.
  struct State {
    z_stream zs{};
    bool ok = inflateInit(&zs) == Z_OK;
    ~State() {
      if (ok) inflateEnd(&zs);
    }
  };
  thread_local State st;
  if (!st.ok || inflateReset(&st.zs) != Z_OK) return false;
  st.zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  st.zs.avail_in = static_cast<uInt>(plain.size());
  st.zs.next_out = reinterpret_cast<Bytef*>(inner.data());
  st.zs.avail_out = static_cast<uInt>(inner.size());
  if (inflate(&st.zs, Z_FINISH) != Z_STREAM_END) return false;
  const size_t got = st.zs.total_out;
  if (got != inner.size() || GetLe32(inner.data() + 33) != pack.sizeWord) return false;
  body->assign(inner, 37);
  return true;
}

struct RsaKeyPair::Impl {
  EVP_PKEY* key = nullptr;
};

RsaKeyPair::RsaKeyPair(int bits) : impl_(std::make_unique<Impl>()) {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(TheCtx().lib, "RSA", nullptr);
  EVP_PKEY_keygen_init(ctx);
  EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, bits);
  EVP_PKEY_generate(ctx, &impl_->key);
  EVP_PKEY_CTX_free(ctx);
  if (impl_->key == nullptr) throw std::runtime_error("RSA key generation failed");
}

RsaKeyPair::~RsaKeyPair() { EVP_PKEY_free(impl_->key); }

std::string RsaKeyPair::PublicBase64() const {
  unsigned char* der = nullptr;
  const int n = i2d_PUBKEY(impl_->key, &der);
  std::string out = n > 0 ? Base64(der, static_cast<size_t>(n)) : std::string();
  OPENSSL_free(der);
  return out;
}

bool RsaKeyPair::Decrypt(std::string_view cipher, std::string* plain) const {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(TheCtx().lib, impl_->key, nullptr);
  size_t n = 0;
  bool ok = ctx && EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
            EVP_PKEY_decrypt(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()) == 1;
  if (ok) {
    plain->assign(n, '\0');
    ok = EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(plain->data()), &n,
                          reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()) == 1;
    if (ok) plain->resize(n);
  }
  EVP_PKEY_CTX_free(ctx);
  ERR_clear_error();
  return ok;
}

std::string RsaKeyPair::Encrypt(std::string_view plain) const {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(TheCtx().lib, impl_->key, nullptr);
  size_t n = 0;
  std::string out;
  if (ctx && EVP_PKEY_encrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
      EVP_PKEY_encrypt(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(plain.data()), plain.size()) == 1) {
    out.assign(n, '\0');
    if (EVP_PKEY_encrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                         reinterpret_cast<const unsigned char*>(plain.data()), plain.size()) == 1)
      out.resize(n);
    else
      out.clear();
  }
  EVP_PKEY_CTX_free(ctx);
  return out;
}

}  // namespace tpeer
