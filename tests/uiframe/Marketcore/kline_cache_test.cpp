#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/KLineData.h"
#include "TempTree.h"
#include "win/codepage.h"
#include "win/registry.h"

namespace {

namespace fs = std::filesystem;
using mctest::TempTree;
using Bytes = std::vector<uint8_t>;

// Writes `value` little-endian at `offset`: fixtures are put together from the layout tables, not from
// the encoder under test.
void PutLE(Bytes& b, size_t offset, int width, uint64_t value) {
  if (b.size() < offset + width) b.resize(offset + width);
  for (int i = 0; i < width; ++i) b[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

tagQuoteKLine Bar(uint64_t stamp, uint64_t volume = 0) {
  tagQuoteKLine b;
  b.stamp = stamp;
  b.date = static_cast<int32_t>(stamp / 1000000);
  b.firstDate = b.date;
  b.close = static_cast<float>(stamp % 1000);
  b.volume = volume;
  return b;
}

// One-minute bars from 2024-01-02 09:00, one per minute index (no calendar needed: a stamp per index).
uint64_t MinuteStamp(int i) { return 20240102000000ull + static_cast<uint64_t>(i) * 100; }

Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

class KLineCacheTest : public ::testing::Test {
 protected:
  KLineCacheTest() {
    ConfigCopyHelper::ReleaseInstance();
    CKLineData::ClearAllForTest();
    GetKLineCacheNeighbours() = KLineCacheNeighbours();
    root_ = TempTree::Wide(tree_.MakeDir("userroot"));
    fs::copy_file(mctest::Fixture("configroot/cfglog.ini"), tree_.root() / "userroot/cfglog.ini");
    HKEY key = nullptr;
    const std::wstring sub = L"SOFTWARE\\VZ\\" + std::wstring(GetInstallKey().GetString());
    RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, L"configPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(root_.c_str()),
                   static_cast<DWORD>((root_.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    cache_ = CKLineData::GetInstance();
  }
  ~KLineCacheTest() override {
    CKLineData::ClearAllForTest();
    CKLineData::ReleaseInstance();
    GetKLineCacheNeighbours() = KLineCacheNeighbours();
    ConfigCopyHelper::ReleaseInstance();
  }
  fs::path FileOf(const std::string& rel) const { return tree_.root() / "userroot/Data/HIS" / rel; }

  TempTree tree_;
  std::wstring root_;
  CKLineData* cache_ = nullptr;
};

TEST(KLineRecord, FieldsSitAtTheirOffsetsLittleEndian) {
  tagQuoteKLine b;
  b.date = 20240102;
  b.stamp = 20240102180000ull;
  b.open = 1.5f;
  b.high = 2.5f;
  b.low = 0.5f;
  b.close = 2.0f;
  b.settlement = 1.75f;
  b.average = 1.25f;
  b.reserved = -7;
  b.volume = 0x1122334455667788ull;  // a 64-bit volume, above what 32 bits hold
  b.amount = 0x0102030405060708ull;
  b.openInterest = 99;
  b.extraQuantity = 0xFFFFFFFFFFFFFFFFull;
  b.extraOpenInterest = -2;
  b.customValue = 9;
  b.prevClose = 3.0f;
  b.prevSettlement = 4.0f;
  b.firstDate = 20240101;
  struct Field {
    size_t offset;
    int width;
    uint64_t value;
  };
  const Field fields[] = {
      {0, 4, 20240102},          {4, 8, 20240102180000ull},        {12, 4, FloatBits(1.5f)},
      {16, 4, FloatBits(2.5f)},  {20, 4, FloatBits(0.5f)},          {24, 4, FloatBits(2.0f)},
      {28, 4, FloatBits(1.75f)}, {32, 4, FloatBits(1.25f)},         {36, 4, 0xFFFFFFF9u},
      {40, 8, 0x1122334455667788ull}, {48, 8, 0x0102030405060708ull}, {56, 8, 99},
      {64, 8, 0xFFFFFFFFFFFFFFFFull}, {72, 8, 0xFFFFFFFFFFFFFFFEull}, {80, 4, 9},
      {84, 4, FloatBits(3.0f)},  {88, 4, FloatBits(4.0f)},          {92, 4, 20240101},
  };
  Bytes expected(96, 0);
  for (const Field& f : fields) PutLE(expected, f.offset, f.width, f.value);
  Bytes out(100, 0xCC);  // four guard bytes: the bar is exactly 96
  kline::EncodeBar(b, out.data());
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 96), expected);
  EXPECT_EQ(Bytes(out.begin() + 96, out.end()), Bytes(4, 0xCC));
  EXPECT_TRUE(kline::DecodeBar(out.data()) == b);
}

// The file of a key read once with no file and then given three bars, put together field by field.
Bytes ThreeBarFixture() {
  Bytes f(77 + 96 * 3, 0);
  PutLE(f, 0, 4, 0x2A2B3CD7u);
  PutLE(f, 4 + 0, 2, 113);   // market
  PutLE(f, 4 + 2, 2, 1);     // period
  const char code[] = "rb2405";
  for (size_t i = 0; i < 32; ++i) PutLE(f, 4 + 4 + i, 1, i < 6 ? static_cast<uint8_t>(code[i]) : 0);
  PutLE(f, 4 + 36, 4, 20240102);  // first date
  PutLE(f, 4 + 40, 4, 90100);     // first time
  PutLE(f, 4 + 44, 4, 20240102);  // last date
  PutLE(f, 4 + 48, 4, 90300);     // last time
  PutLE(f, 4 + 52, 4, 3500);      // previous close
  PutLE(f, 4 + 56, 4, 3510);      // previous settlement
  PutLE(f, 4 + 60, 4, 77);        // fourth value
  PutLE(f, 4 + 64, 1, 2);         // precision
  PutLE(f, 4 + 65, 4, 3);         // N
  for (int i = 0; i < 3; ++i) {
    const size_t at = 73 + 96 * i;
    const uint64_t stamp = 20240102090100ull + 100ull * i;
    PutLE(f, at + 0, 4, 2401020901u + i);
    PutLE(f, at + 4, 8, stamp);
    PutLE(f, at + 24, 4, FloatBits(static_cast<float>(100 + i)));
    PutLE(f, at + 40, 8, 5000000000ull + i);
    PutLE(f, at + 92, 4, 2401020901u + i);
  }
  PutLE(f, 73 + 96 * 3, 4, 0x2A2B3CD7u);
  return f;
}

std::vector<tagQuoteKLine> ThreeBars() {
  std::vector<tagQuoteKLine> bars;
  for (int i = 0; i < 3; ++i) {
    tagQuoteKLine b;
    b.date = static_cast<int32_t>(2401020901u + i);
    b.stamp = 20240102090100ull + 100ull * i;
    b.close = static_cast<float>(100 + i);
    b.volume = 5000000000ull + i;
    b.firstDate = b.date;
    bars.push_back(b);
  }
  return bars;
}

TEST_F(KLineCacheTest, SavedFileMatchesTheLayoutFixtureByteForByte) {
  const CodePeriod key(113, 1, "rb2405");
  EXPECT_TRUE(cache_->ReadKLineData(key).empty());
  std::vector<tagQuoteKLine> bars = ThreeBars();
  cache_->SaveKLineData(key, bars, 2, 3500, 3510, 77);

  const Bytes written = ReadBytes(FileOf("113/rb2405_1.dat"));
  ASSERT_EQ(written.size(), 365u);
  EXPECT_EQ(written, ThreeBarFixture());
  EXPECT_EQ(cache_->GetKLinePrecision(key), 2);
  EXPECT_EQ(cache_->GetKLinePrevClose(key), 3500u);
  EXPECT_EQ(cache_->GetKLinePrevSettlement(key), 3510u);
  EXPECT_EQ(static_cast<uint32_t>(cache_->GetStartDate(key)), 2401020901u);
  EXPECT_EQ(static_cast<uint32_t>(cache_->GetEndDate(key)), 2401020903u);
  EXPECT_FALSE(fs::exists(FileOf("113/rb2405_1.dat.tmp")));
  for (const auto& entry : fs::directory_iterator(FileOf("113"))) {
    EXPECT_EQ(entry.path().filename(), "rb2405_1.dat");  // no temporary file left behind
  }
}

TEST_F(KLineCacheTest, ARestartServesTheCachedBarsFromTheFile) {
  const CodePeriod key(113, 1, "rb2405");
  std::vector<tagQuoteKLine> bars = ThreeBars();
  cache_->SaveKLineData(key, bars, 2, 3500, 3510, 77);
  CKLineData::ClearAllForTest();  // a new process: memory empty, files kept

  std::vector<tagQuoteKLine> read;
  EXPECT_TRUE(cache_->ReadKLineData(key, read));
  ASSERT_EQ(read.size(), 3u);
  const std::vector<tagQuoteKLine> expected = ThreeBars();
  EXPECT_TRUE(read == expected);
  EXPECT_EQ(cache_->GetKLinePrevClose(key), 3500u);
  EXPECT_EQ(cache_->GetKLinePrecision(key), 2);
}

TEST_F(KLineCacheTest, InvalidFilesLoadAsEmptyAndTheNextSaveReplacesThem) {
  const Bytes valid = ThreeBarFixture();
  struct Case {
    const char* name;
    Bytes bytes;
    size_t bars;
  };
  Bytes shortFile(valid.begin(), valid.begin() + 72);
  Bytes badMagic = valid;
  badMagic[0] = 0xD8;
  Bytes zeroBars = valid;
  PutLE(zeroBars, 4 + 65, 4, 0);
  Bytes oneByteMore = valid;
  oneByteMore.push_back(0);
  Bytes truncated(valid.begin(), valid.end() - 50);
  Bytes hugeCount = valid;
  PutLE(hugeCount, 4 + 65, 4, 0xFFFFFFFFu);
  Bytes countPastCap(109, 0);  // claims 44,739,243 bars: 77 + 96 * N wraps to 109 in 32 bits
  std::copy(valid.begin(), valid.begin() + 73, countPastCap.begin());
  PutLE(countPastCap, 4 + 65, 4, 44739243u);
  Bytes badTrailer = valid;
  badTrailer.back() = 0;
  const Case cases[] = {
      {"72 bytes", shortFile, 0},          {"wrong magic", badMagic, 0},  {"N = 0", zeroBars, 0},
      {"one byte more", oneByteMore, 0},   {"cut in a bar", truncated, 0}, {"N = 2^32 - 1", hugeCount, 0},
      {"size that wraps in 32 bits", countPastCap, 0},
      {"trailing magic wrong", badTrailer, 3},
      {"empty", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKLineData::ClearAllForTest();
    const CodePeriod key(113, 1, "rb2405");
    tree_.WriteFile("userroot/Data/HIS/113/rb2405_1.dat", std::string(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(cache_->ReadKLineData(key).size(), c.bars);

    std::vector<tagQuoteKLine> bars = ThreeBars();
    cache_->SaveKLineData(key, bars, 2, 3500, 3510, 77);
    EXPECT_EQ(ReadBytes(FileOf("113/rb2405_1.dat")), valid);
  }
}

TEST_F(KLineCacheTest, DoLoadKeepsTheHeaderUntouchedForAWrongMagicAndTakesItForAWrongSize) {
  Bytes f = ThreeBarFixture();
  f.push_back(0);
  const auto path = tree_.WriteFile("x/size.dat", std::string(f.begin(), f.end()));
  KLineFileHeader header;
  std::vector<tagQuoteKLine> bars(1);
  EXPECT_FALSE(cache_->DoLoadKLineData(TempTree::Wide(path), header, bars));
  EXPECT_EQ(header.count, 3u);
  EXPECT_EQ(bars.size(), 1u);

  f[0] = 0;
  const auto tagged = tree_.WriteFile("x/magic.dat", std::string(f.begin(), f.end()));
  KLineFileHeader untouched;
  untouched.precision = 9;
  EXPECT_FALSE(cache_->DoLoadKLineData(TempTree::Wide(tagged), untouched, bars));
  EXPECT_EQ(untouched.precision, 9);
  EXPECT_EQ(untouched.count, 0u);
  EXPECT_FALSE(cache_->DoLoadKLineData(TempTree::Wide(tree_.root() / "x/missing.dat"), untouched, bars));

  // Larger than any valid file (over a million bars): refused before it is mapped. Sparse, so it costs no disk.
  const Bytes fixture = ThreeBarFixture();
  const auto huge = tree_.WriteFile("x/huge.dat", std::string(fixture.begin(), fixture.end()));
  fs::resize_file(huge, 200ull << 20);
  untouched = KLineFileHeader();
  EXPECT_FALSE(cache_->DoLoadKLineData(TempTree::Wide(huge), untouched, bars));
  EXPECT_EQ(untouched.count, 0u);
  EXPECT_EQ(bars.size(), 1u);
}

// Stamps as small numbers for readability; volume 1 marks a stored bar, 2 an incoming one.
std::vector<tagQuoteKLine> Bars(std::initializer_list<uint64_t> stamps, uint64_t mark) {
  std::vector<tagQuoteKLine> out;
  for (uint64_t s : stamps) out.push_back(Bar(20240102000000ull + s, mark));
  return out;
}

TEST_F(KLineCacheTest, MergeKeepsIncomingOnTiesAndStoredBarsOutsideTheIncomingSpan) {
  struct Case {
    const char* name;
    std::vector<tagQuoteKLine> stored;
    std::vector<tagQuoteKLine> incoming;
    std::vector<std::pair<uint64_t, uint64_t>> expected;  // stamp offset, mark
  };
  const Case cases[] = {
      {"into nothing", {}, Bars({1, 2}, 2), {{1, 2}, {2, 2}}},
      {"after, no overlap: history replaced", Bars({1, 2}, 1), Bars({3, 4}, 2), {{3, 2}, {4, 2}}},
      {"before, no overlap: history replaced", Bars({5, 6}, 1), Bars({1, 2}, 2), {{1, 2}, {2, 2}}},
      {"first stamp ties the last stored", Bars({1, 2, 3}, 1), Bars({3, 4}, 2), {{1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"inside: both sides survive", Bars({1, 2, 3, 4, 5}, 1), Bars({2, 4}, 2),
       {{1, 1}, {2, 2}, {4, 2}, {5, 1}}},
      {"last stamp ties the first stored", Bars({4, 5}, 1), Bars({2, 4}, 2), {{2, 2}, {4, 2}, {5, 1}}},
      {"covers everything", Bars({2, 3}, 1), Bars({1, 4}, 2), {{1, 2}, {4, 2}}},
      {"nothing incoming", Bars({1, 2}, 1), {}, {{1, 1}, {2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<tagQuoteKLine> stored = c.stored;
    std::vector<tagQuoteKLine> incoming = c.incoming;
    cache_->DoMergeKLineData(CodePeriod(113, 1, "rb2405"), stored, incoming);
    std::vector<std::pair<uint64_t, uint64_t>> got;
    for (const tagQuoteKLine& b : stored) got.emplace_back(b.stamp - 20240102000000ull, b.volume);
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(KLineCacheTest, ANonOverlappingSaveReplacesTheHistoryOnDiskToo) {
  const CodePeriod key(113, 1, "rb2405");
  std::vector<tagQuoteKLine> old = Bars({1, 2, 3}, 1);
  cache_->SaveKLineData(key, old, 0, 0, 0, 0);
  std::vector<tagQuoteKLine> later = Bars({10, 11}, 2);
  cache_->SaveKLineData(key, later, 0, 0, 0, 0);
  EXPECT_EQ(ReadBytes(FileOf("113/rb2405_1.dat")).size(), 77u + 96 * 2);
  CKLineData::ClearAllForTest();
  const auto& reread = cache_->ReadKLineData(key);
  ASSERT_EQ(reread.size(), 2u);
  EXPECT_EQ(reread[0].volume, 2u);
}

TEST_F(KLineCacheTest, IntradayKeysKeepTheNewest6000BarsDayBarsAll) {
  for (int period : {1, 7}) {
    SCOPED_TRACE(period);
    const CodePeriod key(113, period, "rb2405");
    std::vector<tagQuoteKLine> bars;
    for (int i = 0; i < 6001; ++i) bars.push_back(Bar(MinuteStamp(i)));
    cache_->SaveKLineData(key, bars, 0, 0, 0, 0);
    const auto& stored = cache_->ReadKLineData(key);
    const size_t expected = period == 7 ? 6001 : 6000;
    ASSERT_EQ(stored.size(), expected);
    EXPECT_EQ(stored.back().stamp, MinuteStamp(6000));
    EXPECT_EQ(stored.front().stamp, MinuteStamp(period == 7 ? 0 : 1));
    const auto file = FileOf("113/rb2405_" + std::to_string(period) + ".dat");
    EXPECT_EQ(fs::file_size(file), 77 + 96 * expected);
  }
}

TEST_F(KLineCacheTest, AnEmptySaveChangesNothing) {
  const CodePeriod key(113, 1, "rb2405");
  std::vector<tagQuoteKLine> bars = ThreeBars();
  cache_->SaveKLineData(key, bars, 2, 3500, 3510, 77);
  const Bytes before = ReadBytes(FileOf("113/rb2405_1.dat"));
  std::vector<tagQuoteKLine> none;
  cache_->SaveKLineData(key, none, 5, 1, 1, 1);
  EXPECT_EQ(ReadBytes(FileOf("113/rb2405_1.dat")), before);
  EXPECT_EQ(cache_->ReadKLineData(key).size(), 3u);
  EXPECT_EQ(cache_->GetKLinePrecision(key), 2);
  EXPECT_EQ(cache_->GetKLinePrevClose(key), 3500u);

  // A key never read: no file is made either.
  cache_->SaveKLineData(CodePeriod(113, 1, "ag2406"), none, 5, 1, 1, 1);
  EXPECT_FALSE(fs::exists(FileOf("113/ag2406_1.dat")));
}

TEST_F(KLineCacheTest, AFailedWriteKeepsTheOldFileAndTheMergedBarsInMemory) {
  const CodePeriod key(113, 1, "rb2405");
  std::vector<tagQuoteKLine> bars = ThreeBars();
  cache_->SaveKLineData(key, bars, 2, 3500, 3510, 77);
  const Bytes before = ReadBytes(FileOf("113/rb2405_1.dat"));
  // The folder becomes unwritable: the temporary file cannot be made, so the rename never happens.
  fs::permissions(FileOf("113"), fs::perms::owner_read | fs::perms::owner_exec);
  const bool canStillWrite = std::ofstream(FileOf("113/probe")).is_open();  // root ignores permissions
  std::vector<tagQuoteKLine> more = {Bar(20240102090300ull, 2), Bar(20240102090400ull, 2)};
  cache_->SaveKLineData(key, more, 2, 3500, 3510, 77);
  fs::permissions(FileOf("113"), fs::perms::owner_all);
  EXPECT_EQ(cache_->ReadKLineData(key).size(), 4u);
  if (!canStillWrite) {
    EXPECT_EQ(ReadBytes(FileOf("113/rb2405_1.dat")), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(FileOf("113")), fs::directory_iterator()), 1);
  }

  // A folder in the file's place cannot be renamed over (whoever runs this): no temporary file is left.
  const CodePeriod blocked(113, 5, "rb2405");
  tree_.WriteFile("userroot/Data/HIS/113/rb2405_5.dat/keep", "x");
  std::vector<tagQuoteKLine> five = ThreeBars();
  cache_->SaveKLineData(blocked, five, 0, 0, 0, 0);
  EXPECT_EQ(cache_->ReadKLineData(blocked).size(), 3u);
  EXPECT_TRUE(fs::exists(FileOf("113/rb2405_5.dat/keep")));
  for (const auto& entry : fs::directory_iterator(FileOf("113"))) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "rb2405_1.dat" || name == "rb2405_5.dat" || name == "probe") << name;
  }
}

TEST_F(KLineCacheTest, LongCodesAreTruncatedInTheHeaderButNotInTheFileName) {
  const std::string code(40, 'A');
  const CodePeriod key(101, 7, code);
  std::vector<tagQuoteKLine> bars = Bars({1}, 1);
  cache_->SaveKLineData(key, bars, 0, 0, 0, 0);
  const Bytes f = ReadBytes(FileOf("101/" + code + "_7.dat"));
  ASSERT_EQ(f.size(), 77u + 96);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[8])), std::string(31, 'A'));
  EXPECT_EQ(f[8 + 31], 0);
}

TEST_F(KLineCacheTest, CodesThatWouldLeaveTheCacheFolderAreNeverWritten) {
  for (const char* code : {"../../escape", "a/b", "..", "a\\b", ""}) {
    SCOPED_TRACE(code);
    const CodePeriod key(113, 1, code);
    EXPECT_TRUE(cache_->GetCodePeriodFileName(key, 0).empty());
    std::vector<tagQuoteKLine> bars = Bars({1}, 1);
    cache_->SaveKLineData(key, bars, 0, 0, 0, 0);
    EXPECT_EQ(cache_->ReadKLineData(key).size(), 1u);  // memory still serves the bars
  }
  EXPECT_FALSE(fs::exists(tree_.root() / "userroot/escape_1.dat"));
  EXPECT_FALSE(fs::exists(tree_.root() / "userroot/Data/escape_1.dat"));
}

TEST_F(KLineCacheTest, PrecisionOfAKeyNeverReadComesFromTheMarketUnit) {
  const CodePeriod key(113, 1, "rb2405");
  EXPECT_EQ(cache_->GetKLinePrecision(key), 0);  // no market information yet
  GetKLineCacheNeighbours().marketUnitPrecision = [](const MarketCode& c, uint8_t& p) {
    p = c.market == 113 ? 3 : 0;
    return c.market == 113;
  };
  EXPECT_EQ(cache_->GetKLinePrecision(key), 3);
  EXPECT_EQ(cache_->GetKLinePrecision(CodePeriod(114, 1, "m2405")), 0);
  EXPECT_EQ(cache_->GetKLinePrevClose(key), 0u);
  EXPECT_EQ(cache_->GetKLinePrevSettlement(key), 0u);
}

TEST_F(KLineCacheTest, ContinuationKeysUseTheMonthFileAndTheirOwnMaps) {
  GetKLineCacheNeighbours().historyContinuation = [](const MarketCode& c) { return c.code != "rb888"; };
  struct Case {
    CodePeriod key;
    const char* file;
  };
  const Case cases[] = {
      {{113, 7, "rb2405"}, "113\\rb2405_7_month.dat"},  {{113, 12, "rb2405"}, "113\\rb2405_12_month.dat"},
      {{113, 1, "rb2405"}, "113\\rb2405_1.dat"},        {{113, 7, "rb888"}, "113\\rb888_7.dat"},
      {{101, 7, "CL2405"}, "101\\CL2405_7.dat"},        {{225, 9, "si2405"}, "225\\si2405_9_month.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(cache_->GetCodePeriodFileName(c.key, 0), root_ + L"\\Data\\HIS\\" + win::MultiByteToWide(c.file, CP_UTF8));
  }
  EXPECT_EQ(cache_->GetCodePeriodFileName(CodePeriod(113, 1, "rb2405"), 1), root_ + L"\\Data\\HIS\\113\\rb2405_1_month.dat");
  EXPECT_EQ(cache_->GetCodePeriodFileName(CodePeriod(113, 7, "rb2405"), 2), root_ + L"\\Data\\HIS\\113\\rb2405_7.dat");

  const CodePeriod key(113, 7, "rb2405");
  std::vector<tagQuoteKLine> bars = Bars({1, 2}, 1);
  cache_->SaveKLineData(key, bars, 1, 0, 0, 0);
  EXPECT_TRUE(fs::exists(FileOf("113/rb2405_7_month.dat")));
  GetKLineCacheNeighbours().historyContinuation = [](const MarketCode&) { return false; };
  EXPECT_TRUE(cache_->ReadKLineData(key).empty());  // the plain key is another entry
}

TEST_F(KLineCacheTest, DeletingACodeRemovesItsFilesAndEmptiesItsKeys) {
  GetKLineCacheNeighbours().allPeriodsWithMinuteLine = [](uint8_t) { return std::vector<int>{1, 7, 600}; };
  GetKLineCacheNeighbours().relatedContinuationCodes = [](const MarketCode&) {
    return std::vector<MarketCode>{MarketCode(113, "rb2410")};
  };
  const MarketCode code(113, "rb2405");
  for (const CodePeriod& key : {CodePeriod(113, 1, "rb2405"), CodePeriod(113, 7, "rb2405"),
                                CodePeriod(113, 7, "rb2410"), CodePeriod(113, 7, "rb2501")}) {
    std::vector<tagQuoteKLine> bars = Bars({1}, 1);
    cache_->SaveKLineData(key, bars, 0, 0, 0, 0);
  }
  tree_.WriteFile("userroot/Data/HIS/113/rb2405_7_month.dat", "x");

  cache_->DeleteKLineData(code);
  EXPECT_FALSE(fs::exists(FileOf("113/rb2405_1.dat")));
  EXPECT_FALSE(fs::exists(FileOf("113/rb2405_7.dat")));
  EXPECT_FALSE(fs::exists(FileOf("113/rb2405_7_month.dat")));
  EXPECT_FALSE(fs::exists(FileOf("113/rb2410_7.dat")));
  EXPECT_TRUE(fs::exists(FileOf("113/rb2501_7.dat")));
  EXPECT_TRUE(cache_->ReadKLineData(CodePeriod(113, 1, "rb2405")).empty());
  EXPECT_TRUE(cache_->ReadKLineData(CodePeriod(113, 7, "rb2410")).empty());
  EXPECT_EQ(cache_->ReadKLineData(CodePeriod(113, 7, "rb2501")).size(), 1u);
  EXPECT_EQ(cache_->GetKLinePrecision(CodePeriod(113, 1, "rb2405")), 0);  // headers stay

  // An emptied key stays in memory; removing it makes the next read look at the disk again.
  const CodePeriod key(113, 1, "rb2405");
  const Bytes fixture = ThreeBarFixture();
  tree_.WriteFile("userroot/Data/HIS/113/rb2405_1.dat", std::string(fixture.begin(), fixture.end()));
  EXPECT_TRUE(cache_->ReadKLineData(key).empty());
  cache_->DeleteKLinePeriodDataInMenory(key);
  EXPECT_EQ(cache_->ReadKLineData(key).size(), 3u);
}

TEST_F(KLineCacheTest, WithoutThePeriodListNothingIsDeleted) {
  const CodePeriod key(113, 1, "rb2405");
  std::vector<tagQuoteKLine> bars = Bars({1}, 1);
  cache_->SaveKLineData(key, bars, 0, 0, 0, 0);
  cache_->DeleteKLineData(MarketCode(113, "rb2405"));
  EXPECT_TRUE(fs::exists(FileOf("113/rb2405_1.dat")));
  EXPECT_EQ(cache_->ReadKLineData(key).size(), 1u);
}

}  // namespace
