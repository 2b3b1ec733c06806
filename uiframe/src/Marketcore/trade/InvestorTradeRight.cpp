#include "Marketcore/InvestorTradeRight.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <filesystem>
#include <memory>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/Digests.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/ReqHttpToJson.h"
#include "Marketcore/SQLiteWrapper.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/TradeModule.h"
#include "Marketcore/TradeServerManager.h"
#include "Marketcore/TradeSideHooks.h"
#include "win/path.h"
#include "win/window.h"

namespace {

InvestorTradeRight* g_rights = nullptr;

CString Wide(const rapidjson::Value& obj, const char* key) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd() || !it->value.IsString()) return CString();
  return CString(Utf8ToWString(it->value.GetString()).c_str());
}

CString Lower(const std::string& narrow) {
  std::wstring w = GbkToWString(narrow.c_str());
  for (wchar_t& c : w) c = static_cast<wchar_t>(std::towlower(c));
  return CString(w.c_str());
}

std::string ExchangeId(int market, bool option) {
  const TradeRightHooks& h = GetTradeRightHooks();
  if (!h.exchangeIdByMarket) {
    NoteMissingNeighbour("futures trading protocol (DERURIR::GetExchangeIdByMarket)");
    return {};
  }
  return h.exchangeIdByMarket(market, option);
}

// "options" or "derurir": exchange → its conditions; an element without a conditions array is skipped and
// an exchange named twice keeps its first entry.
void ReadAuthorities(const rapidjson::Value& authority, const char* key,
                     std::map<CString, InvestorTradeRight::ExchangeAuthority>& out) {
  auto list = authority.FindMember(key);
  if (list == authority.MemberEnd() || !list->value.IsArray()) return;
  for (const rapidjson::Value& e : list->value.GetArray()) {
    if (!e.IsObject()) continue;
    auto conds = e.FindMember("openConditions");
    if (conds == e.MemberEnd() || !conds->value.IsArray()) continue;
    InvestorTradeRight::ExchangeAuthority record;
    record.exchange = Wide(e, "exchange");
    for (const rapidjson::Value& c : conds->value.GetArray()) {
      if (!c.IsObject()) continue;
      record.conditions.push_back({Wide(c, "specialVarietyCode"), Wide(c, "hasOpenedSpecialRight")});
    }
    out.emplace(record.exchange, std::move(record));
  }
}

