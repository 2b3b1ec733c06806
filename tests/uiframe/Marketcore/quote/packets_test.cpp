// Byte layouts of every logon and request packet the quote links build: one table of expected fields per
// packet, read back little-endian from the bytes.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/blowfish.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Marketcore/QuoteLink.h"
#include "Marketcore/QuoteLogonPackets.h"
#include "Marketcore/QuoteRequests.h"
#include "Marketcore/TradeCalendar.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Field {
  Field(size_t o, int w, int64_t v, std::string t = {}) : offset(o), width(w), value(v), text(std::move(t)) {}
  size_t offset;
  int width;  // 1, 2, 4; negative: that many bytes of `text` (zero-filled)
  int64_t value;
  std::string text;
};

int64_t ReadLE(const Bytes& b, size_t at, int width) {
  uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = v << 8 | b.at(at + static_cast<size_t>(i));
  if (width == 4) return static_cast<int32_t>(v);
  if (width == 2) return static_cast<int16_t>(v);
  return static_cast<int64_t>(v);
}

void ExpectLayout(const char* name, const Bytes& b, size_t size, const std::vector<Field>& fields) {
  SCOPED_TRACE(name);
  ASSERT_EQ(b.size(), size);
  EXPECT_EQ(ReadLE(b, 0, 4), static_cast<int64_t>(size - 14)) << "body length";
  for (const Field& f : fields) {
    if (f.width > 0) {
      int64_t want = f.value;
      if (f.width == 2) want = static_cast<int16_t>(want);
      if (f.width == 4) want = static_cast<int32_t>(want);
      EXPECT_EQ(ReadLE(b, f.offset, f.width), want) << "offset " << f.offset;
    } else {
      std::string want = f.text;
      want.resize(static_cast<size_t>(-f.width), '\0');
      EXPECT_EQ(std::string(b.begin() + static_cast<long>(f.offset), b.begin() + static_cast<long>(f.offset) - f.width),
                want)
          << "offset " << f.offset;
    }
  }
}

// V = 420: bytes (V / 10000) % 100 = 0, (V / 100) % 100 = 4, V % 100 = 20.
constexpr int32_t kV = 420;
constexpr uint32_t kWin = 0x12345601;

TEST(QuotePackets, GuestAndInfoServerLogons) {
  ExpectLayout("321", quotelogon::Guest321(kV, kWin, 1025, "guest", "pelmo"), 164,
               {{4, 2, 321}, {6, 4, kWin}, {10, 4, 1025}, {14, 1, 0}, {15, 1, 4}, {16, 2, 0}, {18, 1, 20},
                {19, 4, 0}, {23, 4, 100}, {27, -32, 0, "guest"}, {59, 4, 0}, {63, -32, 0, "pelmo"}, {95, 4, 0},
                {99, 2, 0}, {101, -63, 0, ""}});
  // The info-server logon: the same layout, user and password cut to 30 characters.
  const std::string longUser(40, 'u');
  ExpectLayout("4100", quotelogon::NewMine4100(kV, kWin, 7, longUser, ""), 164,
               {{4, 2, 4100}, {27, -32, 0, std::string(30, 'u')}, {63, -32, 0, ""}, {23, 4, 100}});
}

TEST(QuotePackets, VersionNumbers) {
  struct Case {
    const char* text;
    int32_t v;
  } cases[] = {{"2.5.0.0420", 420}, {"2.5.0.", 65555}, {"", 65555}, {"1.2.x", 65555}, {"3.0", 65555}, {"9.9.7", 7}};
  for (const auto& c : cases) EXPECT_EQ(quotelogon::ClientVersionNumber(c.text), c.v) << c.text;
  EXPECT_EQ(quotelogon::VersionWithoutDots("2.5.0.0420"), 2500420);
  uint8_t parts[3];
  quotelogon::VersionParts("2.5", parts);
  EXPECT_EQ(parts[0] * 10000 + parts[1] * 100 + parts[2], 50000);
  quotelogon::VersionParts("3.1.4.1", parts);
  EXPECT_EQ(parts[0] * 10000 + parts[1] * 100 + parts[2], 30104);
}

TEST(QuotePackets, TokenLogon778) {
  quotelogon::TokenLogon t;
  t.versionNumber = 2500420;
  t.v = kV;
  t.terminal = quotelogon::TerminalText(77, "ZGV2", 1920, 1080, 16);
  t.user = "abcdefghijklmnopqrst";
  t.tickAndHash = 0xA1B2C3D4;
  t.rightsInForce = 0x411;
  t.token = "tok";
  t.window = kWin;
  const Bytes b = quotelogon::Token778(t);
  // 13 + 64 + 16 + 4 + 4 + 40 + 4 + 4 + 3 + 1 = 153 body bytes.
  ExpectLayout("778", b, 14 + 153,
               {{4, 2, 778}, {6, 4, kWin}, {10, 4, 1}, {14, 4, 2500420}, {18, 4, kV}, {22, 4, 100}, {26, 1, 0},
                {27, -64, 0, "77ZGV2|1920*1080|16"}, {91, -16, 0, "abcdefghijklmno"}, {107, 4, 0xA1B2C3D4},
                {111, 4, 1041}, {115, -40, 0, ""}, {155, 4, 0x411}, {159, 2, 4}, {161, 2, 0}, {163, -3, 0, "tok"},
                {166, 1, 0}});
  t.tocomKicked = true;
  EXPECT_EQ(ReadLE(quotelogon::Token778(t), 111, 4), 0);
}

