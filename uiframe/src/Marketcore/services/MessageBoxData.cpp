#include "Marketcore/MessageBoxData.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/HqModule.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/Md5.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/refdata/OverseasConfig.h"
#include "MissingPiece.h"
#include "SysDPI.h"

namespace {

std::map<MarketCode, MessageBoxInfo>& Store() {
  static std::map<MarketCode, MessageBoxInfo> store;
  return store;
}

MessageBoxData* g_data = nullptr;
MessageBoxInterface* g_interface = nullptr;

void NoteMissing(const char* what) { NoteMissingPiece(L"MessageBoxData", GbkToWString(what)); }

template <class R, class F, class... A>
R Ask(const F& f, const char* what, R fallback, A&&... args) {
  if (!f) {
    NoteMissing(what);
    return fallback;
  }
  return f(std::forward<A>(args)...);
}

// Local notices live from 2022-07-09 to 2122-07-09.
constexpr int64_t kLocalStart = 1657353447000LL;
constexpr int64_t kLocalEnd = 4813027047000LL;

MessageBoxItem LocalNotice(std::string content, std::string link, std::string linkType, std::string linkText, int id) {
  MessageBoxItem row;
  row.content = std::move(content);
  row.link = std::move(link);
  row.linkType = std::move(linkType);
  row.linkText = std::move(linkText);
  row.blackLink = row.link;
  row.id = id;
  row.isTop = 1;
  row.type = 4;
  row.startTime = kLocalStart;
  row.endTime = kLocalEnd;
  return row;
}

std::string Gbk(const wchar_t* text) { return WideToGbk(text); }

// ---- the file format: little-endian, strings as int32 length + code page 936 bytes ----

void PutInt32(std::string& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char(uint32_t(v) >> (8 * i)));
}
void PutInt64(std::string& out, int64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(char(uint64_t(v) >> (8 * i)));
}
void PutString(std::string& out, const std::string& s) {
  PutInt32(out, int32_t(s.size()));
  out += s;
}

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool Int32(int32_t& v) {
    if (bytes_.size() - at_ < 4) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    v = int32_t(u);
    return true;
  }
  bool Int64(int64_t& v) {
    if (bytes_.size() - at_ < 8) return false;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= uint64_t(uint8_t(bytes_[at_ + i])) << (8 * i);
    at_ += 8;
    v = int64_t(u);
    return true;
  }
  // A length past the end of the file fails at once instead of allocating it.
  bool String(std::string& s) {
    int32_t n = 0;
    if (!Int32(n)) return false;
    s.clear();
    if (n <= 0) return true;
    if (size_t(n) > bytes_.size() - at_) return false;
    s.assign(bytes_, at_, size_t(n));
    at_ += size_t(n);
    return true;
  }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

}  // namespace

MessageBoxNeighbours& GetMessageBoxNeighbours() {
  static MessageBoxNeighbours hooks;
  return hooks;
}

MessageBoxData* MessageBoxData::GetInstance() {
  if (!g_data) g_data = new MessageBoxData;
  return g_data;
}

void MessageBoxData::ReleaseInstance() {
  delete g_data;
  g_data = nullptr;
}

void MessageBoxData::ResetStore() { Store().clear(); }

std::string MessageBoxData::Encode(const MessageBoxInfo& info) {
  std::string out;
  PutInt32(out, kMagic);
  PutString(out, info.md5);
  PutInt32(out, int32_t(info.items.size()));
  for (const MessageBoxItem& r : info.items) {
    PutInt32(out, r.id);
    PutInt32(out, r.isTop);
    PutInt32(out, r.type);
    PutInt64(out, r.startTime);
    PutInt64(out, r.endTime);
    for (const std::string* s : {&r.content, &r.holidayContent, &r.link, &r.linkType, &r.blackLink, &r.logEvent})
      PutString(out, *s);
    for (int32_t v : {r.isFixedSize, r.windowWidth, r.windowHeight, r.isRed}) PutInt32(out, v);
    for (const std::string* s : {&r.pcIcon, &r.pcIcon2X, &r.pcIconGrey, &r.pcIconGrey2X}) PutString(out, *s);
    for (int32_t v : {r.pcIconHeight, r.pcIconWidth, r.pcIconHeight2x, r.pcIconWidth2x}) PutInt32(out, v);
  }
  PutInt32(out, kMagic);
  return out;
}