bool ParseInt(const char* text, int& out) {
  if (!text || !*text) return false;
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

TradeRightHooks& GetTradeRightHooks() {
  static TradeRightHooks hooks;
  return hooks;
}

TradeRightSettings& GetTradeRightSettings() {
  static TradeRightSettings settings;
  return settings;
}

InvestorTradeRight* InvestorTradeRight::GetInstance() {
  if (!g_rights) g_rights = new InvestorTradeRight();
  return g_rights;
}

void InvestorTradeRight::ReleaseInstance() {
  delete g_rights;
  g_rights = nullptr;
}

InvestorTradeRight::~InvestorTradeRight() {
  delete request_;
  delete finished_;
}

std::wstring InvestorTradeRight::CurrentAccount() {
  TradeModule* module = TradeModule::Existing();
  TradeUserInfo* u = module ? module->User(nullptr) : nullptr;
  return u ? std::wstring(u->accountId) : std::wstring();
}

CString InvestorTradeRight::GetServerAddr() const {
  for (int t = 0; t < CTradeServerManager::kHttpTypeCount; ++t) {
    if (std::wcscmp(CTradeServerManager::HttpElementName(t), L"option_open") != 0) continue;
    CString addr = GetTradeServerAddr(t);
    if (!addr.IsEmpty()) return addr;
  }
  return CString(GetTradeRightSettings().defaultServer.c_str());
}

std::wstring InvestorTradeRight::GetTradeAuthorityDBFileName(const std::string& account) const {
  ConfigCopyHelper* helper = ConfigCopyHelper::GetInstance();
  const std::wstring dir = helper ? helper->GetModuleDir(false) : std::wstring();
  return dir + L"\\Data\\Trade\\" + GbkToWString(account.c_str()) + L".dat";
}

int InvestorTradeRight::RequestTradeRight(const std::string& investorId) {
  delete finished_;
  finished_ = nullptr;
  delete request_;
  request_ = new ReqHttpToJson;
  request_->OnWorkEnd += vex::delegate<void(int)>(this, &InvestorTradeRight::OnHttpWorkEndTradeRight);

  const TradeSideHooks& side = GetTradeSideHooks();
  const auto call = [](const std::function<std::string()>& f) { return f ? f() : std::string(); };
  rapidjson::StringBuffer sb;
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  const auto member = [&](const char* k, const std::string& v) {
    w.Key(k);
    w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
  };
  w.StartObject();
  member("token", call(side.token));
  member("investorId", investorId);
  member("deviceId", call(side.deviceId));
  member("brokerId", side.brokerId ? side.brokerId(GbkToWString(investorId.c_str())) : std::string("7070"));
  member("sessionId", call(side.tradeSessionId));
  w.EndObject();
  const std::string sealed =
      AESEncrypt::EncryptJsonData(std::string(sb.GetString(), sb.GetSize()), GetAccountServiceSettings().accountKey);
  const MarketcoreHooks& services = GetMarketcoreHooks();
  const std::wstring headers = services.getHttpCommonHeader ? services.getHttpCommonHeader() : std::wstring();
  const std::wstring url = std::wstring(GetServerAddr().GetString()) + L"selectInvestorSpecTradeRightUnified";

  // Emptied before the transfer starts: a start that fails completes inside Start.
  options_.clear();
  futures_.clear();
  confirmed_.clear();
  exchanges_.clear();
  account_ = GbkStringToCString(investorId);
  request_->Start(1, url.c_str(), headers.c_str(), sealed.data(), static_cast<unsigned>(sealed.size()));
  return 1;
}

void InvestorTradeRight::OnHttpWorkEndTradeRight(int) {
  if (!request_) return;
  if (!request_->GetErrorMessage().IsEmpty()) {
    Retire();
    return;
  }
  std::unique_ptr<rapidjson::Document> doc(request_->ExtractResult());
  if (doc && doc->IsObject()) {
    auto result = doc->FindMember("result");
    if (result != doc->MemberEnd() && result->value.IsObject()) {
      const rapidjson::Value& r = result->value;
      auto authority = r.FindMember("authority");
      if (authority != r.MemberEnd() && authority->value.IsObject()) {
        const rapidjson::Value& a = authority->value;
        ReadAuthorities(a, "options", options_);
        ReadAuthorities(a, "derurir", futures_);
        if (auto ex = a.FindMember("exchanges"); ex != a.MemberEnd() && ex->value.IsArray()) {
          for (const rapidjson::Value& e : ex->value.GetArray())
            if (e.IsObject()) exchanges_.emplace(Wide(e, "exchange"), Wide(e, "exchangeAuthority"));
        }
        if (auto fn = r.FindMember("function"); fn != r.MemberEnd() && fn->value.IsObject()) {
          auto st = fn->value.FindMember("openStatus");
          if (st != fn->value.MemberEnd() && st->value.IsInt()) openStatus_ = st->value.GetInt();
        }
        if (openStatus_ == 1) {
          const std::wstring account = CurrentAccount();
          if (account.empty()) {
            Retire();
            return;
          }
          const TradeRightHooks& h = GetTradeRightHooks();
          if (h.setOpenOptionTradeStatus)
            h.setOpenOptionTradeStatus(WideToGbk(account.c_str()), 1);
          else
            NoteMissingNeighbour("preferences (CPreferSetting::SetOpenOptionTradeStatus)");
          optionStatus_[CString(account.c_str())] = 1;
        }
      }
    }
  }
  if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing()) {
    HWND quick = trade->GetPCQuickDlgHwnd();
    if (quick && IsWindow(quick)) PostMessage(quick, WM_TRADE_RIGHTS_UPDATED, 0, 0);
  }
  const MarketcoreHooks& services = GetMarketcoreHooks();
  if (services.postBroadcastCommand)
    services.postBroadcastCommand(static_cast<int>(BC_TRADE_RIGHTS_UPDATED), 0);
  else
    NoteMissingNeighbour("page element broadcasts (CViewManager::PostBroadcastCommand)");
  Retire();
}

// This runs inside the request's own completion: the object is deleted at the next request or with us.
void InvestorTradeRight::Retire() {
  delete finished_;
  finished_ = request_;
  request_ = nullptr;
}

bool InvestorTradeRight::IsOpenExchangeTradeRight(const std::string& account, int market) {
  if (GbkStringToCString(account) != account_ || exchanges_.empty()) return true;
  auto it = exchanges_.find(Lower(ExchangeId(market, false)));
  return it == exchanges_.end() || it->second == L"1";
}

bool InvestorTradeRight::IsOpenExchangeTradeRight(const MarketCode& code) {
  const std::wstring account = CurrentAccount();
  if (account.empty()) return false;
  const TradeRightHooks& h = GetTradeRightHooks();
  if (!h.knownInstrument || !h.knownInstrument(code)) return false;
  return IsOpenExchangeTradeRight(WideToGbk(account.c_str()), code.market);
}

