#include <sqlite3.h>

#include "DictFixture.h"
#include "Marketcore/Digests.h"
#include "Marketcore/dict/StockDictDownload.h"
#include "Marketcore/dict/StockDictModule.h"

namespace {

std::string B64(const std::string& s) {
  std::string out;
  Base64Encode(s, out);
  return out;
}

std::string Row(int market, const std::string& code, const std::string& name, int type = 1, int status = 1,
                const std::string& pinyin = "PY") {
  return std::to_string(market) + "," + code + "," + std::to_string(market) + "_" + code + "," + B64(name) + "," +
         std::to_string(type) + "," + std::to_string(status) + ",x,0,0," + pinyin;
}

TEST(StockDictDownloadTest, IncrementTable) {
  struct Case {
    const char* what;
    std::string body;
    bool ok;
    size_t rows;
    const wchar_t* errorStart;
  };
  const std::string r1 = Row(113, "rb2505", "螺纹钢"), r2 = Row(114, "m2505", "豆粕");
  const Case cases[] = {
      {"header only", "0,5,abc", true, 0, L""},
      {"rows with a final LF", "2,6,m\n" + r1 + "\n" + r2 + "\n", true, 2, L""},
      {"two final LFs", "2,6,m\n" + r1 + "\n" + r2 + "\n\n", false, 0, L"[StockDictDownload]数据解析错误，数据总行数不匹配。"},
      {"fewer rows than said", "3,6,m\n" + r1 + "\n" + r2, false, 0, L"[StockDictDownload]数据解析错误，数据总行数不匹配。"},
      {"nine fields", "1,6,m\n113,a,k,,1,1,x,0,0", false, 0, L"[StockDictDownload]数据解析错误, 行号:1, 内容:"},
      {"eleven fields", "1,6,m\n" + r1 + ",extra", true, 1, L""},
      {"name not Base64", "1,6,m\n113,a,k,@@@,1,1,x,0,0,PY", false, 0, L"[StockDictDownload]数据解析错误, 行号:1"},
      {"header without checksum", "0,5", false, 0, L"[StockDictDownload]数据解析错误，数据版本信息解析错误。0,5"},
      {"empty body", "", false, 0, L"[StockDictDownload]数据解析错误，数据版本信息解析错误。"}};
  for (const Case& c : cases) {
    StockDictResult r;
    const CString error = ParseStockDictData(c.body.data(), c.body.size(), r);
    EXPECT_EQ(error.IsEmpty(), c.ok) << c.what;
    EXPECT_EQ(std::wstring(error.GetString()).rfind(c.errorStart, 0), 0u) << c.what;
    if (c.ok) {
      EXPECT_EQ(r.rows.size(), c.rows) << c.what;
    }
  }
  StockDictResult r;
  const std::string crlf = "2,7,sum\r\n" + r1 + "\r\n113,x,k,,2,3,x,4,5,AB\r\n";
  ASSERT_TRUE(ParseStockDictData(crlf.data(), crlf.size(), r).IsEmpty());
  EXPECT_EQ(r.version.version, 7);
  EXPECT_EQ(r.version.md5, "sum\r");
  EXPECT_EQ(r.rows[0].name, "螺纹钢");
  EXPECT_EQ(r.rows[1].name, "");
  EXPECT_EQ(r.rows[1].pinyin, "AB\r");
  EXPECT_EQ(r.rows[1].flag, 4);
  EXPECT_EQ(r.rows[1].bigType, 5);
}

TEST(StockDictDownloadTest, AssistantTable) {
  StockAssistResult r;
  const std::string short3 = R"({"md5":"m","size":4,"ver":2,"list":[{"m":1},{"m":2},{"m":3}]})";
  EXPECT_TRUE(ParseStockAssistData(short3.data(), short3.size(), r).IsEmpty());
  EXPECT_TRUE(r.items.empty());
  const std::string ok = R"({"md5":"m","size":1,"ver":2,"list":[{"m":1,"c":"x","id":"i","mf":{"mc":"铜","mt":4}}]})";
  EXPECT_TRUE(ParseStockAssistData(ok.data(), ok.size(), r).IsEmpty());
  ASSERT_EQ(r.items.size(), 1u);
  EXPECT_EQ(r.items[0].mt, 4);
  EXPECT_EQ(GbkToWString(r.items[0].mc.c_str()), L"铜");
  const std::string none = R"({"md5":"m","size":1,"ver":2,"list":null})";
  EXPECT_EQ(std::wstring(ParseStockAssistData(none.data(), none.size(), r).GetString()), L"[StockInfoDownload]辅表无数据更新");
  EXPECT_EQ(std::wstring(ParseStockAssistData("{", 1, r).GetString()), L"[StockInfoDownload]辅表数据转换生成错误！");
}

class StockDictModuleTest : public dicttest::DictTest {
 protected:
  StockDictModuleTest() {
    MakePristine();
    GetDictHooks().quoteTableHost = [] { return std::wstring(); };  // no service: nothing goes out
  }
  ~StockDictModuleTest() override { StockDictModule::ReleaseInstance(); }

