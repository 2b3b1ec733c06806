// The contract and product tables, the trade vocabulary and the position figures.
#include "DerurirHarness.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/derurir/DerurirVocabulary.h"
#include "MessagePump.h"

using namespace DERURIR;

class DerurirTables : public DerurirHarness {};

TEST_F(DerurirTables, ContractTableReplacesAddsAndConvertsDalianOptions) {
  LoadContracts();
  CDerurirContract* t = CDerurirContract::GetInstance();
  EXPECT_EQ(t->SearchContractByCode(L"m2505").VolumeMultiple, 10);
  EXPECT_EQ(t->ConvertDCEOptionTradeCode2QuoteCode(L"m2505-C-2900"), L"m2505c2900");
  EXPECT_EQ(t->ConvertDCEOptionQuoteCode2TradeCode(L"m2505c2900"), L"m2505-C-2900");
  EXPECT_EQ(t->SearchContractWithOptionByCode(L"m2505c2900").ProductClass, '2');
  EXPECT_TRUE(t->SearchContractByCode(L"m2505c2900").InstrumentID.empty());  // futures only
  EXPECT_EQ(t->GetMarketName(L"dce"), L"");
  EXPECT_EQ(t->GetMarketCode(L"上期能源"), L"INE");
  std::vector<tagDerurirContractItem> zce(2);
  zce[0].InstrumentID = L"SR505C5900";
  zce[0].ExchangeID = L"CZCE";
  zce[0].ProductID = L"SRC";
  zce[0].ProductClass = '2';
  zce[1] = zce[0];
  zce[1].InstrumentID = L"SR505P5900";
  zce[1].ProductID = L"SR";
  t->SetContract(zce, true);
  EXPECT_EQ(t->GetOptionContractMap().at(L"CZCE").at(L"SR").size(), 2u);
  EXPECT_EQ(t->GetDerurirOptionName(MarketCode(141, "x")), "");
}

TEST_F(DerurirTables, DeliveryMonthNoticesByExchangeAndDay) {
  std::vector<tagDerurirContractItem> items(1);
  items[0].InstrumentID = L"m2403";
  items[0].ExchangeID = L"DCE";
  items[0].ProductClass = '1';
  items[0].DeliveryYear = 2024;
  items[0].DeliveryMonth = 3;
  items[0].ClientInstrumentName = L"豆粕2403";
  items[0].ExpireDate = L"20240314";
  CDerurirContract::GetInstance()->SetContract(items, false);
  VZCCHZCXRes_FT30014 p;
  p.InstrumentID = L"m2403";
  std::wstring text;
  p.TradingDay = L"20240225";
  EXPECT_TRUE(CDerurirContract::GetInstance()->CheckContractRisk(p, text));
  EXPECT_NE(text.find(L"否则公司将根据交易所规则"), std::wstring::npos);
  p.TradingDay = L"20240215";
  EXPECT_TRUE(CDerurirContract::GetInstance()->CheckContractRisk(p, text));
  EXPECT_NE(text.find(L"请及时调整临近交割月持仓"), std::wstring::npos);
  p.TradingDay = L"20240305";
  EXPECT_TRUE(CDerurirContract::GetInstance()->CheckContractRisk(p, text));
  EXPECT_NE(text.find(L"3月14日"), std::wstring::npos);
  p.TradingDay = L"20240105";
  EXPECT_FALSE(CDerurirContract::GetInstance()->CheckContractRisk(p, text));
}

