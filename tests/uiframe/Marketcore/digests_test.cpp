#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Marketcore/Digests.h"
#include "TempTree.h"
#include "TestScrambler.h"

namespace {

std::string Hex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

TEST(Base64, EncodeAndStrictDecode) {
  struct Case {
    std::string plain;
    const char* encoded;
  } cases[] = {{"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"", ""}, {std::string("\xFF\xFE\x00", 3), "//4A"},
               {"any carnal pleasure.", "YW55IGNhcm5hbCBwbGVhc3VyZS4="}};
  for (const Case& c : cases) {
    std::string out = "old";
    Base64Encode(c.plain, out);
    EXPECT_EQ(out, c.encoded);
    if (!c.plain.empty()) {
      std::string back;
      EXPECT_TRUE(Base64Decode(out, back));
      EXPECT_EQ(back, c.plain);
    }
  }
  for (const char* bad : {"", "YWJjZ", "YW Jj", "Y=Jj", "YW=j", "YWJ!", "YWJj\n"}) {
    std::string out = "kept";
    EXPECT_FALSE(Base64Decode(bad, out)) << bad;
    EXPECT_EQ(out, "kept");
  }
}

TEST(Base64, LenientDecodeStopsAtTheFirstStranger) {
  EXPECT_EQ(Base64DecodeLenient("YWJj\nYWJj"), "abc");
  EXPECT_EQ(Base64DecodeLenient("YWJjZA"), "abcd");      // a final group of two gives one byte
  EXPECT_EQ(Base64DecodeLenient("YWJjZGU"), "abcde");    // of three, two
  EXPECT_EQ(Base64DecodeLenient("YWJjZ"), "abc");        // a single leftover gives nothing
  EXPECT_EQ(Base64DecodeLenient("YQ==YWJj"), "a");
  EXPECT_EQ(Base64DecodeLenient(""), "");
}

TEST(Aes, NistEcbVectors) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      // FIPS-197 appendix C and SP 800-38A F.1.1 / F.1.5
      {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"2b7e151628aed2a6abf7158809cf4f3c", "6bc1bee22e409f96e93d7e117393172a", "3ad77bb40d7a3660a89ecaf32466ef97"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
       "8ea2b7ca516745bfeafc49904b496089"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "6bc1bee22e409f96e93d7e117393172a",
       "f3eed1bdb5d2a03c064b5a7e3db181f8"},
  };
  for (const Case& c : cases) {
    const std::string key = Hex(c.key), plain = Hex(c.plain), cipher = Hex(c.cipher);
    const int bits = static_cast<int>(key.size()) * 8;
    unsigned char out[256] = {};
    int n = 0;
    ASSERT_EQ(AesEncryptBuffer(reinterpret_cast<const unsigned char*>(plain.data()), 16, out, &n,
                               reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), bits),
              1);
    ASSERT_EQ(n, 32);  // a whole block of padding follows
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 16), cipher) << c.cipher;
    unsigned char back[256] = {};
    int m = 0;
    ASSERT_EQ(AesDecryptBuffer(out, n, back, &m, reinterpret_cast<const unsigned char*>(key.data()),
                               static_cast<int>(key.size()), bits),
              1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), static_cast<size_t>(m)), plain);
    // The block decryptor undoes single blocks without looking for padding.
    EXPECT_EQ(AesDecryptBlocks(key, cipher + "tail"), plain);
  }
}

TEST(Aes, RefusesBadKeysAndPadding) {
  const unsigned char key[32] = {1, 2, 3};
  unsigned char out[256];
  int n = -7;
  const unsigned char in[16] = {};
  EXPECT_EQ(AesEncryptBuffer(in, 16, out, &n, key, 32, 192), 0);
  EXPECT_EQ(AesEncryptBuffer(in, 16, out, &n, key, 32, 64), 0);
  EXPECT_EQ(AesEncryptBuffer(in, 16, out, &n, key, 15, 128), 0);  // shorter than the cipher's key
  EXPECT_EQ(AesEncryptBuffer(in, 16, out, &n, key, 16, 256), 0);
  EXPECT_EQ(n, -7);
  EXPECT_EQ(AesDecryptBuffer(in, 16, out, &n, key, 16, 128), 0);  // no valid padding in zero bytes
  EXPECT_EQ(AesDecryptBlocks(std::string(9, 'k'), std::string(32, 'd')), "");
  EXPECT_EQ(AesDecryptBlocks(std::string(16, 'k'), std::string(40, 'd')).size(), 32u);
  EXPECT_EQ(AESEncrypt::EncryptStringData("text", "short"), "");
  EXPECT_TRUE(AESEncrypt::EncryptBufferData("text", std::vector<unsigned char>(15, 1)).empty());
  EXPECT_EQ(AESEncrypt::DecryptJsonData("YWJj", "short"), "");
}

