// The field tables of every answer record: which JSON key fills which field, and how.
#pragma once

#include "Marketcore/derurir/DerurirFields.h"

namespace DERURIR {

const FieldTable& OrderTable();            // COrderField_FT30001 (30001 rows, 40001 push)
const FieldTable& TradeTable();            // CTradeField_FT30002
const FieldTable& PositionDetailTable();   // CThostFtdcInvestorPositionDetailField
const FieldTable& FundTable();             // CTradingAccountField_FT30009
const FieldTable& PositionTable();         // VZCCHZCXRes_FT30014
const FieldTable& InputOrderTable();       // CThostFtdcInputOrderField (20001 answer)
const FieldTable& InputOrderActionTable(); // CThostFtdcInputOrderActionField
const FieldTable& ContractTable();         // tagDerurirContractItem
const FieldTable& MaxVolumeTable();
const FieldTable& MarginRateTable();
const FieldTable& LoginTable();
const FieldTable& InvestorTable();
const FieldTable& SettlementTable();
const FieldTable& ConfirmQueryTable();
const FieldTable& ConfirmTable();
const FieldTable& CfmmcTable();
const FieldTable& BulletinTable();
const FieldTable& TransferTable();         // CThostFtdcReqTransferField
const FieldTable& SerialTable();           // CThostFtdcTransferSerialField (30010)
const FieldTable& TransferBankTable();
const FieldTable& BankBalanceTable();
const FieldTable& ContractBankTable();
const FieldTable& ExecOrderTable();
const FieldTable& SelfCloseTable();
const FieldTable& OptionAnswerTable(int message);  // 20005 .. 20008
const FieldTable& TradeCostTable();
const FieldTable& CommRateTable();

// Empties every text field of a record read by `table` (the answers whose last element decides texts).
void ClearTexts(const FieldTable& table, void* record);

}  // namespace DERURIR