TEST(DerurirProducts, ProductIdsComeFromCodesAndTheFirstRowWins) {
  FutProductInfo* t = FutProductInfo::GetInstance();
  ASSERT_EQ(t->LoadFromText(
                "<InstrumentList><Instrument><ProductID>rb</ProductID><ExchangeID>SHFE</ExchangeID><Variety>螺纹钢</Variety>"
                "<VarietyShortName>螺纹</VarietyShortName><VolumeMultiplier>10</VolumeMultiplier><MeasurementUnit>吨</MeasurementUnit>"
                "<QuoteUnit>元</QuoteUnit><MinPriceChange>0.2</MinPriceChange><Precision>0</Precision></Instrument>"
                "<Instrument><ProductID>rb</ProductID><ExchangeID>X</ExchangeID><Variety>x</Variety><VarietyShortName>x</VarietyShortName>"
                "<VolumeMultiplier>99</VolumeMultiplier><MeasurementUnit>x</MeasurementUnit><QuoteUnit>x</QuoteUnit>"
                "<MinPriceChange>5</MinPriceChange><Precision>1</Precision></Instrument>"
                "<Instrument><ProductID>ma</ProductID><ExchangeID>CZCE</ExchangeID><Variety>m</Variety><VarietyShortName>m</VarietyShortName>"
                "<VolumeMultiplier>10</VolumeMultiplier><MeasurementUnit>t</MeasurementUnit><QuoteUnit>y</QuoteUnit>"
                "<MinPriceChange>5</MinPriceChange><Precision>0</Precision></Instrument></InstrumentList>"),
            1);
  FutProductItem item;
  ASSERT_EQ(t->GetProductInfo(item, "rb2405", false), 1);
  EXPECT_EQ(item.VolumeMultiplier, 10);
  EXPECT_EQ(item.MinPriceChange, 0.0f);  // read as an integer text
  EXPECT_EQ(t->GetProductInfo(item, "ma2409M", false), 1);
  EXPECT_EQ(item.MinPriceChange, 5.0f);
  EXPECT_EQ(t->GetProductInfo(item, "RB2405", false), 0);
  EXPECT_EQ(t->GetProductInfo(item, "", false), 0);
  FutProductInfo::ReleaseInstance();
}

TEST_F(DerurirTables, VocabularyTables) {
  EXPECT_EQ(GetTradeMarketFromExchangeID(std::wstring(L"DCE"), '2'), 140);
  EXPECT_EQ(GetTradeMarketFromExchangeID(std::wstring(L"DCE"), '1'), 114);
  EXPECT_EQ(GetTradeMarketFromExchangeID(std::wstring(L"dce"), '1'), -1);
  EXPECT_EQ(GetTradeMarketFromExchangeID(std::string("EFI")), 159);
  EXPECT_EQ(GetOptionExchangeIdByMarket(114), "");
  EXPECT_EQ(GetOptionExchangeIdByMarket(140), "DCE");
  EXPECT_EQ(GetExchangeIdByMarket(8), "SF");
  EXPECT_EQ(GetMarketNameByMarketID(140), L"");
  EXPECT_EQ(GetOptionMarketNameByMarketID(140), L"大商所");
  EXPECT_EQ(GetOrderStatusName('5', '4'), L"废单");
  EXPECT_EQ(GetOrderStatusName('5', '3'), L"撤单");
  EXPECT_TRUE(IsCanCancelOrder('3', '0'));
  EXPECT_FALSE(IsCanCancelOrder('0', '0'));
  EXPECT_TRUE(IsCanCancelOrder('z', '0'));
  EXPECT_EQ(GetPriceFormatStr(2, 0.000009), L"0.0");
  EXPECT_EQ(GetPriceFormatStr(2, 3.456), L"3.46");
  EXPECT_EQ(GetPriceFormatStr(0, -12.0), L"-12");
  EXPECT_TRUE(IsConditionOrder('H'));
  EXPECT_FALSE(IsConditionOrder('G'));
  EXPECT_EQ(GetSettingOrderPriceTypeIndexByText(L"超价"), -1);  // not built yet
  GetSettingOrderPriceTypeItemText();
  EXPECT_EQ(GetSettingOrderPriceTypeIndexByText(L"超价"), 5);
  LoadContracts();
  EXPECT_TRUE(IsPriceValidWithPriceTick(L"i2505", 780.5));
  EXPECT_FALSE(IsPriceValidWithPriceTick(L"i2505", 780.3));
  EXPECT_FALSE(IsPriceValidWithPriceTick(L"m2505c2900", 10));
  const MarketCode mc = GetMarketCodeFromInstrumentID(L"m2505c2900");
  EXPECT_EQ(mc.market, 140);
  EXPECT_EQ(mc.code, "m2505c2900");
  QuoteData q;
  std::wcscpy(q.code, L"m2505");
  q.bidPrice = 2929;
  q.askPrice = 2931;
  q.limitUp = 3100.4;
  q.lastPrice = 2930;
  EXPECT_EQ(GetPrice(q, '2', 2), 3100.0);
  EXPECT_EQ(GetPrice(q, '2', 9), 0.0);
  EXPECT_EQ(GetAddOnPrice(q, '3'), 2931 - 1.0);  // base ask, one tick down without stored ticks
}

