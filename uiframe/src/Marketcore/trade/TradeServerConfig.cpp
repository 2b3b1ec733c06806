// The server skeleton's `config` element: the brokerage's switches read into the trade server manager, and
// the check of a downloaded candidate's `config`.
#include <cwctype>

#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/TradeServerManager.h"
#include "Marketcore/refdata/QuoteVarietyManager.h"
#include "markup/Markup.h"

namespace {

// Only changes found after the first load are announced to the quote variety manager.
bool g_quiet = true;

bool IsOne(const CString& v) { return v == L"1"; }
bool EqualsNoCase(const CString& v, const wchar_t* text) { return _wcsicmp(v.GetString(), text) == 0; }
std::string Gbk(const CString& v) { return WideToGbk(v.GetString()); }

}  // namespace

bool CTradeServerManager::IsSupportExchange(int exchange) const {
  auto it = supportExchange_.find(exchange);
  return it == supportExchange_.end() || it->second == 1;
}

bool CTradeServerManager::IsExchangeIndexSupport(int exchange) const {
  auto it = indexSupport_.find(exchange);
  return it == indexSupport_.end() || it->second == 1;
}

void CTradeServerManager::SetExchangeIndexSupport(int exchange, int value, bool quiet) {
  auto it = indexSupport_.find(exchange);
  const bool changed = it == indexSupport_.end() || it->second != value;
  indexSupport_[exchange] = value;
  if (changed && !quiet) QuoteVarietyManager::GetInstance().SetPeizhiUpdate(true);
}

bool CTradeServerManager::GetOptionPriceRisk(int& buyTick, int& buyPercent, int& sellTick, int& sellPercent) const {
  if (!optionPriceRiskPresent_) return false;
  buyTick = optionPriceRisk_[0];
  buyPercent = optionPriceRisk_[1];
  sellTick = optionPriceRisk_[2];
  sellPercent = optionPriceRisk_[3];
  return true;
}

