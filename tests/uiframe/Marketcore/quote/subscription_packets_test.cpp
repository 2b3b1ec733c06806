// Byte layouts of the quote-record, snapshot and tick-detail requests, the answer parsers' checks of
// counts and lengths, and the tick-window merge rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Marketcore/CodeDetailPackets.h"
#include "Marketcore/CodeRecordPackets.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/TickWindow.h"

namespace {

using Bytes = std::vector<uint8_t>;

int64_t LE(const Bytes& b, size_t at, int width) {
  uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = v << 8 | b.at(at + static_cast<size_t>(i));
  if (width == 4) return static_cast<int32_t>(v);
  if (width == 2) return static_cast<int16_t>(v);
  return static_cast<int64_t>(v);
}
std::string Text(const Bytes& b, size_t at, size_t n) { return std::string(b.begin() + at, b.begin() + at + n); }
std::string Padded(std::string s, size_t n) {
  s.resize(n, '\0');
  return s;
}

struct Field {
  size_t offset;
  int width;
  int64_t value;
};
void ExpectFields(const Bytes& b, size_t size, const std::vector<Field>& fields) {
  ASSERT_EQ(b.size(), size);
  EXPECT_EQ(LE(b, 0, 4), static_cast<int64_t>(size - 14));
  for (const Field& f : fields) EXPECT_EQ(LE(b, f.offset, f.width), f.value) << "offset " << f.offset;
}

TEST(CodeRecordPackets, SetAndSnapshot8111) {
  const std::vector<MarketCode> codes{{113, "rb2405"}, {220, "IF2406"}};
  const auto set = code_record::Build8111Set(0x5601, codes);
  ASSERT_EQ(set.size(), 1u);
  ExpectFields(set[0], 14 + 9 + 50,
               {{4, 2, 8111}, {6, 4, 0x5601}, {10, 4, 0}, {14, 1, 1}, {15, 4, 1}, {19, 4, 2},
                {23, 4, 1}, {27, 4, 1}, {31, 1, 113}, {48, 4, 1}, {52, 4, 1}, {56, 1, 220}});
  EXPECT_EQ(Text(set[0], 32, 16), Padded("rb2405", 16));
  EXPECT_EQ(Text(set[0], 57, 16), Padded("IF2406", 16));

  // An empty set still tells the server to stop what it pushed.
  const auto empty = code_record::Build8111Set(0x5601, {});
  ASSERT_EQ(empty.size(), 1u);
  ExpectFields(empty[0], 23, {{14, 1, 0}, {19, 4, 0}});

  const Bytes snap = code_record::BuildSnapshot8111(10007, {114, "m2409"}, 0);
  ExpectFields(snap, 14 + 9 + 25,
               {{4, 2, 8111}, {6, 4, 10007}, {10, 4, 1}, {14, 1, 0}, {15, 4, 1}, {19, 4, 1}, {23, 4, 10007},
                {27, 4, 1}, {31, 1, 114}});
  // A code of 16 characters keeps its terminator.
  const Bytes longCode = code_record::BuildSnapshot8111(1, {114, "ABCDEFGHIJKLMNOP"}, 1);
  EXPECT_EQ(Text(longCode, 32, 16), Padded("ABCDEFGHIJKLMNO", 16));
}

TEST(CodeRecordPackets, LargeSetsAreSplitAtTheirCountField) {
  std::vector<int32_t> numbers(600);
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int32_t>(1000 + i);
  const auto p791 = code_record::Build791(7, 0, 1, numbers);
  ASSERT_EQ(p791.size(), 3u);
  const size_t counts[] = {255, 255, 90};
  int32_t next = 1000;
  for (size_t i = 0; i < 3; ++i) {
    ExpectFields(p791[i], 14 + 10 + 4 * counts[i],
                 {{4, 2, 791}, {14, 1, 1}, {15, 4, -1}, {19, 4, 0x0FFFFFFF}, {23, 1, int64_t(counts[i])}});
    for (size_t k = 0; k < counts[i]; ++k) ASSERT_EQ(LE(p791[i], 24 + 4 * k, 4), next++);
  }

  const auto p725 = code_record::Build725(812, 7, 1, 0, std::vector<int32_t>(256, 9));
  ASSERT_EQ(p725.size(), 2u);
  ExpectFields(p725[0], 14 + 2 + 4 * 255, {{4, 2, 812}, {10, 4, 1}, {14, 1, 0}, {15, 1, 255}});
  ExpectFields(p725[1], 14 + 2 + 4, {{15, 1, 1}, {16, 4, 9}});

  // 8111 is bounded by the 16-bit packet length.
  std::vector<MarketCode> many(3000, MarketCode(113, "rb2405"));
  const auto p8111 = code_record::Build8111Set(1, many);
  ASSERT_EQ(p8111.size(), 2u);
  size_t total = 0;
  for (const auto& p : p8111) {
    EXPECT_LE(p.size(), 0xFFFFu);
    total += static_cast<size_t>(LE(p, 19, 4));
  }
  EXPECT_EQ(total, 3000u);
}

TEST(CodeRecordPackets, UnpackableCodesAreLeftOut) {
  const char kind = 1;
  const int good = CCovertMarket::ConvertMarketToInt("600000", kind);
  ASSERT_NE(good, -1);
  const auto numbers = code_record::PackCodeNumbers({{1, "600000"}, {11, "IO2313-C-3500"}});
  EXPECT_EQ(numbers, std::vector<int32_t>{good});
}

struct FixedCase {
  const char* name;
  std::vector<uint8_t> body;
  bool ok;
  size_t count;
};

TEST(CodeRecordPackets, FixedRecordAnswersMustHoldExactlyTheirCount) {
  auto body = [](uint8_t n, size_t records, size_t extra) {
    Bytes b(1 + records * 226 + extra, 0x11);
    b[0] = n;
    return b;
  };
  const FixedCase cases[] = {
      {"two records", body(2, 2, 0), true, 2},
      {"tail bytes", body(2, 2, 10), false, 0},
      {"count larger than body", body(3, 2, 0), false, 0},
      {"count smaller than body", body(1, 2, 0), false, 0},
      {"zero count", body(0, 2, 0), false, 0},
      {"count byte only", body(1, 0, 0), false, 0},
  };
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(c.name);
    code_record::FixedRecords r;
    EXPECT_EQ(code_record::ParseFixedRecords(reinterpret_cast<const char*>(c.body.data()),
                                             static_cast<int32_t>(c.body.size()), 226, r),
              c.ok);
    EXPECT_EQ(r.count, c.count);
  }
}

Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