TEST_F(DerurirTables, PositionFiguresFollowThePriceAndTheContract) {
  LoadContracts();
  VZCCHZCXRes_FT30014 p;
  p.InstrumentID = L"m2505";
  p.PosiDirection = '2';
  p.Position = 2;
  p.PositionCost = 69000;
  p.SettlementPrice = 3500;
  EXPECT_EQ(engine->CalPositionDsyk(p), 1000);
  p.PosiDirection = '3';
  EXPECT_EQ(engine->CalPositionDsyk(p), -1000);
  p.InstrumentID = L"i2505";
  p.SettlementPrice = 3500.26;
  EXPECT_DOUBLE_EQ(engine->CalPositionMarketValue(p), 2 * 3500.3 * 100);
  p.InstrumentID = L"m2505c2900";
  p.PosiDirection = '2';
  p.SettlementPrice = 20;
  p.OpenCost = 300;
  EXPECT_EQ(engine->CalPositionDsyk(p), 0);  // options have no mark-to-market here
  EXPECT_EQ(engine->CalPositionZbfy(p), 2 * 20 * 10 - 300);
  EXPECT_EQ(engine->CalLeverageRatio(), 0);
  EXPECT_NE(engine->GetFT30009Data(L"800001", false), nullptr);  // made by asking
}

TEST_F(DerurirTables, CommonHeaderBlocksInTheirOrder) {
  auto& h = GetDerurirHooks();
  h.deviceId = [] { return std::wstring(L"DEV1"); };
  h.platformName = [] { return std::wstring(L"LINUX_X64"); };
  h.installId = [] { return std::wstring(L"INST"); };
  EXPECT_EQ(GetHttpCommmonHeader(),
            L"content-type: application/json\r\nplatForm: pc\r\nplatFormVersion: LINUX_X64\r\nchannelId: 1\r\n"
            L"deviceId: DEV1\r\ndevice: pc\r\neuid: DEV1\r\nappVersion: 1.2.3\r\nversionCode: " +
                GetInnerVersionString() + L"\r\nproducts: vz\r\n");
  const std::wstring form = GetCommmonHeader_urlencoded();
  EXPECT_EQ(form.rfind(L"content-type:application/x-www-form-urlencoded\r\n", 0), 0u);
  EXPECT_NE(form.find(L"deviceId: INST\r\n"), std::wstring::npos);
  // Built once: later changes are not seen.
  h.deviceId = [] { return std::wstring(L"OTHER"); };
  EXPECT_EQ(GetHttpCommmonHeader().find(L"OTHER"), std::wstring::npos);
}

TEST_F(DerurirTables, StartupInstallsTheSenderTheParserAndAUiStepRoad) {
  GetDerurirHooks().postToUiThread = nullptr;
  InstallDerurirStartup();
  TradeStartupHooks& t = GetTradeStartupHooks();
  ASSERT_TRUE(t.createPacedQueryWindow);
  EXPECT_TRUE(t.createPacedQueryWindow());
  EXPECT_NE(CMessageControlWnd::Instance(), nullptr);
  EXPECT_TRUE(GetTradeAnswerHooks().parseDerurirData);
  ASSERT_TRUE(GetDerurirHooks().postToUiThread);
  bool ran = false;
  GetDerurirHooks().postToUiThread([&] { ran = true; });
  EXPECT_TRUE(PumpUntil([&] { return ran; }, 60000));
  for (const auto& release : t.releaseOthers) release();
  t = TradeStartupHooks{};
  GetTradeAnswerHooks() = TradeAnswerHooks{};
  EXPECT_EQ(CMessageControlWnd::Instance(), nullptr);
  engine = DerurirInterface::GetInstance();  // the harness releases it again
}
