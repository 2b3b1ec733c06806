// The Blowfish cipher against the published vectors (Eric Young's ECB set, Schneier's variable-key set and
// the CBC and CFB64 vectors of the same collection), and its buffer rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "Marketcore/BlowFish.h"

namespace {

std::vector<unsigned char> Hex(const std::string& text) {
  std::vector<unsigned char> out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}

std::string ToHex(const unsigned char* p, size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s.push_back(digits[p[i] >> 4]);
    s.push_back(digits[p[i] & 15]);
  }
  return s;
}

struct EcbVector {
  const char* key;
  const char* plain;
  const char* cipher;
};
const EcbVector kEcb[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// Key F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677 cut to 1..24 bytes, plain text FEDCBA9876543210.
const char kVariableKey[] = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
const char* const kVariableKeyCipher[] = {
    "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
    "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
    "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
    "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
    "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
    "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
};

std::string EncryptEcb(const std::vector<unsigned char>& key, const std::vector<unsigned char>& plain, int mode = 0) {
  CBlowFish bf(key.data(), key.size());
  std::vector<unsigned char> out(plain.size());
  bf.Encrypt(plain.data(), out.data(), plain.size(), mode);
  return ToHex(out.data(), out.size());
}

TEST(BlowFish, EcbVectorsEncryptAndDecrypt) {
  for (const EcbVector& v : kEcb) {
    SCOPED_TRACE(std::string(v.key) + " " + v.plain);
    const auto key = Hex(v.key);
    EXPECT_EQ(EncryptEcb(key, Hex(v.plain)), v.cipher);
    CBlowFish bf(key.data(), key.size());
    const auto cipher = Hex(v.cipher);
    unsigned char back[8];
    bf.Decrypt(cipher.data(), back, 8);
    EXPECT_EQ(ToHex(back, 8), v.plain);
    // The single-block operations agree with the buffer form.
    BlowFishBlock block{0, 0};
    const auto plain = Hex(v.plain);
    block.left = uint32_t(plain[0]) << 24 | uint32_t(plain[1]) << 16 | uint32_t(plain[2]) << 8 | plain[3];
    block.right = uint32_t(plain[4]) << 24 | uint32_t(plain[5]) << 16 | uint32_t(plain[6]) << 8 | plain[7];
    bf.EncryptBlock(block);
    char text[17];
    std::snprintf(text, sizeof text, "%08X%08X", block.left, block.right);
    EXPECT_EQ(std::string(text), v.cipher);
    bf.DecryptBlock(block);
    std::snprintf(text, sizeof text, "%08X%08X", block.left, block.right);
    EXPECT_EQ(std::string(text), v.plain);
  }
}

TEST(BlowFish, VariableKeyLengths) {
  const auto full = Hex(kVariableKey);
  for (size_t n = 1; n <= 24; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(EncryptEcb(std::vector<unsigned char>(full.begin(), full.begin() + n), Hex("FEDCBA9876543210")),
              kVariableKeyCipher[n - 1]);
  }
}

// Key 0123456789ABCDEFF0E1D2C3B4A59687, chain FEDCBA9876543210, the 29 bytes "7654321 Now is the time for "
// with its terminator, zero-filled to 32.
TEST(BlowFish, CbcAndCfbVectorsRoundTrip) {
  const auto key = Hex("0123456789ABCDEFF0E1D2C3B4A59687");
  unsigned char data[32] = {};
  std::memcpy(data, "7654321 Now is the time for ", 29);
  const CBlowFish bf(key.data(), key.size(), BlowFishBlock{0xFEDCBA98u, 0x76543210u});
  struct Case {
    int mode;
    size_t compared;
    const char* cipher;
  };
  const Case cases[] = {
      {CBlowFish::CBC, 32, "6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC"},
      {CBlowFish::CFB, 29, "E73214A2822139CAF26ECF6D2EB9E76E3DA3DE04D1517200519D57A6C3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    unsigned char out[32];
    bf.Encrypt(data, out, 32, c.mode);
    EXPECT_EQ(ToHex(out, c.compared), c.cipher);
    // Every call starts from the stored chain: the same input gives the same output again.
    unsigned char again[32];
    bf.Encrypt(data, again, 32, c.mode);
    EXPECT_EQ(0, std::memcmp(out, again, 32));
    // In place, and back.
    bf.Decrypt(out, out, 32, c.mode);
    EXPECT_EQ(0, std::memcmp(out, data, 32));
  }
}

TEST(BlowFish, UnknownModesAreEcb) {
  const auto key = Hex("FEDCBA9876543210");
  const auto plain = Hex("0123456789ABCDEF0123456789ABCDEF");
  const std::string ecb = EncryptEcb(key, plain, CBlowFish::ECB);
  EXPECT_EQ(ecb.substr(0, 16), "0ACEAB0FC6A0A28D");
  EXPECT_EQ(ecb.substr(16), "0ACEAB0FC6A0A28D");
  for (int mode : {7, -1, 3}) EXPECT_EQ(EncryptEcb(key, plain, mode), ecb) << mode;
}

TEST(BlowFish, KeysPastFiftySixBytesAreCut) {
  std::vector<unsigned char> key60(60);
  for (size_t i = 0; i < key60.size(); ++i) key60[i] = static_cast<unsigned char>(i * 7 + 1);
  const std::vector<unsigned char> key56(key60.begin(), key60.begin() + 56);
  const std::vector<unsigned char> key55(key60.begin(), key60.begin() + 55);
  const auto plain = Hex("0011223344556677");
  EXPECT_EQ(EncryptEcb(key60, plain), EncryptEcb(key56, plain));
  EXPECT_NE(EncryptEcb(key55, plain), EncryptEcb(key56, plain));
}

TEST(BlowFish, RefusesEmptyKeysAndPartialBlocks) {
  const unsigned char key[1] = {1};
  try {
    CBlowFish bad(key, 0);
    ADD_FAILURE() << "an empty key was taken";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Incorrect key length");
  }
  const CBlowFish bf(key, 1);
  unsigned char in[16] = {}, out[16] = {};
  for (int mode : {CBlowFish::ECB, CBlowFish::CBC, CBlowFish::CFB}) {
    for (size_t length : {size_t{0}, size_t{12}, size_t{7}}) {
      SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(length));
      for (bool encrypt : {true, false}) {
        try {
          if (encrypt)
            bf.Encrypt(in, out, length, mode);
          else
            bf.Decrypt(in, out, length, mode);
          ADD_FAILURE() << "a partial buffer was taken";
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "Incorrect buffer length");
        }
      }
    }
  }
}

}  // namespace