TEST(QuotePackets, Logon8001EnciphersTheUserField) {
  const std::string key = "QUILLFEN_2486";
  const Bytes field = quotelogon::EncryptUserField("", key);
  const Bytes b = quotelogon::Logon8001(kV, 8, kWin, field);
  ExpectLayout("8001", b, 99,
               {{4, 2, 8001}, {6, 4, kWin}, {10, 4, 0}, {14, 1, 0}, {15, 1, 4}, {16, 2, 0}, {18, 1, 20},
                {19, 2, 513}, {21, 2, 0}, {23, 4, 100}, {59, -36, 0, ""}, {95, 4, 0}});
  EXPECT_EQ(ReadLE(quotelogon::Logon8001(kV, 5, kWin, field), 19, 2), 167);
  EXPECT_EQ(ReadLE(quotelogon::Logon8001(kV, 6, kWin, field), 19, 2), 0);
  // Deciphering the field with the published cipher gives "guest", zero-filled.
  BF_KEY bf;
  BF_set_key(&bf, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
  Bytes plain(b.begin() + 27, b.begin() + 59);
  for (size_t i = 0; i < 32; i += 8) BF_ecb_encrypt(&plain[i], &plain[i], &bf, BF_DECRYPT);
  std::string want = "guest";
  want.resize(32, '\0');
  EXPECT_EQ(std::string(plain.begin(), plain.end()), want);
  // The published zero-key vector: the cipher is the standard one.
  Bytes zero(8, 0);
  BF_set_key(&bf, 8, zero.data());
  BF_ecb_encrypt(zero.data(), zero.data(), &bf, BF_ENCRYPT);
  EXPECT_EQ(zero, (Bytes{0x4E, 0xF9, 0x97, 0x45, 0x61, 0x98, 0xDD, 0x78}));
}

TEST(QuotePackets, HistoryRightsAndAgreementPackets) {
  quotelogon::HistoryLogon h;
  h.version = "2.5.0.0420";
  h.user = "";
  h.diskNumber = 0x01020304;
  h.terminal = "T";
  h.window = kWin;
  ExpectLayout("1006", quotelogon::History1006(h), 164,
               {{4, 2, 1006}, {6, 4, kWin}, {10, 4, 1}, {14, 1, 2}, {15, 1, 5}, {16, 1, 0}, {17, 2, 0},
                {19, 2, 0}, {21, 2, 0}, {23, 4, 100}, {27, -32, 0, "guest"}, {59, 4, 0x01020304},
                {63, -32, 0, "4|2|0|guest"}, {95, 4, 0}, {99, 1, 0}, {100, -64, 0, "T"}});
  ExpectLayout("3", quotelogon::Rights3(false, 7, 0x411, kWin), 23,
               {{4, 2, 3}, {6, 4, kWin}, {10, 4, 1}, {14, 1, 1}, {15, 4, 0x411}, {19, 4, 0}});
  ExpectLayout("3 taken over", quotelogon::Rights3(true, 7, 0x411, kWin), 23, {{14, 1, 0}, {15, 4, 7}});
  ExpectLayout("8148", quotelogon::Cme8148(true, true, kWin), 25,
               {{4, 2, 8148}, {14, 2, 2}, {16, 2, 0}, {18, 1, 1}, {19, 2, 1}, {21, 4, 1024}});
  ExpectLayout("8148 unsigned", quotelogon::Cme8148(false, false, kWin), 25, {{18, 1, 0}, {21, 4, 0}});
}

TEST(QuotePackets, ServerList2501) {
  quotelogon::ServerListRequest r;
  r.md5 = "m5";
  r.device = "DV";
  r.version = "2.5";
  r.tradeVersion = "t1";
  r.uid = "u";
  r.field7 = "f7";
  r.tradeUser = true;
  r.gray = true;
  r.window = kWin;
  const Bytes b = quotelogon::ServerList2501(r);
  const std::string text = "25200$$NorwindPCQiHuo$$t1";
  const std::string acct = "u$$1$$f7$$2";
  const size_t size = 14 + 8 + 2 + 2 + 4 + 2 + 2 + 2 + text.size() + 4 + 1 + 2 + acct.size() + 3;
  ExpectLayout("2501", b, size,
               {{4, 2, 2501}, {6, 4, kWin}, {10, 4, 2}, {14, -8, 0, ""}, {22, 2, 2}, {24, -2, 0, "m5"}, {26, 4, 0},
                {30, 2, 2}, {32, -2, 0, "DV"}, {34, 2, static_cast<int64_t>(text.size())},
                {36, -static_cast<int>(text.size()), 0, text}});
  const size_t tail = 36 + text.size();
  EXPECT_EQ(ReadLE(b, tail, 4), 0);
  EXPECT_EQ(b[tail + 4], 0);
  EXPECT_EQ(ReadLE(b, tail + 5, 2), static_cast<int64_t>(acct.size()));
  EXPECT_EQ(std::string(b.begin() + static_cast<long>(tail + 7), b.begin() + static_cast<long>(tail + 7 + acct.size())),
            acct);
  EXPECT_EQ((Bytes{b[size - 3], b[size - 2], b[size - 1]}), (Bytes{2, 1, 0}));
  r.gray = false;
  EXPECT_EQ(ReadLE(quotelogon::ServerList2501(r), 10, 4), 1);
}

TEST(QuotePackets, Level2Requests) {
  // A worked example body: s1 "ab", s2 "c", s3 "".
  const Bytes b = CRequestFutLevel2::Build8534(kWin, 0x777, "ab", "c", "");
  const Bytes body(b.begin() + 14, b.end());
  EXPECT_EQ(body, (Bytes{0x02, 0x00, 0x61, 0x62, 0x01, 0x02, 0x01, 0x00, 0x63, 0x00, 0x00}));
  ExpectLayout("8534", b, 25, {{4, 2, 8534}, {6, 4, kWin}, {10, 4, 0x777}});
  ExpectLayout("8535", CRequestFutLevel2::Build8535(kWin, 0x777, "a", "", "z"), 14 + 5 + 8 + 36 + 36 + 3 + 2 + 3,
               {{4, 2, 8535}, {10, 4, 0x777}, {14, 1, 2}, {15, 1, 5}, {16, 1, 1}, {17, 2, 0}, {19, 2, 513},
                {21, 2, 0}, {23, 4, -5}, {27, -32, 0, "0"}, {59, 4, 0}, {63, -32, 0, "0"}, {95, 4, 0}, {99, 2, 1},
                {101, -1, 0, "a"}, {102, 2, 0}, {104, 2, 1}, {106, -1, 0, "z"}});
  ExpectLayout("8001 guest", CRequestFutLevel2::BuildGuestLogon(kWin, 11), 99,
               {{4, 2, 8001}, {6, 4, kWin}, {10, 4, 0}, {14, 2, 24585}, {16, 1, 0}, {17, 1, 0}, {18, 1, 91},
                {19, 2, 513}, {21, 2, 0}, {23, 4, -5}, {27, -72, 0, ""}});
}

TEST(QuotePackets, PeriodAndMarketUnitRequests) {
  ExpectLayout("8108", CRequestMarketPeriod::Build8108(1), 20,
               {{4, 2, 8108}, {6, 4, 0}, {10, 4, 1}, {14, 1, 1}, {15, 4, 1}, {19, 1, 100}});
  EXPECT_EQ(ReadLE(CRequestMarketPeriod::Build8108(0), 10, 4), 0);
  const std::string md5(32, 'a');
  ExpectLayout("8109", CRequestMarketPeriod::Build8109(kWin, 1030, md5.c_str(), 1), 54,
               {{4, 2, 8109}, {6, 4, kWin}, {10, 4, 1030}, {14, 1, 1}, {15, 4, 1}, {19, 2, 1},
                {21, -33, 0, md5}});
  // A worked example: markets [10, 11], flag 1.
  const Bytes b = CRequestMarketPeriod::Build8130({10, 11}, 1);
  ExpectLayout("8130", b, 21, {{4, 2, 8130}, {6, 4, 0}, {10, 4, 1}});
  EXPECT_EQ(Bytes(b.begin() + 14, b.end()), (Bytes{0x01, 0x02, 0x00, 0x00, 0x00, 0x0A, 0x0B}));
}

TEST(QuotePackets, HeaderWriterRoundTrip) {
  QuotePacketWriter w;
  const Bytes empty = w.Finish(518, 0xFFFFFFFF, -1);
  EXPECT_EQ(empty.size(), 14u);
  const QuoteRequestHeader h = QuoteRequestHeader::ReadFrom(empty.data());
  EXPECT_EQ(h.bodyLength, 0);
  EXPECT_EQ(h.packetType, 518);
  EXPECT_EQ(h.window, 0xFFFFFFFFu);
  EXPECT_EQ(h.requestId, -1);
}

// The period answers' day arithmetic, as 8108 and 8130 call it.
TEST(QuotePackets, DayArithmetic) {
  struct Case {
    uint32_t date;
    int days;
    uint32_t want;
  } cases[] = {{20241216, 0, 20241216}, {20241231, 1, 20250101}, {20240301, -1, 20240229}, {20230301, -1, 20230228},
               {20241232, 1, 0},        {0, 3, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetOffsetDay(c.date, c.days), c.want) << c.date << "+" << c.days;
  // Period date first, trading date second: a session opened the evening before is 1 day off.
  EXPECT_EQ(static_cast<int32_t>(GetSpanDays(20241216, 20241217)), 1);
  EXPECT_EQ(static_cast<int32_t>(GetSpanDays(20241218, 20241217)), -1);
  EXPECT_EQ(GetSpanDays(20241216, 0), 0u);
}

}  // namespace