bool MessageBoxData::Decode(const std::string& bytes, MessageBoxInfo& out) {
  Reader in(bytes);
  int32_t magic = 0, count = 0;
  MessageBoxInfo fresh;
  if (!in.Int32(magic) || magic != kMagic || !in.String(fresh.md5) || !in.Int32(count) || count <= 0) return false;
  for (int32_t i = 0; i < count; ++i) {
    MessageBoxItem r;
    bool ok = in.Int32(r.id) && in.Int32(r.isTop) && in.Int32(r.type) && in.Int64(r.startTime) && in.Int64(r.endTime);
    for (std::string* s : {&r.content, &r.holidayContent, &r.link, &r.linkType, &r.blackLink, &r.logEvent})
      ok = ok && in.String(*s);
    for (int32_t* v : {&r.isFixedSize, &r.windowWidth, &r.windowHeight, &r.isRed}) ok = ok && in.Int32(*v);
    for (std::string* s : {&r.pcIcon, &r.pcIcon2X, &r.pcIconGrey, &r.pcIconGrey2X}) ok = ok && in.String(*s);
    for (int32_t* v : {&r.pcIconHeight, &r.pcIconWidth, &r.pcIconHeight2x, &r.pcIconWidth2x}) ok = ok && in.Int32(*v);
    if (!ok) return false;
    if (r.link.empty()) r.linkText.clear();
    fresh.items.push_back(std::move(r));
  }
  if (!in.Int32(magic) || magic != kMagic) return false;
  out = std::move(fresh);
  return true;
}

std::wstring MessageBoxData::GetMarketCodeFileName(const MarketCode& code) {
  const std::wstring dir = ConfigCopyHelper::GetInstance()->GetModuleDir(false);
  const std::wstring name = std::to_wstring(code.market) + GbkToWString(code.code.c_str()) + L".dat";
  return (std::filesystem::path(dir) / "Data" / "MSGBOX" / name).wstring();
}

bool MessageBoxData::DoLoadMessageBoxData(const MarketCode& code, MessageBoxInfo& info) {
  std::ifstream file(std::filesystem::path(GetMarketCodeFileName(code)), std::ios::binary);
  if (!file) return true;  // no notices yet
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return Decode(bytes.str(), info);
}

void MessageBoxData::DoSaveMessageBoxData(const MarketCode& code, const MessageBoxInfo& info) {
  const std::filesystem::path path(GetMarketCodeFileName(code));
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = Encode(info);
  if (!file || !file.write(bytes.data(), std::streamsize(bytes.size()))) {
    CTradeLog::GetInstance()->TradeLog((L"MessageBoxData cannot write " + path.wstring()).substr(0, 255 + 14).c_str());
  }
}

MessageBoxInfo& MessageBoxData::ReadMessageBoxData(const MarketCode& code) {
  auto [it, fresh] = Store().try_emplace(code);
  if (fresh) DoLoadMessageBoxData(code, it->second);
  return it->second;
}

void MessageBoxData::SaveMessageBoxData(const MarketCode& code, const MessageBoxInfo& info) {
  MessageBoxInfo& entry = Store()[code];
  if (&entry != &info) entry = info;
  DoSaveMessageBoxData(code, info);
}

std::string MessageBoxData::GetCodeMd5(const MarketCode& code) { return ReadMessageBoxData(code).md5; }

void MessageBoxData::DeleteDataInFile(const MarketCode& code) {
  std::error_code error;
  std::filesystem::remove(std::filesystem::path(GetMarketCodeFileName(code)), error);
}

void MessageBoxData::DeleteDataInMemory(const MarketCode& code) {
  const auto it = Store().find(code);
  if (it == Store().end()) return;
  it->second.md5.clear();
  it->second.items.clear();
}

void MessageBoxData::DeleteData(const MarketCode& code) {
  DeleteDataInFile(code);
  DeleteDataInMemory(code);
}

