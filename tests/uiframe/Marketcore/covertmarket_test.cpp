#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Marketcore/CovertMarket.h"

namespace {

struct Decoded {
  int result;
  std::string code;
  int kind;
};

Decoded Decode(int packed) {
  char code[32];
  std::memset(code, 'Z', sizeof code);
  char kind = -99;
  const int r = CCovertMarket::ConvertMarketToChar(static_cast<unsigned>(packed), code, kind);
  return {r, code, kind};
}

TEST(CovertMarket, PackedCodesOfTheExamples) {
  struct Case {
    const char* code;
    char kind;
    unsigned packed;  // 0: only the round trip is checked
    const char* back;
    int backKind;
  } cases[] = {
      {"12345678", 1, 0x60000000u + (1u << 27) + 12345678u, "12345678", 1},
      {"1234567", 4, (8u + 3u) * (1u << 27) + 1234567u, "1234567", 4},
      {"123456", 4, (1u << 26) * 1 + (2u << 22) + (3u << 18) + (4u << 14) + (5u << 10) + (6u << 6), "123456", 0},
      {"12345", 3, 0, "12345", 3},
      {"1234", 0, 0, "123400", 0},
      {"BK0001", 90, (0u << 26) + (0u << 22) + (0u << 18) + (1u << 14) + 45u, "BK0001", 90},
      {"cesa12", 2, (8u + 2u) * (1u << 27) + 1201112u, "CESA12", 2},
      {"ABCDEFG", 2, (8u + 2u) * (1u << 27), "0000000", 2},
      {"CESCSC", 2, (8u + 2u) * (1u << 27) + 8000002u, "CESCSC", 2},
      {"H00700", 2, 0, "H00700", 2},
      {"CES120", 2, 0, "CES120", 2},
      {"IO2306-C-3500", 11, 0xA0000000u + 113u * (1u << 22) + 3500u, "IO2306-C-3500", 11},
      {"HO2306-P-2500", 11, 0xA0000000u + 113u * (1u << 22) + 0x40000u + 0x20000u + 2500u, "HO2306-P-2500", 11},
      {"MO2408-C-5000", 11, 0xA0000000u + 127u * (1u << 22) + 0x80000u + 5000u, "MO2408-C-5000", 11},
      {"B1234", 47, 0, "B1234", 47},
      {"881001", 47, 0, "881001", 47},
      {"BK001", 47, 0, "B;001", 47},  // only the first character is stored whole
      {"12345678", 10, 0x80000000u + 12345678u, "12345678", 10},
      {"42", 12, 0xC0000000u + 42u, "00000042", 12},
      {"MK1234", 63, 0, "MK1234", 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const int packed = CCovertMarket::ConvertMarketToInt(c.code, c.kind);
    ASSERT_NE(packed, -1);
    if (c.packed) {
      EXPECT_EQ(static_cast<unsigned>(packed), c.packed);
    }
    const Decoded d = Decode(packed);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.code, c.back);
    EXPECT_EQ(d.kind, c.backKind);
  }
}

TEST(CovertMarket, RefusedTexts) {
  struct Case {
    const char* code;
    char kind;
  } cases[] = {
      {"1234567", 3},         // generic text of seven characters
      {"IO2409-C-3500", 11},  // September 2024: past the 7-bit month index
      {"IO3001-C-3500", 11},
      {"IO1312-C-3500", 11},  // before January 2014
      {"IO2313-C-3500", 11},  // month 13
      {"IO", 11},
      {"BK01", 47},
      {"1234567", 47},
  };
  for (const Case& c : cases) EXPECT_EQ(CCovertMarket::ConvertMarketToInt(c.code, c.kind), -1) << c.code;
  EXPECT_EQ(CCovertMarket::ConvertMarketToInt(nullptr, 3), 3);  // the empty text gives the kind alone
}

TEST(CovertMarket, DecodingOddForms) {
  EXPECT_EQ(Decode(static_cast<int>(0xE0000000u)).result, -1);                 // top bits 111
  EXPECT_EQ(Decode(static_cast<int>(0xA0000000u + (3u << 18))).result, -1);   // product 3
  const Decoded early = Decode(static_cast<int>((1u << 26) | (15u << 22) | 5u));
  EXPECT_EQ(early.result, 2);
  EXPECT_EQ(early.code, "1");
  char kind = 0;
  EXPECT_EQ(CCovertMarket::ConvertMarketToChar(0, nullptr, kind), -1);
}

}  // namespace
