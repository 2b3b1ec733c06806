// Bank-futures transfer data: each answer kind is collected on the API thread and published whole when
// its last record comes, so the bank-transfer page never reads half an answer.
#include "Marketcore/CtpTradeInterface.h"

template <class R>
void CtpTradeInterface::PushTransfer(TransferList<R>& list, const R* record, bool isLast, QryType kind) {
  {
    std::lock_guard g(list.mutex);
    if (record) list.collecting.push_back(*record);
    if (!isLast) return;
    list.published.swap(list.collecting);
    list.collecting.clear();
    ++list.revision;
    list.complete = true;
  }
  SetQueryReqFinish(kind);
}

template <class R>
bool CtpTradeInterface::GetTransfer(TransferList<R>& list, std::vector<R>& out) {
  std::lock_guard g(list.mutex);
  out = list.published;
  return list.complete;
}

void CtpTradeInterface::PushTransferBank(const CThostFtdcTransferBankField* record, bool isLast) {
  PushTransfer(transferBanks_, record, isLast, QRY_TRANSFER_BANK);
}
void CtpTradeInterface::PushTransferSerial(const CThostFtdcTransferSerialField* record, bool isLast) {
  PushTransfer(transferSerials_, record, isLast, QRY_TRANSFER_SERIAL);
}
void CtpTradeInterface::PushAccountregister(const CThostFtdcAccountregisterField* record, bool isLast) {
  PushTransfer(registrations_, record, isLast, QRY_ACCOUNT_REGISTER);
}

bool CtpTradeInterface::GetTransferBank(std::vector<CThostFtdcTransferBankField>& out) {
  return GetTransfer(transferBanks_, out);
}
bool CtpTradeInterface::GetTransferSerial(std::vector<CThostFtdcTransferSerialField>& out) {
  return GetTransfer(transferSerials_, out);
}
bool CtpTradeInterface::GetAccountregister(std::vector<CThostFtdcAccountregisterField>& out) {
  return GetTransfer(registrations_, out);
}

int CtpTradeInterface::GetRevisionTransferSerial() {
  std::lock_guard g(transferSerials_.mutex);
  return transferSerials_.revision;
}

void CtpTradeInterface::SetBankAccountMoney(const CThostFtdcNotifyQueryAccountField* notice) {
  if (!notice) return;
  std::lock_guard g(bankBalanceMutex_);
  bankNotice_ = *notice;
}

void CtpTradeInterface::SetBankAccountMoney(const CThostFtdcReqQueryAccountField* request, bool isLast) {
  if (!isLast || !request) return;
  std::lock_guard g(bankBalanceMutex_);
  bankAnswered_ = *request;
}

void CtpTradeInterface::GetBankAccountMoney(CThostFtdcNotifyQueryAccountField& out) {
  std::lock_guard g(bankBalanceMutex_);
  out = bankNotice_;
}

void CtpTradeInterface::ClearBankAccountMoney() {
  std::lock_guard g(bankBalanceMutex_);
  bankNotice_ = CThostFtdcNotifyQueryAccountField{};
}
