// Plates and the two financial tables: start-up from the working copy or the shipped file, merges of
// received data, the rewritten files and the records attached to instruments.
#include "DictFixture.h"
#include "Marketcore/dict/BankuaiData.h"
#include "Marketcore/dict/FinancialData.h"

namespace {

struct Plate {
  int32_t id;
  uint8_t type;
  const char* name;
  int32_t date, time;
  uint8_t valid;
  std::vector<std::pair<uint8_t, std::string>> members;
};

void PutI32(std::string& s, int32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
}

std::string PlateAnswer(const std::vector<Plate>& plates) {
  std::string s;
  PutI32(s, static_cast<int32_t>(plates.size()));
  for (const Plate& p : plates) {
    PutI32(s, 0x11);
    PutI32(s, p.id);
    s.push_back(static_cast<char>(p.type));
    std::string name(p.name);
    name.resize(17, '\0');
    s += name;
    PutI32(s, p.date);
    PutI32(s, p.time);
    PutI32(s, 0x22);
    s.push_back(static_cast<char>(p.valid));
    PutI32(s, static_cast<int32_t>(p.members.size()));
    for (const auto& [market, code] : p.members) {
      std::string c = code;
      c.resize(16, '\0');
      s += c;
      s.push_back(static_cast<char>(market));
    }
  }
  return s;
}

class RefDataTest : public dicttest::DictTest {
 protected:
  RefDataTest() {
    GetDictHooks().plateRecordOf = [this](const MarketCode& c) { return plates_[c].data(); };
    GetDictHooks().financialRecordOf = [this](const MarketCode& c) { return fin_[c].data(); };
    GetDictHooks().stockTypeOf = [this](const MarketCode& c) { return c.code == "600081" ? 81 : 1; };
  }
  ~RefDataTest() override {
    CBankuaiData::ReleaseInstance();
    CFinancialData::ReleaseInstance();
    CFinancialSBData::ReleaseInstance();
  }
  bool Merge(const std::string& body) {
    return CBankuaiData::GetInstance()->ProcessBankuaiBufferData(BufferReader(body.data(), body.size()));
  }