int CTradeServerManager::LoadConfigSecInfo() {
  CMarkup doc;
  if (!doc.Load(UserSkeletonPath().c_str()) || !doc.IsWellFormed()) return 0;
  doc.ResetPos();
  if (!doc.FindElem() || !doc.IntoElem() || !doc.FindElem(L"config") || !doc.IntoElem()) return 0;
  const TradeProxySettings& settings = GetTradeProxySettings();
  // Each group searches from the first child; within a group the elements stand in order.
  const auto group = [&] { doc.ResetMainPos(); };
  const auto value = [&] { return doc.GetAttrib(L"value"); };

  group();
  if (doc.FindElem(L"trade_netfetch_type")) netfetchType_ = EqualsNoCase(value(), L"0") ? 0 : 1;
  group();
  if (doc.FindElem(L"derurir_maintainflag")) {
    maintainFlag_ = value();
    maintainMsg_ = doc.GetAttrib(L"msg");
  } else {
    maintainFlag_ = L"0";
    maintainMsg_.Empty();
  }
  group();
  brokerId_ = doc.FindElem(L"derurir_brokerid") ? Gbk(value()) : std::string("7070");
  group();
  if (doc.FindElem(L"derurir_webserver_switch")) webServerFromMain_ = IsOne(value());

  group();
  supportExchange_.clear();
  struct Exchange {
    const wchar_t* name;
    int market;
  };
  static const Exchange kExchanges[] = {{L"support_shfe", 113}, {L"support_ine", 142}, {L"support_dce", 114},
                                        {L"support_czce", 115}, {L"support_zjs", 220}, {L"support_gfex", 225}};
  for (const Exchange& e : kExchanges) {
    if (!doc.FindElem(e.name)) continue;
    const CString v = value();
    if (!v.IsEmpty()) supportExchange_[e.market] = IsOne(v) ? 1 : 0;
    if (e.market == 225) {
      const CString type = doc.GetAttrib(L"type");
      if (!type.IsEmpty()) exchangeOptionType_ = _wtoi(type.GetString());
    }
    SetExchangeIndexSupport(e.market, IsOne(doc.GetAttrib(L"index")) ? 1 : 0, g_quiet);
  }
  if (doc.FindElem(L"support_gfex_cancel_exec_type") && !value().IsEmpty()) gfexCancelFlag_ = IsOne(value()) ? 1 : 0;
  if (doc.FindElem(L"support_history_continue_new") && IsOne(value())) historyContinue_ = true;
  if (doc.FindElem(L"support_custom_second_period") && IsOne(value())) customSecondPeriod_ = true;
  if (doc.FindElem(L"support_tick_period") && IsOne(value())) tickPeriod_ = true;
  tradeCtp_ = false;
  if (doc.FindElem(L"support_trade_ctp")) tradeCtp_ = IsOne(value());
  optionDepthVirtual_ = 20;
  if (doc.FindElem(L"option_depth_virtual") && !value().IsEmpty() && _wtoi(value().GetString()) > 0)
    optionDepthVirtual_ = _wtoi(value().GetString());
  optionPriceRiskPresent_ = false;
  if (doc.FindElem(L"option_price_risk")) {
    optionPriceRiskPresent_ = true;
    const wchar_t* names[] = {L"buy_tick", L"buy_percent", L"sell_tick", L"sell_percent"};
    for (int i = 0; i < 4; ++i) {
      const CString a = doc.GetAttrib(names[i]);
      if (!a.IsEmpty()) optionPriceRisk_[i] = _wtoi(a.GetString());
    }
  }

  group();
  hotlines_.clear();
  if (doc.FindElem(L"derurir_hotline")) {
    const std::string text = Gbk(value());
    size_t start = 0;
    while (start < text.size()) {
      const size_t semi = text.find(';', start);
      if (semi == std::string::npos) {
        hotlines_.push_back(text.substr(start));
        break;
      }
      hotlines_.push_back(text.substr(start, semi - start));
      start = semi + 1;
    }
  } else {
    hotlines_.push_back(settings.defaultHotline);
  }

  group();
  useNewStockDict_ = doc.FindElem(L"UseNewStockDict") && EqualsNoCase(value(), L"1") ? 1 : 0;
  if (doc.FindElem(L"soft_agreement")) softAgreement_ = EqualsNoCase(value(), L"1") ? 1 : 0;

  group();
  if (doc.FindElem(L"derurir_trade_logon_time")) tradeLogonTime_ = Gbk(value());
  cashInTime_ = doc.FindElem(L"cash_in_time") ? Gbk(value()) : WideToGbk(L"入金时间：交易日8:30-15:30,23:30-次日02:30");
  cashOutTime_ = doc.FindElem(L"cash_out_time") ? Gbk(value()) : WideToGbk(L"出金时间：交易日9:00-15:30");

  group();
  autoUpdateNavi_ = doc.FindElem(L"AutoUpdateNavi") && EqualsNoCase(value(), L"1") ? 1 : 0;
  if (doc.FindElem(L"option_post_open") && value() == L"0") optionPostOpen_ = false;
  if (doc.FindElem(L"dce_option_convert") && value() == L"0") dceOptionConvert_ = false;
  reloginStockTableInvalidTime_ = doc.FindElem(L"stockTableInvalidTime") ? _wtoi(value().GetString()) : 3600;
  if (m_strQsLinkUrl.IsEmpty()) m_strQsLinkUrl = settings.defaultQsLinkUrl.c_str();
  if (doc.FindElem(L"qs_link_url") && !value().IsEmpty()) m_strQsLinkUrl = value();
  if (doc.FindElem(L"probe_config")) {
    const auto number = [&](const wchar_t* name, int& out, int fallback) {
      const CString a = doc.GetAttrib(name);
      if (a.IsEmpty()) return;
      out = _wtoi(a.GetString());
      if (fallback > 0 && out <= 0) out = fallback;
    };
    number(L"http_slow_time", probeHttpSlowTime_, 3000);
    number(L"auto_upload_time", probeAutoUploadTime_, 60);
    number(L"probe_open", probeOpen_, 0);
    number(L"trade_probe_open", tradeProbeOpen_, 0);
  }
  g_quiet = false;
  return 1;
}

bool CTradeServerManager::PreLoadConfigSecInfo() {
  const std::wstring path = CandidateSkeletonPath();
  const auto fail = [&](const wchar_t* format) {
    TradeLogF(format, path.c_str());
    return false;
  };
  if (path.empty()) return fail(L"TradeServer----- PreLoadConfigSecInfo:文件[%s]不存在");
  CMarkup doc;
  if (!doc.Load(path.c_str()) || !doc.IsWellFormed()) return fail(L"TradeServer----- PreLoadConfigSecInfo:load文件[%s]失败");
  doc.ResetPos();
  if (!doc.FindElem() || !doc.IntoElem()) return fail(L"TradeServer----- PreLoadConfigSecInfo:文件[%s]无根节点");
  if (!doc.FindElem(L"config") || !doc.IntoElem())
    return fail(L"TradeServer----- PreLoadConfigSecInfo:文件[%s]无<config>配置节点");
  TradeLogF(L"TradeServer----- 文件[%s]:PreLoadConfigSecInfo预读成功", path.c_str());
  return true;
}
