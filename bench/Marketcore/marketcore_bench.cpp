// The digest and cipher wrappers against OpenSSL's own calls on the same inputs (the wrappers should
// cost under 10% on 4 KiB), and the bounded reader against raw memcpy field reads.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Marketcore/BufferReader.h"
#include "Marketcore/Digests.h"

namespace {

std::string Input(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 131 + 7);
  return s;
}

const unsigned char kKey[32] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15,
                                0x88, 0x09, 0xcf, 0x4f, 0x3c, 1,    2,    3,    4,    5,    6,
                                7,    8,    9,    10,   11,   12,   13,   14,   15,   16};

void BM_Md5Wrapper(benchmark::State& state) {
  const std::string in = Input(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(GetMd5String(in));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Md5Openssl(benchmark::State& state) {
  const std::string in = Input(static_cast<size_t>(state.range(0)));
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  for (auto _ : state) {
    EVP_Digest(in.data(), in.size(), md, &len, EVP_md5(), nullptr);
    benchmark::DoNotOptimize(md);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_AesWrapper(benchmark::State& state) {
  const std::string in = Input(static_cast<size_t>(state.range(0)));
  std::vector<unsigned char> out(in.size() / 128 * 128 + 128);
  const int bits = static_cast<int>(state.range(1));
  int n = 0;
  for (auto _ : state) {
    AesEncryptBuffer(reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()), out.data(), &n,
                     kKey, bits / 8, bits);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_AesOpenssl(benchmark::State& state) {
  const std::string in = Input(static_cast<size_t>(state.range(0)));
  std::vector<unsigned char> out(in.size() + 32);
  const EVP_CIPHER* cipher = state.range(1) == 128 ? EVP_aes_128_ecb() : EVP_aes_256_ecb();
  for (auto _ : state) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0, last = 0;
    EVP_EncryptInit_ex(ctx, cipher, nullptr, kKey, nullptr);
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// A body of records: uint32, uint16, uint8, uint64 and a 16-byte text with its uint16 length.
constexpr size_t kRecordSize = 4 + 2 + 1 + 8 + 2 + 16;

struct Record {
  uint32_t a = 0;
  uint16_t b = 0;
  uint8_t c = 0;
  uint64_t d = 0;
  uint16_t len = 0;
  char text[16] = {};
  uint64_t Sum() const { return a + b + c + d + static_cast<uint8_t>(text[0]); }
};

std::string Records(size_t count) {
  std::string body = Input(count * kRecordSize);
  for (size_t r = 0; r < count; ++r) {
    body[r * kRecordSize + 15] = 16;
    body[r * kRecordSize + 16] = 0;
  }
  return body;
}

void BM_BufferReaderDecode(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  const std::string body = Records(count);
  for (auto _ : state) {
    BufferReader r(body.data(), body.size());
    uint64_t sum = 0;
    Record f;
    for (size_t i = 0; i < count; ++i) {
      r.ReadUInt32(f.a);
      r.ReadUInt16(f.b);
      r.ReadUInt8(f.c);
      r.ReadUInt64(f.d);
      r.ReadUInt16(f.len);
      r.ReadBytes(f.text, f.len > 16 ? 16 : f.len);
      sum += f.Sum();
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(r.Failed());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}

void BM_MemcpyDecode(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  const std::string body = Records(count);
  for (auto _ : state) {
    const char* p = body.data();
    uint64_t sum = 0;
    Record f;
    for (size_t i = 0; i < count; ++i) {
      std::memcpy(&f.a, p, 4);
      std::memcpy(&f.b, p + 4, 2);
      std::memcpy(&f.c, p + 6, 1);
      std::memcpy(&f.d, p + 7, 8);
      std::memcpy(&f.len, p + 15, 2);
      std::memcpy(f.text, p + 17, f.len > 16 ? 16 : f.len);
      p += kRecordSize;
      sum += f.Sum();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}

}  // namespace

BENCHMARK(BM_Md5Wrapper)->Arg(64)->Arg(4096);
BENCHMARK(BM_Md5Openssl)->Arg(64)->Arg(4096);
BENCHMARK(BM_AesWrapper)->Args({4096, 128})->Args({4096, 256});
BENCHMARK(BM_AesOpenssl)->Args({4096, 128})->Args({4096, 256});
BENCHMARK(BM_BufferReaderDecode)->Arg(1000);
BENCHMARK(BM_MemcpyDecode)->Arg(1000);