bool MessageBoxData::ReadAndSortMessageBoxDataByBusinessLogic(const MarketCode& code, std::vector<MessageBoxItem>& out,
                                                              int mode, bool) {
  out = ReadMessageBoxData(code).items;
  const auto first = [](const MessageBoxItem& r) { return r.type == 0 || r.type == 11; };
  std::sort(out.begin(), out.end(), [&](const MessageBoxItem& a, const MessageBoxItem& b) {
    if (first(a) != first(b)) return first(a);
    if (mode != 1 && a.isTop != b.isTop) return a.isTop > b.isTop;
    return a.startTime > b.startTime;
  });
  if (const auto& tradeRows = GetMessageBoxNeighbours().tradeRows) tradeRows(code, out);
  else NoteMissing("trade rows of the message box (MessageBoxTradeData)");
  DealMessageContent(code, out);
  DealMessageTradeRights(code, out);
  DealMessageWaipanRealTimeKickOut(code, out);
  return !out.empty();
}

void MessageBoxData::DealMessageContent(const MarketCode& code, std::vector<MessageBoxItem>& rows) const {
  std::string name;
  bool asked = false;
  for (MessageBoxItem& r : rows) {
    if (r.content.find("%m") == std::string::npos) continue;
    if (!asked) {
      name = Ask(GetMessageBoxNeighbours().marketName, "exchange short names (DERURIR::GetMarketNameByMarketID)",
                 std::string(), int(code.market));
      asked = true;
    }
    for (size_t at = r.content.find("%m"); at != std::string::npos; at = r.content.find("%m", at + name.size()))
      r.content.replace(at, 2, name);
  }
}

void MessageBoxData::DealMessageTradeRights(const MarketCode& code, std::vector<MessageBoxItem>& rows) const {
  const auto isType = [](int t) { return [t](const MessageBoxItem& r) { return r.type == t; }; };
  if (std::any_of(rows.begin(), rows.end(), isType(9)) && std::any_of(rows.begin(), rows.end(), isType(7))) {
    const auto last = std::find_if(rows.rbegin(), rows.rend(), isType(9));
    rows.erase(std::next(last).base());
  }
  if (std::none_of(rows.begin(), rows.end(), isType(9))) return;
  const MessageBoxNeighbours& h = GetMessageBoxNeighbours();
  const bool keep = Ask(h.tradeAccountLoggedIn, "trade session (TradeModule::User)", false) &&
                    !Ask(h.isOpenExchangeTradeRight, "exchange trade rights (InvestorTradeRight)", true,
                         int(code.market));
  if (!keep) std::erase_if(rows, isType(9));
}

void MessageBoxData::DealMessageWaipanRealTimeKickOut(const MarketCode& code, std::vector<MessageBoxItem>& rows) const {
  if (std::none_of(rows.begin(), rows.end(), [](const MessageBoxItem& r) { return r.type >= 13 && r.type <= 15; }))
    return;
  std::set<int> removed;
  HqModule* hq = HqModule::IsInstanced() ? HqModule::GetInstance() : nullptr;
  const bool have = hq && hq->IsHaveTOCOMRealTimeRight();
  const bool kicked = hq && hq->IsKickoutTOCOMRealTimeRight();
  if (IsDeruriRerverVariety(code.market)) {
  } else if (Ask(GetMessageBoxNeighbours().isCurrentGuestUser, "passport (PassUserMgr::IsCurrentGuestUser)", true)) {
    removed = {13, 14};
  } else if (kicked && have) {
    removed = {13, 15};
  } else if (kicked) {
  } else if (have) {
    removed = {13, 14, 15};
  } else {
    removed = {14, 15};
  }
  std::erase_if(rows, [&](const MessageBoxItem& r) { return removed.count(r.type) != 0; });
}