bool InvestorTradeRight::IsOpenOptionTradeRight() {
  const TradeRightHooks& h = GetTradeRightHooks();
  if (h.skipOptionVerify && h.skipOptionVerify()) return true;
  const std::wstring account = CurrentAccount();
  if (account.empty()) return false;
  const CString key(account.c_str());
  if (auto it = optionStatus_.find(key); it != optionStatus_.end()) return it->second == 1;
  int status = -3;
  if (h.getOpenOptionTradeStatus)
    h.getOpenOptionTradeStatus(WideToGbk(account.c_str()), status);
  else
    NoteMissingNeighbour("preferences (CPreferSetting::GetOpenOptionTradeStatus)");
  optionStatus_[key] = status;
  return status == 1;
}

bool InvestorTradeRight::IsOpenSpecialAuthVarietyRight(const std::string& account, unsigned short market,
                                                       const std::string& variety, bool isOption) {
  if (GbkStringToCString(account) != account_) return false;
  CString exchange = Lower(ExchangeId(market, isOption));
  const std::map<CString, ExchangeAuthority>& table = isOption ? options_ : futures_;
  auto it = table.find(exchange);
  if (it == table.end()) return false;
  CString exchangeKey = exchange;
  CString varietyKey = GbkStringToCString(variety);
  if (isOption) {
    exchangeKey += L"Opt";
    varietyKey += L"Opt";
  }
  for (const OpenCondition& c : it->second.conditions)
    if (c.specialVarietyCode == exchangeKey || c.specialVarietyCode == varietyKey)
      return c.hasOpenedSpecialRight == L"1";
  return false;
}

void InvestorTradeRight::LoadConfirmations(const std::string& account) {
  try {
    const std::wstring path = GetTradeAuthorityDBFileName(account);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(win::ToNativePath(path)).parent_path(), ec);
    CppSQLite3DB db;
    db.Open(win::ToNativePath(path).c_str());
    if (db.HasTable("SpecialAuthorityTable")) {
      CppSQLite3Table rows = db.LoadTable("SELECT market, code FROM SpecialAuthorityTable");
      for (int i = 0; i < rows.RowCount(); ++i) {
        rows.SelectRow(i);
        int market = 0;
        const char* code = rows.ColumnText(1);
        if (ParseInt(rows.ColumnText(0), market) && code) confirmed_[market].insert(code);
      }
    } else {
      db.RunUpdate("DROP TABLE IF EXISTS SpecialAuthorityTable");
      db.RunUpdate("CREATE TABLE SpecialAuthorityTable (market INTEGER, code VARCHAR)");
    }
  } catch (const CppSQLite3Exception& e) {
    TradeLogF(L"[TradeAuthority] LoadOrCreateModifyTradeAuthorityDb error %s", GbkToWString(e.errorMessage()).c_str());
  }
}

bool InvestorTradeRight::IsSpecialAuthVarietyConfirm(const std::string& account, const MarketCode& code) {
  if (GbkStringToCString(account) != account_) return false;
  if (confirmed_.empty()) LoadConfirmations(account);
  auto it = confirmed_.find(code.market);
  return it != confirmed_.end() && it->second.count(code.code) != 0;
}

void InvestorTradeRight::AddSpecialAuthVarietyConfirm(const std::string& account, const MarketCode& code) {
  if (GbkStringToCString(account) != account_) return;
  confirmed_[code.market].insert(code.code);
  try {
    const std::wstring path = GetTradeAuthorityDBFileName(account);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(win::ToNativePath(path)).parent_path(), ec);
    CppSQLite3DB db;
    db.Open(win::ToNativePath(path).c_str());
    db.RunUpdate("BEGIN TRANSACTION");
    if (!db.HasTable("SpecialAuthorityTable")) {
      db.RunUpdate("DROP TABLE IF EXISTS SpecialAuthorityTable");
      db.RunUpdate("CREATE TABLE SpecialAuthorityTable (market INTEGER, code VARCHAR)");
    }
    CppSQLite3Statement st = db.PrepareStatement("INSERT OR REPLACE INTO SpecialAuthorityTable VALUES (?, ?)");
    st.BindValue(1, static_cast<int>(code.market));
    st.BindValue(2, code.code.c_str());
    st.RunUpdate();
    db.RunUpdate("COMMIT");
  } catch (const CppSQLite3Exception& e) {
    TradeLogF(L"[TradeAuthority] SaveModifyTradeAuthorityDb error %s", GbkToWString(e.errorMessage()).c_str());
  }
}
