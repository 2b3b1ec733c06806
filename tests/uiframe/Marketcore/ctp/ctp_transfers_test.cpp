// Bank-transfer answers collected from another thread and published whole.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Marketcore/CtpTradeInterface.h"

namespace {

class CtpTransfersTest : public ::testing::Test {
 protected:
  void TearDown() override { CtpTradeInterface::ReleaseInstance(); }
  CtpTradeInterface* S() { return CtpTradeInterface::GetInstance(); }
};

CThostFtdcTransferSerialField Serial(int n) {
  CThostFtdcTransferSerialField r{};
  r.PlateSerial = n;
  return r;
}

TEST_F(CtpTransfersTest, PagesArePublishedTogetherWhenTheLastComes) {
  std::vector<CThostFtdcTransferSerialField> out;
  EXPECT_FALSE(S()->GetTransferSerial(out)) << "nothing completed yet";
  const CThostFtdcTransferSerialField a = Serial(1), b = Serial(2), c = Serial(3);
  // The API thread delivers the first answer in two pages.
  std::thread([&] {
    S()->PushTransferSerial(&a, false);
    S()->PushTransferSerial(&b, true);
  }).join();
  ASSERT_TRUE(S()->GetTransferSerial(out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].PlateSerial, 2);
  EXPECT_EQ(S()->GetRevisionTransferSerial(), 1);
  // Half of the next answer leaves the previous one readable.
  S()->PushTransferSerial(&c, false);
  ASSERT_TRUE(S()->GetTransferSerial(out));
  EXPECT_EQ(out.size(), 2u);
  S()->PushTransferSerial(nullptr, true);
  ASSERT_TRUE(S()->GetTransferSerial(out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].PlateSerial, 3);
  EXPECT_EQ(S()->GetRevisionTransferSerial(), 2);
  // An answer without records completes with an empty list.
  std::vector<CThostFtdcTransferBankField> banks;
  S()->PushTransferBank(nullptr, true);
  EXPECT_TRUE(S()->GetTransferBank(banks));
  EXPECT_TRUE(banks.empty());
  std::vector<CThostFtdcAccountregisterField> registrations;
  EXPECT_FALSE(S()->GetAccountregister(registrations));
}

TEST_F(CtpTransfersTest, BankBalanceNoticeAndAnsweredRequest) {
  CThostFtdcNotifyQueryAccountField notice{};
  notice.BankUseAmount = 5000;
  S()->SetBankAccountMoney(static_cast<const CThostFtdcNotifyQueryAccountField*>(nullptr));
  std::thread([&] { S()->SetBankAccountMoney(&notice); }).join();
  CThostFtdcNotifyQueryAccountField out{};
  S()->GetBankAccountMoney(out);
  EXPECT_EQ(out.BankUseAmount, 5000);
  S()->ClearBankAccountMoney();
  S()->GetBankAccountMoney(out);
  EXPECT_EQ(out.BankUseAmount, 0);
  CThostFtdcReqQueryAccountField request{};
  std::strcpy(request.BankID, "9");
  S()->SetQryBankAccountMoneyData(request);
  EXPECT_STREQ(S()->GetQryBankAccountMoneyData().BankID, "9");
}

}  // namespace
