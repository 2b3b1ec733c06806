// Marketcore as a module, its trade cooperation object, the quote transport holders, the trade log and the
// quote request state.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <regex>

#include "Marketcore/ModuleEntry.h"
#include "Marketcore/QuoteOperGetter.h"
#include "Marketcore/QuoteReqInfo.h"
#include "Marketcore/TradeCoperation.h"
#include "QuoteFixture.h"

namespace {

class ModuleTest : public qtest::QuoteLinkTest {};

TEST_F(ModuleTest, GetClassObjectServesItsThreeIdsExactly) {
  struct Case {
    const wchar_t* id;
    int want;
  } cases[] = {
      {TRANS_OPER_GETTER_CLSID, S_OK},
      {QUOTE_OPER_GETTER_CLSID, S_OK},
      {TRADE_COPERATION_CLSID, S_OK},
      {L"{609cc115-19fc-962d-ae02-1cf28bfd9a72}", E_FAIL},  // lower case
      {L"{609CC115-19FC-962D-AE02-1CF28BFD9A72} ", E_FAIL},
      {L"", E_FAIL},
      {nullptr, E_FAIL},
  };
  std::vector<void*> made;
  for (const auto& c : cases) {
    IUnknown* out = nullptr;
    EXPECT_EQ(GetClassObject(&out, c.id), c.want);
    EXPECT_EQ(out != nullptr, c.want == S_OK);
    made.push_back(out);
  }
  IUnknown* taken = reinterpret_cast<IUnknown*>(made[0]);
  EXPECT_EQ(GetClassObject(&taken, QUOTE_OPER_GETTER_CLSID), E_FAIL);  // *out already set
  EXPECT_EQ(GetClassObject(nullptr, QUOTE_OPER_GETTER_CLSID), E_FAIL);
  EXPECT_EQ(Init(), 0);
  EXPECT_EQ(Release(), 0);
  // The environment's release calls each object's one virtual operation.
  auto* trans = static_cast<CTransOperGetter*>(static_cast<void*>(made[0]));
  auto* quote = static_cast<CQuoteOperGetter*>(static_cast<void*>(made[1]));
  auto* trade = static_cast<CTradeCoperation*>(static_cast<void*>(made[2]));
  EXPECT_EQ(trade, static_cast<CTradeCoperation*>(CTradeCoperationImpl::GetInstance()));
  quote->Release();
  trans->Release();
  trade->Release();
  EXPECT_FALSE(CTradeCoperationImpl::IsInstanced());
  delete static_cast<CQuoteOperGetterImpl*>(quote);
  delete static_cast<CTransOperGetterImpl*>(trans);
}

TEST_F(ModuleTest, QuoteHoldersShareOneTransportAndForgetItOnceDestroyed) {
  CQuoteOperGetterImpl* a = CQuoteOperGetterImpl::GetInstance();
  EXPECT_EQ(CQuoteOperGetterImpl::GetInstance(), a);
  CQuoteOperGetterImpl b;
  EXPECT_TRUE(a->HasTransport());
  EXPECT_TRUE(b.HasTransport());
  // One holder destroys the shared transport: the other neither uses nor destroys it again.
  b.Release();
  EXPECT_FALSE(a->HasTransport());
  const char packet[14] = {};
  EXPECT_EQ(a->Send(packet, 14, 1, 1, 4), nullptr);
  CUnknown* answer = reinterpret_cast<CUnknown*>(0x1);
  a->GetAnswer(answer, 5);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(a->Connect(L"127.0.0.1", 1, nullptr, 4), 0);
  CQuoteOperGetterImpl::ReleaseInstance();
  CQuoteOperGetterImpl* fresh = CQuoteOperGetterImpl::GetInstance();
  EXPECT_TRUE(fresh->HasTransport());
  CQuoteOperGetterImpl::ReleaseInstance();
}

TEST_F(ModuleTest, TradeCooperationStartsTheDataSideInOrder) {
  std::vector<std::string> steps;
  TradeStartupHooks& h = GetTradeStartupHooks();
  auto step = [&](const char* name) { return [&steps, name] { steps.push_back(name); return true; }; };
  h.createPacedQueryWindow = step("paced");
  h.createQuoteCenter = step("quote center");
  h.createStockDictCenter = step("dictionary");
  h.createColorStyle = step("colour style");
  h.readDerurirTypesData = step("variety types");
  h.createListFilterData = step("list filter");
  h.buildTradeCodeTable = step("trade codes");
  h.createFormulaManager = step("formulas");
  h.createMarketInfo = step("market info");
  bool released = false;
  h.releaseOthers = {[&] { released = true; }};
  CTradeCoperationImpl* t = CTradeCoperationImpl::GetInstance();
  EXPECT_TRUE(CTradeCoperationImpl::IsInitialized());
  EXPECT_TRUE(IsWindow(t->GetTradeRecDataHwnd()));
  EXPECT_EQ(steps, (std::vector<std::string>{"paced", "quote center", "dictionary", "colour style", "variety types",
                                             "list filter", "trade codes", "formulas", "market info"}));
  EXPECT_EQ(CTradeCoperationImpl::GetInstance(), t);  // initialised: no second start-up
  EXPECT_EQ(steps.size(), 9u);
  EXPECT_EQ(CTradeCoperationImpl::GetConfigPath(), root + L"\\config\\user\\CommonConfig.ini");
  CTradeCoperationImpl::ReleaseInstance();
  EXPECT_TRUE(released);
  CTradeCoperationImpl::ReleaseInstance();  // a second release does nothing
  GetTradeStartupHooks() = {};

  // Without the start-up: the object exists, no window.
  CTradeCoperationImpl::SetInitDLLNeeded(false);
  t = CTradeCoperationImpl::GetInstance();
  EXPECT_EQ(t->GetTradeRecDataHwnd(), nullptr);
  EXPECT_FALSE(CTradeCoperationImpl::IsInitialized());
  CTradeCoperationImpl::ReleaseInstance();
  CTradeCoperationImpl::SetInitDLLNeeded(true);
  // Missing owners are each logged once.
  CTradeCoperationImpl::GetInstance();
  CTradeCoperationImpl::ReleaseInstance();
  const std::string log = TradeLogText();
  EXPECT_NE(log.find("[HqModule] quote center (QuoteCenter::GetInstance) is not available"), std::string::npos);
  EXPECT_EQ(log.find("quote center (QuoteCenter::GetInstance)"), log.rfind("quote center (QuoteCenter::GetInstance)"));
}

TEST_F(ModuleTest, TradeLogNamesLinesAndRollOver) {
  CTradeLog* log = CTradeLog::GetInstance();
  EXPECT_EQ(log->CurrentPath(), root + L"\\log\\VuradAR.log");
  EXPECT_EQ(log->PreviousPath(), root + L"\\log\\VuradAROld.log");
  EXPECT_EQ(log->TradeLog(L"init"), 1);
  EXPECT_EQ(log->TradeLog(L"行情 ok"), 1);
  const std::string text = TradeLogText();
  EXPECT_TRUE(std::regex_match(text.substr(0, 24), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} init)")));
  EXPECT_EQ(text.substr(24, 3), "\r\n2");  // CR LF, then the next line's year
  EXPECT_NE(text.find(win::WideToMultiByte(L"行情 ok", 936) + "\r\n"), std::string::npos);
  EXPECT_EQ(log->TradeLogFunction(L"x"), 1);
  EXPECT_NE(TradeLogText().find("[ Function ]  --->x\r\n"), std::string::npos);
  SetTradeLogStyleNameSource([] { return std::wstring(L"S"); });
  log->TradeLogFunction(L"y");
  SetTradeLogStyleNameSource(nullptr);
  EXPECT_NE(TradeLogText().find("[ Function ] S --->y\r\n"), std::string::npos);
  EXPECT_EQ(TradeLogText().find("\r\r"), std::string::npos);

  // Another writer holding the file: the line is lost, 0.
  const std::string native = win::ToNativePath(log->CurrentPath());
  const int fd = ::open(native.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(log->TradeLog(L"lost"), 0);
  ::close(fd);
  EXPECT_EQ(TradeLogText().find("lost"), std::string::npos);

  // Roll-over at creation: 8,388,608 bytes move to the old file, 8,388,607 stay.
  struct Case {
    size_t size;
    bool rolled;
  } cases[] = {{8388608, true}, {8388607, false}};
  for (const auto& c : cases) {
    CTradeLog::ReleaseInstance();
    WriteRootFile("log/VuradAR.log", std::string(c.size, 'a'));
    WriteRootFile("log/VuradAROld.log", "older");
    CTradeLog* fresh = CTradeLog::GetInstance();
    std::string current, old;
    win::ReadWholeFile(win::ToNativePath(fresh->CurrentPath()), current);
    win::ReadWholeFile(win::ToNativePath(fresh->PreviousPath()), old);
    EXPECT_EQ(current.size(), c.rolled ? 0u : c.size) << c.size;
    EXPECT_EQ(old.size(), c.rolled ? c.size : 5u) << c.size;
  }
  // An old file that cannot be removed keeps the current one in place.
  CTradeLog::ReleaseInstance();
  std::filesystem::remove(tree.root() / "root/log/VuradAROld.log");
  tree.MakeDir("root/log/VuradAROld.log/blocker");
  WriteRootFile("log/VuradAR.log", std::string(8388608, 'b'));
  CTradeLog::GetInstance()->TradeLog(L"kept");
  EXPECT_NE(TradeLogText().find("kept"), std::string::npos);
  EXPECT_GT(TradeLogText().size(), 8388608u);
}

TEST(QuoteReqInfoTest, RequestStateFollowsItsRules) {
  QuoteReqInfo::ReleaseInstance();
  int cancels = 0;
  GetQuoteReqInfoHooks().cancelListRequest = [&] { ++cancels; };
  QuoteReqInfo* q = QuoteReqInfo::GetInstance();
  q->SetCurrentReqQuoteListInfo(QUOTE_LIST_MARKET, 0, 0);  // all zero: nothing changes
  EXPECT_EQ(q->GetCurrentReqQuoteListInfo().reqType, QUOTE_LIST_MAIN);
  q->SetCurrentReqQuoteListInfo(QUOTE_LIST_MARKET, 113, 0);  // plates equal: no cancel
  EXPECT_EQ(cancels, 0);
  EXPECT_EQ(q->CurrentListKey(), (ListTypeKey{0, 113}));
  q->SetCurrentReqQuoteListInfo(QUOTE_LIST_PLATE, 0, 80);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(q->CurrentListKey(), (ListTypeKey{1, 80}));
  EXPECT_EQ(q->GetLastSelectedRow({5, 5}), MarketCode());
  EXPECT_EQ(q->GetNaviCommand(), L"<params><type>2</type><market>0</market><name>主力</name></params>");

  const MarketCode a(1, "A"), b(1, "B"), c(1, "C");
  q->SaveTempCodelist({a, b, c});
  struct Step {
    MarketCode from;
    int step;
    MarketCode want;
  } steps[] = {{c, 1, a}, {a, -1, c}, {a, 4, b}, {b, 0, b}};
  for (const auto& s : steps) EXPECT_EQ(q->GetAdjacentTempCode(s.from, s.step), s.want) << s.from.code << s.step;
  GetQuoteReqInfoHooks().nearStockByMarket = [](const MarketCode&, uint8_t, bool previous) {
    return MarketCode(2, previous ? "P" : "N");
  };
  EXPECT_EQ(q->GetAdjacentTempCode(MarketCode(2, "Z"), -1), MarketCode(2, "P"));

  const ListTypeKey key{0, 113};
  q->SetListSortCol(key, QUOTE_LIST_SORT_NONE, 3, true, L"涨幅");
  q->SetHomeDerurirVariety(key, L"cu");
  GetQuoteReqInfoHooks().isVarietyOfMarket = [](const std::wstring& v, int m) { return v == L"cu" && m == 113; };
  GetQuoteReqInfoHooks().isOptionVarietyMarket = [](int, const std::wstring&) { return false; };
  EXPECT_EQ(q->GetHomeDerurirVariety(key), L"cu");
  q->ClearListSortCol(key);
  ListSortInfo info;
  EXPECT_TRUE(q->GetListSortCol(key, info));
  EXPECT_EQ(info.column, 3);
  EXPECT_EQ(q->GetHomeDerurirVariety(key), L"");
  q->SetSortIndex(L"Name", key, {3, 1});
  EXPECT_TRUE(q->GetSortIndex(L"name", key).empty());
  EXPECT_EQ(q->GetSortIndex(L"Name", key), (std::vector<int>{3, 1}));

  EXPECT_FALSE(QuoteReqInfo::IsStockListType({QUOTE_LIST_MARKET, 25, 25}));
  EXPECT_TRUE(QuoteReqInfo::IsExchangeListType({QUOTE_LIST_RMB_PARITY, 7, 0}));
  EXPECT_TRUE(QuoteReqInfo::IsQiQuanListType({QUOTE_LIST_PLATE, 0, 111}));
  QuoteReqInfo::ReleaseInstance();
  GetQuoteReqInfoHooks() = {};
}

}  // namespace