  void MakePristine(int uid = 0) {
    const auto path = program_ / "trade/data/newname.bak";
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "create table stockDict(key TEXT PRIMARY KEY, market int, code TEXT, name TEXT, pinyin TEXT, status "
                 "int, shortType int, bigType int, flag int);"
                 "create table stockDictVersion(uid int PRIMARY KEY, version int, count int, md5 char(32));",
                 nullptr, nullptr, nullptr);
    const std::string v = "insert into stockDictVersion values (" + std::to_string(uid) + ", 3, 0, 'seed');";
    sqlite3_exec(db, v.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }

  void Feed(const std::string& body) {
    StockDictModule* m = StockDictModule::GetInstance();
    StockDictResult result;
    ASSERT_TRUE(ParseStockDictData(body.data(), body.size(), result).IsEmpty());
    m->OnDownloadEnd(result, CString());
    m->WaitForUpdate();
  }

  static std::vector<std::string> Codes(const std::vector<tagTradeStockName>& v) {
    std::vector<std::string> out;
    for (const auto& n : v) out.emplace_back(n.code);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(StockDictModuleTest, OpensFromThePristineCopyMergesAndQueries) {
  StockDictModule* m = StockDictModule::GetInstance();
  ASSERT_EQ(m->LoadAndRequestDict(false), 1);
  EXPECT_EQ(m->GetCurrentVersion().version, 3);
  Feed("5,9,md5x\n" + Row(113, "rb2505", "螺纹钢2505") + "\n" + Row(113, "a_b", "一") + "\n" + Row(113, "axb", "二") +
       "\n" + Row(0, "000001", std::string(40, 'n'), 4) + "\n" + Row(0, "000002", "平安", 5));
  EXPECT_EQ(m->GetCurrentVersion().version, 9);
  EXPECT_EQ(m->GetCurrentVersion().md5, "md5x");

  std::vector<tagTradeStockName> out;
  ASSERT_TRUE(m->QueryStockByMarket(113, out));
  EXPECT_EQ(Codes(out), (std::vector<std::string>{"a_b", "axb", "rb2505"}));
  ASSERT_TRUE(m->QueryStockByMarket(-1, out, 2));
  EXPECT_EQ(out.size(), 2u);
  ASSERT_TRUE(m->FuzzyQueryStockByCode("", out));
  EXPECT_EQ(out.size(), 5u);
  // "_" and "%" are literal characters of the code, not patterns.
  ASSERT_TRUE(m->FuzzyQueryStockByCode("_", out));
  EXPECT_EQ(Codes(out), (std::vector<std::string>{"a_b"}));
  ASSERT_TRUE(m->FuzzyQueryStockByCode("%", out));
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(m->FuzzyQueryStockByCodeAndMarket("2505", std::vector<int>{113, 114}, out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(GbkToWString(out[0].name), L"螺纹钢2505");
  // Caller text never becomes statement text.
  ASSERT_TRUE(m->QueryStockByCode("x' OR '1'='1", out));
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(m->QueryStockByCodeAndMarket("000001", 0, out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(std::strlen(out[0].name), 31u);
  EXPECT_EQ(out[0].status, 1);

  std::vector<tagTradeStockName> untouched(3);
  EXPECT_FALSE(m->QueryStockByMarket(std::vector<int>{}, untouched));
  EXPECT_EQ(untouched.size(), 3u);

  ASSERT_TRUE(m->QuerySupportCode(out));
  EXPECT_EQ(Codes(out), (std::vector<std::string>{"000002", "a_b", "axb", "rb2505"}));  // type 4 left out
}

TEST_F(StockDictModuleTest, EmptyIncrementTakesTheVersionAndAnOlderServerAsksAgain) {
  StockDictModule* m = StockDictModule::GetInstance();
  ASSERT_EQ(m->LoadAndRequestDict(false), 1);
  Feed("0,12,sum12");
  EXPECT_EQ(m->GetCurrentVersion().version, 12);
  std::vector<tagTradeStockName> out;
  ASSERT_TRUE(m->QueryStockByMarket(-1, out));
  EXPECT_TRUE(out.empty());

  Feed("0,4,old");  // below the local version: forget it and ask for everything
  EXPECT_EQ(m->GetCurrentVersion().version, 0);
  EXPECT_NE(m->GetDownload(), nullptr);  // a new request was made
}

TEST_F(StockDictModuleTest, BadVersionTableIsReplacedByThePristineCopy) {
  std::filesystem::create_directories(user_ / "trade/data");
  sqlite3* db = nullptr;
  sqlite3_open((user_ / "trade/data/newname").c_str(), &db);
  sqlite3_exec(db,
               "create table stockDict(key TEXT PRIMARY KEY, market int, code TEXT, name TEXT, pinyin TEXT, status "
               "int, shortType int, bigType int, flag int);"
               "create table stockDictVersion(uid int PRIMARY KEY, version int, count int, md5 char(32));"
               "insert into stockDictVersion values (7, 99, 0, 'x');",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  StockDictModule* m = StockDictModule::GetInstance();
  ASSERT_EQ(m->LoadAndRequestDict(true), 1);
  EXPECT_EQ(m->GetCurrentVersion().version, 3);  // the pristine copy's
}

TEST_F(StockDictModuleTest, DamagedFileAndRepair) {
  std::filesystem::create_directories(user_ / "trade/data");
  Write(user_ / "trade/data/newname", std::string(4096, 'x'));  // not a database
  StockDictModule* m = StockDictModule::GetInstance();
  ASSERT_EQ(m->LoadAndRequestDict(false), 1);
  EXPECT_EQ(m->GetCurrentVersion().version, 3);
  std::vector<tagTradeStockName> out;
  EXPECT_TRUE(m->QueryStockByMarket(-1, out));

  std::vector<int> notified;
  GetDictHooks().notifySettingsCenter = [&](int s) { notified.push_back(s); };
  CString error;
  ASSERT_TRUE(m->RepairStockDict(error));
  EXPECT_EQ(m->GetCurrentVersion().version, 0);
  Feed("1,20,r\n" + Row(113, "cu2505", "沪铜"));
  EXPECT_EQ(notified, std::vector<int>{0});
  ASSERT_TRUE(m->QueryStockByCode("cu2505", out));
  EXPECT_EQ(out.size(), 1u);

  // A closed database fails the query once and is recovered from the pristine copy.
  m->StopRefreshDict();
  EXPECT_FALSE(m->QueryStockByMarket(-1, out));
  EXPECT_TRUE(m->QueryStockByMarket(-1, out));
}

}  // namespace