  std::map<MarketCode, std::array<unsigned char, 22>> plates_;
  std::map<MarketCode, std::array<unsigned char, 349>> fin_;
};

TEST_F(RefDataTest, PlateAnswersMergeSaveAndAttach) {
  ASSERT_TRUE(Merge(PlateAnswer({{7, 2, "钢铁", 20240105, 930, 1, {{1, "600001"}, {0, "000001"}}},
                                 {3, 2, "metal", 20240104, 1000, 1, {{1, "600001"}}},
                                 {9, 2, "gone", 20240301, 800, 0, {{1, "600009"}}},
                                 {3, 1, "metal2", 20240104, 1100, 1, {{1, "600001"}, {1, "600002"}}}})));
  CBankuaiData* data = CBankuaiData::GetInstance();
  int32_t date = 0, time = 0;
  data->GetUpdateDataTime(date, time);
  EXPECT_EQ(date, 20240301);  // the withdrawn plate still moves the date
  EXPECT_EQ(time, 800);
  EXPECT_EQ(data->GetBankuaiInfo(9).plateId, 0);
  EXPECT_STREQ(data->GetBankuaiInfo(3).plateName, "metal2");  // twice in one answer: the later one
  EXPECT_EQ(data->GetBankuaiInfo(MarketCode(1, "600001")).plateId, 3);  // lowest id in the lookup
  EXPECT_EQ(plates_[MarketCode(1, "600001")][0], 7);                    // record of the type-2 plate
  EXPECT_STREQ(reinterpret_cast<const char*>(plates_[MarketCode(1, "600001")].data() + 5), "钢铁");
  EXPECT_EQ(data->GetBankuaiInfo(MarketCode(1, "999999")).plateId, 0);

  CBankuaiData::ReleaseInstance();  // reloaded from the working copy
  EXPECT_EQ(CBankuaiData::GetInstance()->Plates().size(), 2u);
  EXPECT_EQ(CBankuaiData::GetInstance()->GetBankuaiInfo(7).members.size(), 2u);
}

TEST_F(RefDataTest, MalformedPlateAnswersChangeNoFile) {
  ASSERT_TRUE(Merge(PlateAnswer({{7, 2, "a", 20240105, 930, 1, {{1, "600001"}}}})));
  const auto file = user_ / "data/bankuai.dat";
  const std::string before = Read(file);
  std::string negative = PlateAnswer({{8, 2, "b", 20250101, 1, 1, {}}});
  negative[4 + 39] = static_cast<char>(0xFF), negative[4 + 40] = negative[4 + 41] = negative[4 + 42] = static_cast<char>(0xFF);
  std::string cut = PlateAnswer({{8, 2, "b", 20250101, 1, 1, {{1, "600008"}}}});
  cut.pop_back();
  std::string huge = PlateAnswer({{8, 2, "b", 20250101, 1, 1, {}}});
  huge[4 + 42] = 0x7F;
  for (const std::string& bad : {negative, cut, huge, std::string("\x01")}) {
    EXPECT_FALSE(Merge(bad));
    EXPECT_EQ(Read(file), before);
    int32_t date = 0, time = 0;
    CBankuaiData::GetInstance()->GetUpdateDataTime(date, time);
    EXPECT_EQ(date, 20240105);
  }
}

TEST_F(RefDataTest, DamagedPlateFilesFallBackToTheShippedOne) {
  std::map<int32_t, BankuaiInfo> shipped;
  BankuaiInfo p;
  p.plateId = 5;
  p.plateType = 2;
  std::strcpy(p.plateName, "ship");
  shipped[5] = p;
  Write(program_ / "data/bankuai.dat", CBankuaiData::Encode({20230101, 1, 1}, shipped));
  // An empty table is saved as 20 bytes with count 0, which the next start refuses.
  ASSERT_TRUE(Merge(PlateAnswer({})));
  CBankuaiData::ReleaseInstance();
  Write(user_ / "data/bankuai.dat", CBankuaiData::Encode({20240101, 1, 0}, {}));
  EXPECT_EQ(Read(user_ / "data/bankuai.dat").size(), 20u);
  EXPECT_STREQ(CBankuaiData::GetInstance()->GetBankuaiInfo(5).plateName, "ship");
  CBankuaiData::ReleaseInstance();
  std::string noTrail = CBankuaiData::Encode({20240101, 1, 1}, shipped);
  noTrail.resize(noTrail.size() - 4);
  Write(user_ / "data/bankuai.dat", noTrail);
  int32_t date = 0, time = 0;
  CBankuaiData::GetInstance()->GetUpdateDataTime(date, time);
  EXPECT_EQ(date, 20230101);
}

FinancailDataHS HS(const char* code, uint8_t market, int32_t date, int32_t time, unsigned char fill) {
  FinancailDataHS r;
  r.bytes.fill(fill);
  unsigned char* w = r.bytes.data();
  std::memcpy(w, &date, 4);
  std::memcpy(w + 4, &time, 4);
  std::memset(w + 8, 0, 16);
  std::memcpy(w + 8, code, std::strlen(code));
  w[24] = market;
  return r;
}

TEST_F(RefDataTest, FinancialMergeKeepsOrderAndHeader) {
  CFinancialData* hs = CFinancialData::GetInstance();
  hs->ClearAllData();
  hs->ProcessFinancialHSBufferData({HS("600001", 1, 20240102, 100, 1), HS("600002", 1, 20240103, 50, 2),
                                    HS("600003", 1, 20240103, 70, 3)});
  ASSERT_EQ(hs->GetValidDataCount(), 3);
  int32_t date = 0, time = 0;
  hs->GetUpdateDataTime(date, time);
  EXPECT_EQ(date, 20240103);
  EXPECT_EQ(time, 70);
  EXPECT_EQ(hs->CalcChecksumFinancial(), static_cast<uint32_t>(20240102 + 100 + 20240103 + 50 + 20240103 + 70));
  // An older record still replaces its code in place; the header stays.
  hs->ProcessFinancialHSBufferData({HS("600002", 1, 20200101, 1, 9), HS("600081", 1, 20200101, 1, 8)});
  ASSERT_EQ(hs->GetValidDataCount(), 4);
  EXPECT_EQ(hs->Records()[1].bytes[30], 9);
  hs->GetUpdateDataTime(date, time);
  EXPECT_EQ(date, 20240103);
  EXPECT_EQ(fin_[MarketCode(1, "600002")][30], 9);
  EXPECT_EQ(fin_.count(MarketCode(1, "600081")) ? fin_[MarketCode(1, "600081")][30] : 0, 0);  // type 81 kept out
  EXPECT_EQ(Read(user_ / "data/financial.dat").size(), 24u + 349u * 4u);
  CFinancialData::ReleaseInstance();
  EXPECT_EQ(CFinancialData::GetInstance()->GetValidDataCount(), 4);

  // One byte too many: the shipped file is loaded instead.
  std::string longer = Read(user_ / "data/financial.dat") + "x";
  Write(user_ / "data/financial.dat", longer);
  Write(program_ / "data/financial.dat",
        CFinancialData::Encode({1, 2, 0, 1}, {HS("000001", 0, 20230101, 1, 5)}));
  CFinancialData::ReleaseInstance();
  EXPECT_EQ(CFinancialData::GetInstance()->GetValidDataCount(), 1);
}

TEST_F(RefDataTest, SecondTableMovesItsValuesIntoTheMainRecord) {
  FinancailDataSB s;
  for (size_t i = 0; i < s.bytes.size(); ++i) s.bytes[i] = static_cast<unsigned char>(i);
  std::memset(s.bytes.data(), 0, 16);
  std::memcpy(s.bytes.data(), "600081", 6);
  s.bytes[16] = 1;
  const int64_t shares = 123456789;
  std::memcpy(s.bytes.data() + 49, &shares, 8);
  CFinancialSBData::GetInstance()->ProcessFinancialSBBufferData({s});
  const auto& h = fin_[MarketCode(1, "600081")];  // type 81 too: the second table tests no type
  EXPECT_EQ(h[24], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(h.data() + 8), "600081");
  EXPECT_EQ(std::memcmp(h.data(), s.bytes.data() + 17, 8), 0);
  EXPECT_EQ(std::memcmp(h.data() + 41, s.bytes.data() + 29, 8), 0);
  EXPECT_EQ(std::memcmp(h.data() + 281, s.bytes.data() + 29, 8), 0);
  EXPECT_EQ(std::memcmp(h.data() + 341, s.bytes.data() + 129, 8), 0);
  double converted = 0;
  std::memcpy(&converted, h.data() + 25, 8);
  EXPECT_DOUBLE_EQ(converted, 123456789.0);
  EXPECT_EQ(h[113], 0);  // untouched positions keep their values
}

}  // namespace