TEST(AesEncrypt, RequestBodyWrappingRoundTrips) {
  const std::string key = "0123456789abcdefIGNORED";
  const std::string json = R"({"uid":"1001","name":"中文"})";
  const std::string wrapped = AESEncrypt::EncryptJsonData(json, key);
  const std::string prefix = "{\"RequestBody\":\"", suffix = "\"}";
  ASSERT_EQ(wrapped.compare(0, prefix.size(), prefix), 0) << wrapped;
  ASSERT_EQ(wrapped.compare(wrapped.size() - suffix.size(), suffix.size(), suffix), 0);
  const std::string body = wrapped.substr(prefix.size(), wrapped.size() - prefix.size() - suffix.size());
  EXPECT_EQ(body, AESEncrypt::EncryptStringData(json, key));  // ECB: the same text gives the same body
  std::string raw;
  ASSERT_TRUE(Base64Decode(body, raw));
  EXPECT_EQ(raw.size() % 16, 0u);
  EXPECT_EQ(AESEncrypt::DecryptJsonData(body, key), json);
  EXPECT_EQ(AESEncrypt::DecryptJsonData(body, "fedcba9876543210"), "");

  // 16 bytes of text give 32 bytes of cipher text.
  ASSERT_TRUE(Base64Decode(AESEncrypt::EncryptStringData(std::string(16, 'x'), key), raw));
  EXPECT_EQ(raw.size(), 32u);
  const std::vector<unsigned char> viaVector =
      AESEncrypt::EncryptBufferData("abc", std::vector<unsigned char>(key.begin(), key.end()));
  EXPECT_EQ(std::string(viaVector.begin(), viaVector.end()),
            [&] { auto v = AESEncrypt::EncryptBufferData("abc", key); return std::string(v.begin(), v.end()); }());
  EXPECT_EQ(AESEncrypt::EncryptJsonData("x", "short"), "{\"RequestBody\":\"\"}");
}

using testsupport::Scramble;

TEST(Scrambled, ReadsTheShippedFixture) {
  const std::string fixture = mctest::Fixture("scrambled/palette.dat").string();
  std::wstring text;
  ASSERT_TRUE(ReadScrambledTextFile(std::wstring(fixture.begin(), fixture.end()).c_str(), text));
  EXPECT_EQ(text, L"[palette]\nbackground=#1E1E1E\n名称=灰色\n");
}

TEST(Scrambled, DescramblesWhatTheTestScramblerMade) {
  mctest::TempTree tree;
  const ScrambleSettings s = GetScrambleSettings();
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    const wchar_t* text;
  } cases[] = {
      {"text", Scramble(-5, "a=\xE7\x81\xB0", s), true, L"a=灰"},
      {"header only", Scramble(0, "", s), true, L""},
      {"check value changed", [&] { std::string b = Scramble(1, "abc", s); b[5] ^= 1; return b; }(), false, L""},
      {"other key", Scramble(1, "abc", {"{00000000-0000-0000-0000-000000000000}", s.checkValue}), false, L""},
      {"seven bytes", Scramble(1, "", s).substr(0, 7), false, L""},
      {"empty file", "", false, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = tree.WriteFile("f.dat", c.bytes);
    std::wstring text = L"unchanged";
    EXPECT_EQ(ReadScrambledTextFile(path.wstring().c_str(), text), c.ok);
    EXPECT_EQ(text, c.ok ? std::wstring(c.text) : L"unchanged");
  }
  std::wstring text;
  EXPECT_FALSE(ReadScrambledTextFile(nullptr, text));
  EXPECT_FALSE(ReadScrambledTextFile(L"", text));
  EXPECT_FALSE(ReadScrambledTextFile((tree.root() / "missing.dat").wstring().c_str(), text));
}

TEST(Scrambled, EveryFailureIsNegative) {
  const std::string good = Scramble(3, "abcdef", GetScrambleSettings());
  char out[64];
  EXPECT_EQ(DescrambleBuffer(out, sizeof out, good.data(), static_cast<int>(good.size())), 6);
  EXPECT_LT(DescrambleBuffer(nullptr, 64, good.data(), static_cast<int>(good.size())), 0);
  EXPECT_LT(DescrambleBuffer(out, 0, good.data(), static_cast<int>(good.size())), 0);
  EXPECT_LT(DescrambleBuffer(out, 5, good.data(), static_cast<int>(good.size())), 0);  // too small
  EXPECT_LT(DescrambleBuffer(out, 64, good.data(), 7), 0);
  EXPECT_LT(DescrambleBuffer(out, 64, nullptr, 20), 0);
}

TEST(Scrambled, KeyTextAndCheckValueAreSettings) {
  const ScrambleSettings old = GetScrambleSettings();
  EXPECT_EQ(old.keyText.size(), 38u);
  EXPECT_FALSE(SetScrambleSettings({"{short}", 1}));
  const ScrambleSettings other{"{11111111-2222-3333-4444-555555555555}", 0x01020304u};
  ASSERT_TRUE(SetScrambleSettings(other));
  const std::string bytes = Scramble(9, "xyz", other);
  char out[16];
  EXPECT_EQ(DescrambleBuffer(out, sizeof out, bytes.data(), static_cast<int>(bytes.size())), 3);
  ASSERT_TRUE(SetScrambleSettings(old));
  EXPECT_EQ(DescrambleBuffer(out, sizeof out, bytes.data(), static_cast<int>(bytes.size())), -1);
}

}  // namespace