void MessageBoxData::AddCMEMarketSignMsg(std::vector<MessageBoxItem>& rows, uint8_t market) const {
  const MessageBoxNeighbours& h = GetMessageBoxNeighbours();
  if (!IsCMEMarket(market) || !Ask(h.isCMEMarketSignedNeeded, "CME sign rule (IsCMEMarketSignedNeeded)", false))
    return;
  std::string importText, alertText, linkType, linkUrl;
  if (h.cmeMsgBox) h.cmeMsgBox(importText, alertText, linkType, linkUrl);
  else NoteMissing("CME notice settings (NaviBarInterface::GetCMEMsgBox)");
  if (Ask(h.isCurrentGuestUser, "passport (PassUserMgr::IsCurrentGuestUser)", false)) {
    rows.insert(rows.begin(),
                LocalNotice(!importText.empty() ? importText
                                                : Gbk(L"根据交易所合规要求，查看CME行情需先登录通行证"),
                            "Logon.Passport.Dialog", "native", Gbk(L"立即登录>"), -2));
  } else if (!Ask(h.isCMEMarketSignedUser, "CME agreement state (IsCMEMarketSignedUser)", true)) {
    const bool own = !linkUrl.empty() && !linkType.empty();
    rows.insert(rows.begin(),
                LocalNotice(!alertText.empty() ? alertText
                                               : Gbk(L"根据交易所合规要求，用户需签署CME用户协议后方能查看行情"),
                            own ? linkUrl : "CME.Sign.Dialog", own ? linkType : "native", Gbk(L"立即签署>"), -3));
  }
}

void MessageBoxData::AddDelayServerMsg(std::vector<MessageBoxItem>& rows, uint8_t market) const {
  const MessageBoxNeighbours& h = GetMessageBoxNeighbours();
  QuoteCenter* center = QuoteCenter::IsInstanced() ? QuoteCenter::GetInstance() : nullptr;
  if (center && center->IsDelayServer(market)) {
    OverseasMarketConfigMgr* config = OverseasMarketConfigMgr::GetInstance();
    rows.insert(rows.begin(), LocalNotice(config ? config->GetDelayContent(market) : std::string(),
                                          config ? config->GetDelayLink(market) : std::string(), "h5",
                                          Gbk(L"详情>"), -1));
    return;
  }
  if (!IsHkDelayMarket(market)) return;
  const std::string text = Gbk(L"根据港交所规定，当前行情为延时行情");
  auto link = [&] { return Ask(h.webBaseAddress, "web page base (CTradeServerManager)", std::string()) + "/6244"; };
  if (Ask(h.isCurrentGuestUser, "passport (PassUserMgr::IsCurrentGuestUser)", false)) {
    rows.insert(rows.begin(), LocalNotice(text, link(), "h5", Gbk(L"登录查看实时行情>"), -2));
  } else if (Ask(h.isUseHkMarketDelayQuote, "Hong Kong delay setting (IsUseHkMarketDelayQuote)", false)) {
    rows.insert(rows.begin(), LocalNotice(text, link(), "h5", Gbk(L"查看详情>"), -1));
  }
}

void MessageBoxData::AddWaipanRealTimeMarketSignMsg(std::vector<MessageBoxItem>&, uint8_t) const {}

MessageBoxInterface* MessageBoxInterface::GetInstance() {
  if (!g_interface) g_interface = new MessageBoxInterface;
  return g_interface;
}

void MessageBoxInterface::ReleaseInstance() {
  delete g_interface;
  g_interface = nullptr;
}

std::wstring MessageBoxInterface::IconFilePath(const std::string& address) {
  const std::wstring dir = ConfigCopyHelper::GetInstance()->GetModuleDir(false);
  const std::string digest = GetMd5String(address);
  return (std::filesystem::path(dir) / "res" / (std::wstring(digest.begin(), digest.end()) + L".png")).wstring();
}

std::wstring MessageBoxInterface::GetMessageboxImagePath(const MessageBoxItem& item) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  const auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
  const bool large = dpi && dpi->GetScalePercent() > 100;
  const int skin = ColorConfig::GetInstance()->GetClientSkinColor();
  std::string address;
  if (skin == 2) address = large ? item.pcIcon2X : item.pcIcon;
  else if (skin == 1 || skin == 3) address = large ? item.pcIconGrey2X : item.pcIconGrey;
  if (address.empty()) return {};
  const std::wstring path = IconFilePath(address);
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) {
    m_mapVerified[address] = true;
    return path;
  }
  NoteMissing("message box icon downloads (MessageBoxInterface::RequestDownLoadPicture)");
  return {};
}
