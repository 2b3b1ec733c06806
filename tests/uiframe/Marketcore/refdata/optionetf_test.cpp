// ETF options from answer 719: records unpacked and converted, the T-list indexes, the cache file and its
// checks, and the store restored from the cache.
#include <zlib.h>

#include <cstring>
#include <filesystem>

#include "ConfigFixture.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "Marketcore/refdata/RefDataHooks.h"

namespace {

struct Rec {
  const char* code;
  char market;
  const char* underlying;
  char underlyingMarket;
  const char* kind;
  char callPut;
  double strike;
  int32_t group, expire;
  const char* status;
};

std::string Record(const Rec& r) {
  std::string s(kOptionInfoRecordSize, '\0');
  auto put32 = [&](size_t at, int32_t v) { std::memcpy(&s[at], &v, 4); };
  put32(0, CCovertMarket::ConvertMarketToInt(r.code, r.market));
  put32(4, CCovertMarket::ConvertMarketToInt(r.underlying, r.underlyingMarket));
  std::memcpy(&s[8], r.kind, 3);
  s[11] = 'E';
  s[12] = r.callPut;
  put32(13, 10000);
  std::memcpy(&s[17], &r.strike, 8);
  put32(33, r.group);
  put32(41, r.expire);
  s[53] = 'N';
  std::memcpy(&s[74], r.status, std::min<size_t>(8, std::strlen(r.status)));
  return s;
}

std::string List(const std::vector<Rec>& recs) {
  std::string s(4, '\0');
  const int32_t n = static_cast<int32_t>(recs.size());
  std::memcpy(s.data(), &n, 4);
  for (const Rec& r : recs) s += Record(r);
  return s;
}

std::string Pack(const std::string& raw) {
  uLongf len = compressBound(static_cast<uLong>(raw.size()));
  std::string out(len, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
  out.resize(len);
  return out;
}

class EtfTest : public ::testing::Test {
 protected:
  EtfTest() {
    COptionDataFuture::ReleaseInstance();
    GetRefDataHooks() = RefDataHooks{};
    GetRefDataHooks().attachOptionDetail = [this](const MarketCode& c, const OptionDetail& d) {
      details_[c] = d;
      return true;
    };
    GetRefDataHooks().postBroadcastCommand = [this](int c, int) { broadcasts_ += c == 85; };
    InstallOptionStoreHooks();
  }
  ~EtfTest() override {
    COptionDataFuture::ReleaseInstance();
    GetRefDataHooks() = RefDataHooks{};
    GetDictHooks() = DictHooks{};
  }
  static COptionDataFuture* S() { return COptionDataFuture::GetInstance(); }
  void Answer(const std::string& md5, const std::string& raw) {
    const std::string packed = Pack(raw);
    GetDictHooks().on719Item(1, md5, reinterpret_cast<const unsigned char*>(packed.data()), packed.size());
  }
  std::filesystem::path CacheFile() const { return root_.root() / "quote/etf_option.dat"; }

  mctest::UserRoot root_;
  std::map<MarketCode, OptionDetail> details_;
  int broadcasts_ = 0;
};

const std::vector<Rec> kRecs = {
    {"10004001", 10, "510050", 1, "ETF", 'C', 2.5, 20250625, 20250625, "0000E"},
    {"10004002", 10, "510050", 1, "ETF", 'P', 2.5, 20250625, 20250625, "1011A"},
    {"10004003", 10, "510050", 1, "ETF", 'C', 2.4, 20250625, 20250625, "000"},
    {"10004004", 10, "510050", 1, "XYZ", 'C', 2.5, 20250924, 20250924, ""},
    {"10004005", 10, "510050", 1, "ETF", 'C', 2.5, 20250625, 20250626, ""},  // the call of 2.5 again
    {"10004006", 11, "510050", 1, "ETF", 'C', 9.9, 20250625, 20250625, ""},  // market 11: no index
};

TEST_F(EtfTest, AnswerBuildsIndexesAndCache) {
  ASSERT_NE(CCovertMarket::ConvertMarketToInt("10004001", 10), -1);
  Answer("abc123", List(kRecs));
  EXPECT_EQ(S()->GetStkOptionMd5(), "abc123");
  EXPECT_EQ(broadcasts_, 1);
  const MarketCode u(1, "510050");
  const auto& pairs = S()->Get_ETF_UnderlyingCallAndPutOptionList(u);
  ASSERT_EQ(pairs.size(), 3u);  // 2.4 and 2.5 in June, 2.5 in September
  EXPECT_EQ(pairs[0].call.code, "10004003");
  EXPECT_EQ(pairs[1].call.code, "10004005");
  EXPECT_EQ(pairs[1].put.code, "10004002");
  EXPECT_EQ(pairs[2].index, 2);
  EXPECT_EQ(S()->Get_ETF_UnderlyingMarketCodeList(u).size(), 6u);  // twice the pairs
  EXPECT_EQ(S()->Find_ETF_UnderlyingCallAndPutOptionByStrikePrice(u, 20250924, 2.5).call.code, "10004004");
  EXPECT_EQ(S()->Get_ETF_OptionExpirationDateList(u), (std::vector<int>{20250625, 20250924}));
  EXPECT_EQ(S()->FindUnderlyingOptionMarket(u), 10);
  EXPECT_EQ(S()->FindUnderlyingOptionMarket(-1), 0xFFFF);
  EXPECT_EQ(S()->Get_ETF_OptionUnderlyingInfoByOptionCode({10, "10004002"}).underlying, u);
  EXPECT_EQ(S()->Get_ETF_Option2SameVarietyList({10, "10004003"}, kOptionShowPut),
            (std::vector<MarketCode>{{}}));  // 2.4 has no put, same expiry date 20250625 only
  EXPECT_EQ(details_.count(MarketCode(11, "10004006")), 0u);

  const OptionDetail& a = details_.at(MarketCode(10, "10004001"));
  EXPECT_EQ(std::vector<int32_t>(a.status, a.status + 5), (std::vector<int32_t>{0, 2, 4, 6, 9}));
  const OptionDetail& b = details_.at(MarketCode(10, "10004002"));
  EXPECT_EQ(std::vector<int32_t>(b.status, b.status + 5), (std::vector<int32_t>{1, 2, 5, 7, 8}));
  const OptionDetail& c = details_.at(MarketCode(10, "10004003"));
  EXPECT_EQ(std::vector<int32_t>(c.status, c.status + 5), (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(details_.at(MarketCode(10, "10004004")).underlyingKind, 0);
  EXPECT_EQ(a.underlyingKind, 1);
  EXPECT_EQ(b.callPut, 1);
  EXPECT_EQ(a.flag, 1);

  EXPECT_TRUE(S()->Get_ETF_OptionTypeList().empty());  // the underlying has no quote record
  GetRefDataHooks().getStock = [](const MarketCode& c) -> std::optional<RefStock> {
    if (c == MarketCode(1, "510050")) return RefStock{c, 1, "50ETF", 1};
    return std::nullopt;
  };
  const int id = CCovertMarket::ConvertMarketToInt("510050", 1);
  EXPECT_EQ(S()->Get_ETF_OptionTypeList(), (std::vector<DerurirOptionType>{{id, "50ETF"}}));
  EXPECT_EQ(S()->Get_ETF_VarietyStockID("50ETF"), id);
  EXPECT_EQ(S()->Get_ETF_VarietyStockID("none"), 0);
  EXPECT_EQ(S()->GetDefaultMarketOptionList().size(), 1u);  // the ETF list, last and alone here
  std::vector<MarketCode> ids = {{10, "10004001"}};
  S()->Update_ETF_MarketCodeListByStockID(id, ids);
  EXPECT_EQ(S()->Get_ETF_OptionListByMarketCodeAndDate(u, 20250101), S()->Get_ETF_OptionListByMarketCodeAndDate(u, 0));
  EXPECT_EQ(S()->Get_ETF_MarketCodeList(u).size(), 1u);

  // The next start reads the cache.
  ASSERT_TRUE(std::filesystem::exists(CacheFile()));
  COptionDataFuture::ReleaseInstance();
  EXPECT_EQ(S()->GetStkOptionMd5(), "abc123");
  EXPECT_EQ(S()->Get_ETF_UnderlyingCallAndPutOptionList(u).size(), 3u);
}

TEST_F(EtfTest, UnusableListsAndCachesChangeNothing) {
  Answer("good", List(kRecs));
  const auto cache = root_.Read("quote/etf_option.dat");
  std::string shortList = List(kRecs);
  shortList.resize(4 + kOptionInfoRecordSize / 2);  // announces six, holds half of one
  for (const std::string& raw : {std::string("\0\0\0\0", 4), shortList, std::string("\xFF\xFF\xFF\xFF", 4)}) {
    Answer("bad", raw);
    EXPECT_EQ(S()->GetStkOptionMd5(), "good");
    EXPECT_EQ(S()->Get_ETF_UnderlyingCallAndPutOptionList({1, "510050"}).size(), 3u);
    EXPECT_EQ(root_.Read("quote/etf_option.dat"), cache);
  }
  GetDictHooks().on719Item(1, "x", reinterpret_cast<const unsigned char*>("not zlib"), 8);
  GetDictHooks().on719Item(1, "x", nullptr, 0);
  EXPECT_EQ(S()->GetStkOptionMd5(), "good");

  int version = 0;
  std::vector<char> md5, data;
  const std::wstring path = S()->Get_ETF_Option_StoreFileName();
  EXPECT_TRUE(COptionDataFuture::DoLoad_ETF_Data(path, version, md5, data));
  struct Bad {
    const char* name;
    std::string bytes;
  };
  std::string longer = cache + "x", shorter = cache.substr(0, cache.size() - 1), zeroVersion = cache;
  std::memset(&zeroVersion[4], 0, 4);
  std::string hugeMd5 = cache;
  const int32_t big = 0x7FFFFFF0;
  std::memcpy(&hugeMd5[8], &big, 4);
  const Bad bad[] = {{"one byte longer", longer}, {"one byte shorter", shorter}, {"version 0", zeroVersion},
                     {"md5 length past the end", hugeMd5}, {"tiny", "abc"}};
  for (const Bad& b : bad) {
    root_.Write("quote/etf_option.dat", b.bytes);
    EXPECT_FALSE(COptionDataFuture::DoLoad_ETF_Data(path, version, md5, data)) << b.name;
  }
}

}  // namespace
