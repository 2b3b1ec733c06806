// Transfers between bank and futures account, and the bank queries.
#include <cstring>

#include "DerurirQueue.h"
#include "DerurirTables.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/derurir/PacedSender.h"

namespace DERURIR {

namespace {
void Str(JsonWriter& w, const char* key, const std::string& value) {
  w.Key(key);
  w.String(value.c_str());
}
}  // namespace

int DerurirInterface::Request_FT10004(uintptr_t window, const VZQYYHReq_FT10004& r) {
  DerurirUser user;
  const bool have = CurrentUser(user);
  const std::string account = WStringToGbk(user.account);
  return SendSimple(window, have ? &user : nullptr, 10004, [&](JsonWriter& w) {
    Str(w, "TradeAmount", r.TradeAmount);
    Str(w, "AccountID", account);
    Str(w, "CurrencyID", r.CurrencyID);
    Str(w, "BankBranchID", r.BankBranchID);
    Str(w, "BankAccount", r.BankAccount);
    Str(w, "BankID", r.BankID);
    Str(w, "Password", r.Password);
    Str(w, "BankPassWord", r.BankPassWord);
    Str(w, "TradeCode", "202001");
    Str(w, "SecuPwdFlag", "");
  });
}

int DerurirInterface::Request_FT10005(uintptr_t window, const VZQYYHReq_FT10005& r) {
  DerurirUser user;
  const bool have = CurrentUser(user);
  const std::string account = WStringToGbk(user.account);
  return SendSimple(window, have ? &user : nullptr, 10005, [&](JsonWriter& w) {
    Str(w, "AccountID", account);
    Str(w, "TradeAmount", r.TradeAmount);
    Str(w, "CurrencyID", r.CurrencyID);
    Str(w, "BankBranchID", r.BankBranchID);
    Str(w, "BankID", r.BankID);
    Str(w, "BankAccount", r.BankAccount);
    Str(w, "Password", r.Password);
    Str(w, "BankPassWord", r.BankPassWord);
    Str(w, "TradeCode", "202002");
  });
}

int DerurirInterface::Request_FT30010(uintptr_t window, const CThostFtdcQryTransferSerialField& q) {
  m_transferSerials.clear();
  DerurirUser user;
  const bool have = CurrentUser(user);
  return SendSimple(window, have ? &user : nullptr, 30010, [&](JsonWriter& w) {
    Str(w, "AccountID", WStringToGbk(user.account));
    Str(w, "CurrencyID", "");
    Str(w, "BankID", q.BankID);
  });
}

int DerurirInterface::Request_FT30011(uintptr_t window) {
  m_transferBanks.clear();
  CThostFtdcQryTransferBankField f{};
  return QueueQuery(static_cast<uint32_t>(window), std::make_unique<RequestFT30011>(window, f));
}

int DerurirInterface::Request_FT30012(uintptr_t window, const VZQYYHReq_FT30012& r) {
  DerurirUser user;
  const bool have = CurrentUser(user);
  const std::string account = WStringToGbk(user.account);
  return SendSimple(window, have ? &user : nullptr, 30012, [&](JsonWriter& w) {
    Str(w, "InvestorID", account);
    Str(w, "AccountID", account);
    Str(w, "UserID", account);
    Str(w, "BankID", r.BankID);
    Str(w, "BankPassWord", r.BankPassWord);
    Str(w, "Password", r.Password);
    Str(w, "BankAccount", r.BankAccount);
    Str(w, "CurrencyID", r.CurrencyID);
    Str(w, "BankBranchID", r.BankBranchID);
  });
}

int DerurirInterface::Request_FT30016(uintptr_t window, const VZQYYHReq_FT30016& item) {
  return QueueQuery(static_cast<uint32_t>(window), std::make_unique<RequestFT30016>(window, item));
}

int DerurirInterface::ParseItemData_FT10004(const rapidjson::Value& data, const std::wstring&) {
  std::memset(&m_bankToFutures, 0, sizeof m_bankToFutures);
  if (!data.IsArray() || data.Empty()) return 0;
  CThostFtdcReqTransferField r{};
  if (!TransferTable().Read(data[0], &r)) return 0;
  m_bankToFutures = r;
  return 1;
}

namespace {
// Every element in turn: texts from the last element, numbers kept from earlier elements when missing.
template <class T>
void ReadEach(const rapidjson::Value& data, const FieldTable& table, T& record) {
  if (!data.IsArray()) return;
  for (const auto& e : data.GetArray()) {
    T tmp = record;
    ClearTexts(table, &tmp);
    if (table.Read(e, &tmp)) record = tmp;
  }
}
}  // namespace

int DerurirInterface::ParseItemData_FT10005(const rapidjson::Value& data, const std::wstring&) {
  std::memset(&m_futuresToBank, 0, sizeof m_futuresToBank);
  ReadEach(data, TransferTable(), m_futuresToBank);
  return 1;
}

int DerurirInterface::ParseItemData_FT30010(const rapidjson::Value& data, const std::wstring&) {
  m_transferSerials.clear();
  if (data.IsArray()) {
    for (const auto& e : data.GetArray()) {
      CThostFtdcTransferSerialField r{};
      if (SerialTable().Read(e, &r)) m_transferSerials.push_back(r);
    }
  }
  return 1;
}

int DerurirInterface::ParseItemData_FT30011(const rapidjson::Value& data, const std::wstring&) {
  m_transferBanks.clear();
  if (data.IsArray()) {
    for (const auto& e : data.GetArray()) {
      CThostFtdcTransferBankField r{};
      if (TransferBankTable().Read(e, &r)) m_transferBanks.push_back(r);
    }
  }
  return 1;
}

int DerurirInterface::ParseItemData_FT30012(const rapidjson::Value& data, const std::wstring&) {
  std::memset(&m_bankBalance, 0, sizeof m_bankBalance);
  ReadEach(data, BankBalanceTable(), m_bankBalance);
  return 1;
}

int DerurirInterface::ParseItemData_FT30016(const rapidjson::Value& data, const std::wstring&) {
  m_contractBanks.clear();
  CThostFtdcAccountregisterField work{};
  if (data.IsArray()) {
    for (const auto& e : data.GetArray()) {
      CThostFtdcAccountregisterField tmp = work;
      ClearTexts(ContractBankTable(), &tmp);
      if (!ContractBankTable().Read(e, &tmp)) continue;
      work = tmp;
      m_contractBanks.push_back(work);
    }
  }
  return 1;
}

}  // namespace DERURIR