TEST(CodeRecordPackets, BitMaskedRecordsLandAtTheirPlaces) {
  // Record 1: bits 0 and 2 (market, 17 bytes of code); record 2: adds bit 12 (130 bytes at 51) and
  // second-group bit 28 (4 bytes at 783).
  Bytes b;
  Append(b, U32(0b101 | (1u << 12)));
  Append(b, U32(1u << 28));
  b.push_back(0xEE);
  b.push_back(2);
  for (int rec = 0; rec < 2; ++rec) {
    b.push_back(uint8_t(1 + rec));
    Bytes code = {'6', '0', '0', '0', '0', uint8_t('0' + rec)};
    code.resize(17, 0);
    Append(b, code);
    Bytes block(130, uint8_t(0x40 + rec));
    Append(b, block);
    Append(b, U32(0xA0B0C0D0u + rec));
  }
  std::vector<code_record::BitRecord> out;
  ASSERT_TRUE(code_record::Parse791(reinterpret_cast<const char*>(b.data()), int32_t(b.size()), out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(code_record::BitRecordCode(out[1]), MarketCode(2, "600001"));
  EXPECT_EQ(out[1][51], 0x41);
  EXPECT_EQ(out[1][51 + 129], 0x41);
  EXPECT_EQ(out[1][51 + 130], 0);
  EXPECT_EQ(out[1][783], 0xD1);
  EXPECT_EQ(out[1][786], 0xA0);

  // One byte short: the whole answer is dropped.
  std::vector<code_record::BitRecord> none;
  EXPECT_FALSE(code_record::Parse791(reinterpret_cast<const char*>(b.data()), int32_t(b.size() - 1), none));
  EXPECT_TRUE(none.empty());
  // Only bits 0 and 2: 18 bytes per record.
  Bytes small;
  Append(small, U32(0b101));
  Append(small, U32(0));
  small.push_back(0);
  small.push_back(1);
  small.push_back(113);
  Bytes code(17, 'x');  // no terminator: cut at 16
  Append(small, code);
  ASSERT_TRUE(code_record::Parse791(reinterpret_cast<const char*>(small.data()), int32_t(small.size()), out));
  EXPECT_EQ(code_record::BitRecordCode(out[0]), MarketCode(113, std::string(16, 'x')));
}

Bytes Record8111(uint8_t market, const std::string& code, const Bytes& data) {
  Bytes b{market};
  Append(b, Bytes(code.begin(), code.end()));
  b.resize(17, 0);
  Append(b, U32(uint32_t(data.size())));
  Append(b, data);
  return b;
}

TEST(CodeRecordPackets, Packed8111RecordsAreFramedByTheirLengths) {
  Bytes b = U32(2);
  Append(b, Record8111(113, "rb2405", {1, 2, 3}));
  Append(b, Record8111(114, "m2409", {4}));
  std::vector<code_record::Packed8111> out;
  ASSERT_TRUE(code_record::Parse8111(reinterpret_cast<const char*>(b.data()), int32_t(b.size()), out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].code, "rb2405");
  EXPECT_EQ(out[0].length, 3);
  EXPECT_EQ(out[1].market, 114);
  EXPECT_EQ(out[1].data[0], 4);

  struct Case {
    const char* name;
    Bytes body;
  } bad[] = {
      {"length past the end", [&] { Bytes x = b; x.pop_back(); return x; }()},
      {"count past the end", [&] { Bytes x = b; x[0] = 3; return x; }()},
      {"huge count", [&] { Bytes x = b; x[3] = 0x7F; return x; }()},
      {"negative length", [&] { Bytes x = U32(1); Append(x, Record8111(113, "a", {})); x[18] = 0xFF; x[19] = 0xFF;
                                x[20] = 0xFF; x[21] = 0xFF; return x; }()},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(code_record::Parse8111(reinterpret_cast<const char*>(c.body.data()), int32_t(c.body.size()), out));
    EXPECT_TRUE(out.empty());
  }
}

TEST(CodeDetailPackets, RequestLayouts) {
  const Bytes p901 = code_detail::Build901(901, 0x77, 20001, {1, "600000"}, 1, 93015);
  ExpectFields(p901, 43, {{4, 2, 901}, {6, 4, 0x77}, {10, 4, 20001}, {14, 1, 1}, {38, 1, 1}, {39, 4, 93015}});
  EXPECT_EQ(Text(p901, 15, 23), Padded("600000", 23));

  code_detail::Record8115 r;
  r.first = 20002;
  r.code = {101, "CL2409"};
  r.tradeDate = 20240605;
  r.incremental = 1;
  r.startDate = 20240605;
  r.startTime = 101500;
  r.count = 0;
  const Bytes p8115 = code_detail::Build8115(0x77, 20002, 1, {r});
  ExpectFields(p8115, 14 + 9 + 42,
               {{4, 2, 8115}, {14, 1, 1}, {15, 4, 1}, {19, 4, 1}, {23, 4, 20002}, {27, 4, 1}, {31, 1, 101},
                {48, 4, 20240605}, {52, 1, 1}, {53, 4, 20240605}, {57, 4, 101500}, {61, 4, 0}});

  code_detail::Record8544 q;
  q.owner = 20003;
  q.code = {113, "rb2405"};
  q.startFlag = 1;
  q.startOrCount = 20240605093000LL;
  q.count = 999999;
  const Bytes p8544 = code_detail::Build8544(0x77, 20004, 1, {q});
  ExpectFields(p8544, 14 + 9 + 38,
               {{4, 2, 8544}, {10, 4, 20004}, {23, 4, 20003}, {27, 4, 1}, {31, 1, 113}, {48, 1, 1},
                {49, 4, int32_t(20240605093000LL & 0xFFFFFFFF)}, {53, 4, int32_t(20240605093000LL >> 32)},
                {57, 4, 999999}});
  q.startFlag = 0;
  q.startOrCount = -300;  // a count, sign-extended
  const Bytes neg = code_detail::Build8544(0x77, 1, 1, {q});
  EXPECT_EQ(LE(neg, 49, 4), -300);
  EXPECT_EQ(LE(neg, 53, 4), -1);
}

TEST(CodeDetailPackets, AnswerFramingIsChecked) {
  Bytes d{1};
  Append(d, Bytes(23, 0));
  std::memcpy(d.data() + 1, "600000", 6);
  Append(d, U32(2));
  Append(d, Bytes(28, 0));
  code_detail::DomesticTicks t;
  ASSERT_TRUE(code_detail::Parse515(reinterpret_cast<const char*>(d.data()), int32_t(d.size()), t));
  EXPECT_EQ(t.code, "600000");
  EXPECT_EQ(t.count, 2);
  EXPECT_FALSE(code_detail::Parse515(reinterpret_cast<const char*>(d.data()), int32_t(d.size() - 1), t));

  auto rec = [](bool with8544, const Bytes& data) {
    Bytes b{113};
    Append(b, Bytes{'r', 'b'});
    b.resize(17, 0);
    Append(b, U32(20240605));
    if (with8544) b.push_back(0xCC);
    Append(b, U32(101));
    Append(b, U32(uint32_t(data.size())));
    Append(b, data);
    return b;
  };
  for (bool with8544 : {false, true}) {
    SCOPED_TRACE(with8544 ? "8544" : "8115");
    Bytes b = U32(2);
    Append(b, rec(with8544, {1, 2}));
    Append(b, rec(with8544, {3}));
    std::vector<code_detail::PackedTicks> out;
    ASSERT_TRUE(code_detail::ParsePackedTicks(reinterpret_cast<const char*>(b.data()), int32_t(b.size()), with8544, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].firstIndex, 101);
    EXPECT_EQ(out[0].tradeDate, 20240605);
    EXPECT_EQ(out[1].length, 1);
    EXPECT_FALSE(
        code_detail::ParsePackedTicks(reinterpret_cast<const char*>(b.data()), int32_t(b.size() - 1), with8544, out));
    EXPECT_TRUE(out.empty());
  }
}

// Ticks stand for their server index.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

TEST(TickWindow, FuturesMergeRules) {
  struct Case {
    const char* name;
    int heldFirst, heldLast;
    int date;
    int J, K;
    int wantFirst, wantLast;
  } cases[] = {
      {"continues at the end", 1, 100, 1, 101, 150, 1, 150},
      {"overlaps the end", 1, 100, 1, 90, 150, 1, 150},
      {"gap replaces", 1, 100, 1, 120, 150, 120, 150},
      {"other trading date replaces", 1, 100, 2, 101, 150, 101, 150},
      {"inside is ignored", 1, 100, 1, 10, 20, 1, 100},
      {"before is ignored", 100, 200, 1, 10, 20, 100, 200},
      {"covers replaces", 100, 200, 1, 50, 250, 50, 250},
      {"reaches back", 100, 200, 1, 50, 120, 50, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> ticks = Range(c.heldFirst, c.heldLast);
    int32_t first = c.heldFirst, last = c.heldLast, date = 1;
    tick_window::Merge<int>({ticks, first, last, date}, c.date, c.J, Range(c.J, c.K));
    EXPECT_EQ(first, c.wantFirst);
    EXPECT_EQ(last, c.wantLast);
    EXPECT_EQ(ticks, Range(c.wantFirst, c.wantLast)) << "no tick held twice, none missing";
    EXPECT_EQ(date, c.date);
  }
}

TEST(TickWindow, HostileIndicesNeverReachOutsideTheBatch) {
  std::vector<int> ticks = Range(1, 100);
  int32_t first = 1, last = 100, date = 1;
  tick_window::Merge<int>({ticks, first, last, date}, 1, INT32_MAX - 1, Range(0, 9));
  EXPECT_EQ(last, 100) << "a batch whose end does not fit 32 bits is refused";
  tick_window::Merge<int>({ticks, first, last, date}, 1, INT32_MIN, Range(0, 9));
  EXPECT_EQ(ticks.size(), 100u);
  // The held ticks disagree with their range (a dropped store): merging still stays inside the batch.
  ticks.resize(3);
  tick_window::Merge<int>({ticks, first, last, date}, 1, 95, Range(95, 110));
  EXPECT_EQ(last, 110);
  EXPECT_EQ(ticks.size(), 3u + 10u);
}

TEST(TickWindow, OverseasMergeAppendsOrReplaces) {
  std::vector<int> ticks;
  int32_t first = 0, last = 0, date = 0;
  tick_window::MergeOverseas<int>({ticks, first, last, date}, 5, 1, Range(1, 10));
  EXPECT_EQ(ticks, Range(1, 10));
  tick_window::MergeOverseas<int>({ticks, first, last, date}, 5, 8, Range(8, 15));
  EXPECT_EQ(ticks, Range(1, 15));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 15);
  tick_window::MergeOverseas<int>({ticks, first, last, date}, 5, 30, Range(30, 31));
  EXPECT_EQ(ticks, Range(30, 31));
  EXPECT_EQ(first, 30);
  tick_window::MergeOverseas<int>({ticks, first, last, date}, 6, 32, Range(32, 33));
  EXPECT_EQ(ticks, Range(32, 33)) << "a new trading date starts over";
}

}  // namespace
