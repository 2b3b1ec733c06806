// The send path, the logons each link sends when it connects, the logon and rights answers the module
// handles itself, and the user's flags.
#include <map>
#include <random>
#include <set>

#include "Marketcore/BufferReader.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/HqModule.h"
#include "Marketcore/QuoteLogonPackets.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteOperGetter.h"
#include "Marketcore/QuoteRequests.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "win/clock.h"
#include "win/message.h"
#include "win/profile.h"
#include "win/window.h"

namespace {

uint32_t Window32(long w) { return static_cast<uint32_t>(w); }

std::string Version() {
  return CallNeighbour(GetQuoteNeighbourHooks().version, "client version (CTradeCoperation::GetVersion)",
                       std::string());
}
std::string TradeVersion() {
  return CallNeighbour(GetQuoteNeighbourHooks().tradeVersion, "trade version (CTradeCoperation::GetTradeVersion)",
                       std::string());
}

// The terminal text of one logon function: its session tick is taken the first time it runs.
std::string Terminal(uint32_t& sessionTick, bool& taken) {
  if (!taken) {
    sessionTick = GetTickCount();
    taken = true;
  }
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  return quotelogon::TerminalText(sessionTick, quotelogon::DeviceText(),
                                  CallNeighbour(h.screenWidth, "screen metrics", 0),
                                  CallNeighbour(h.screenHeight, "screen metrics", 0),
                                  CallNeighbour(h.osCode, "machine information (CGetPCInfo)", 0));
}

std::wstring TradePathFile(const wchar_t* rel) {
  const std::string base = CallNeighbour(GetQuoteNeighbourHooks().tradePath, "trade path (DERURIR::GetTradePath)",
                                         std::string());
  if (base.empty()) return {};
  return Utf8ToWString(base.c_str()) + rel;
}

}  // namespace

QuoteLogonSettings& GetQuoteLogonSettings() {
  static QuoteLogonSettings settings;
  return settings;
}

// ---- send path ----

// 1025 upward; after 65535 it starts at 1025 again rather than handing out 0, one of the fixed tags (0, 1,
// 2) that logon and server-list packets carry in the same field.
uint16_t HqModule::GenerateRequestID() {
  const uint16_t stored = requestCounter_ < 1024 ? 1024 : requestCounter_;
  requestCounter_ = stored == 0xFFFF ? 1025 : static_cast<uint16_t>(stored + 1);
  return requestCounter_;
}

bool HqModule::RequestQuote(const tagSendQuoteRequest2* request) {
  if (!request || !request->packet || request->length < kQuoteRequestHeaderSize) return false;
  const LinkInfo* link = Find(request->serverType);
  if (!link || link->state != kConnected) return false;
  if (request->serverType == QUOTE_SERVER_NEIPAN && !link->loggedOn) {
    // One logon per connection: every refused request starting another floods a slow server with them.
    if (!link->logonSent) RequestLogonNp(HqLastLogonWindow(), "guest", GetQuoteLogonSettings().guestPassword.c_str());
    return false;
  }
  if ((request->serverType == QUOTE_SERVER_DERURIR || request->serverType == QUOTE_SERVER_DERURIR_LEVEL2) &&
      !IsLogin(QUOTE_SERVER_DERURIR)) {
    static const int kBeforeLogon[] = {8001, 8108, 8130, 8533, 8534, 8535};
    const int packetType = request->packetType;  // a packed field: copied before it is compared by reference
    if (std::find(std::begin(kBeforeLogon), std::end(kBeforeLogon), packetType) == std::end(kBeforeLogon))
      return false;
  }
  return trans_->Send(reinterpret_cast<const char*>(request->packet), request->length, request->packetType,
                      request->tag, request->serverType) != nullptr;
}

// The module's own logon and rights packets go straight to the transport: they are what the send path's
// logon checks wait for.
bool HqModule::SendOwn(const std::vector<uint8_t>& packet, int packetType, int tag, int serverType) {
  const LinkInfo* link = Find(serverType);
  if (packet.size() > 0xFFFF || !link || link->state != kConnected) return false;
  return trans_->Send(reinterpret_cast<const char*>(packet.data()), static_cast<int>(packet.size()), packetType, tag,
                      serverType) != nullptr;
}

void HqModule::SendMarketUnitCheck(int type) {
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  const std::string md5 = type == QUOTE_SERVER_MDS
                              ? CallNeighbour(h.baseInfoMd5, "market information (MarketInfoV2::GetBaseInfoMd5)",
                                              std::string())
                              : CallNeighbour(h.baseInfoMd5Fut, "market information (MarketInfoV2::GetBaseInfoMd5Fut)",
                                              std::string());
  CRequestMarketPeriod::GetInstance()->RequestQuote8109(static_cast<QUOTE_TRANS_SERVER_TYPE>(type), md5.c_str(), 1);
}

void HqModule::SendLevel2Logon(long window, int type) {
  CRequestFutLevel2::GetInstance()->RequestQuote8534(window, user_.uid, user_.level2Acct2, user_.level2Acct3,
                                                     static_cast<QUOTE_TRANS_SERVER_TYPE>(type));
}

// What follows the rights answer on the Level-2 link: its own logon 8535, once per connection. Asking for
// the rights again instead never ends with a server that answers each 8534 with 8534.
void HqModule::SendSecondLinkLogon(LinkInfo* link) {
  if (link->logonSent) return;
  link->logonSent = true;
  CRequestFutLevel2::GetInstance()->RequestQuote8535(reinterpret_cast<long>(hwnd_), user_.uid, user_.level2Acct2,
                                                     user_.level2Acct3, QUOTE_SERVER_DERURIR_LEVEL2);
}

// ---- logons ----

void HqModule::RequestLogonNp(long window, const char* user, const char* password) {
  if (guestUser_ == "guest")
    RequestLogonGuest(window, user, password);
  else
    RequestLogonPassNp(window, user, password);
}

void HqModule::RequestLogonGuest(long window, const char* user, const char* password) {
  if (!user || !password || std::string(user) != "guest" || password != GetQuoteLogonSettings().guestPassword) return;
  guestUser_ = user;
  guestPassword_ = password;
  HqLastLogonWindow() = window;
  const int32_t id = GenerateRequestID();
  if (SendOwn(quotelogon::Guest321(quotelogon::ClientVersionNumber(TradeVersion()),
                                   Window32(reinterpret_cast<long>(hwnd_)), id, guestUser_, guestPassword_),
              321, 321, QUOTE_SERVER_NEIPAN))
    Find(QUOTE_SERVER_NEIPAN, false)->logonSent = true;
}

void HqModule::RequestLogonPassNp(long window, const char* user, const char*) {
  static uint32_t sessionTick = 0;
  static bool taken = false;
  HqLastLogonWindow() = window;
  quotelogon::TokenLogon t;
  t.versionNumber = quotelogon::VersionWithoutDots(Version());
  t.v = quotelogon::ClientVersionNumber(TradeVersion());
  t.terminal = Terminal(sessionTick, taken);
  t.user = user ? user : "";
  t.tickAndHash = GetTickCount() + quotelogon::Fnv1a(quotelogon::DeviceText());
  t.tocomKicked = tocomKicked_;
  t.rightsInForce = rightsInForce_;
  t.token = user_.token;
  t.window = Window32(window ? window : reinterpret_cast<long>(hwnd_));
  if (SendOwn(quotelogon::Token778(t), 778, 778, QUOTE_SERVER_NEIPAN)) Find(QUOTE_SERVER_NEIPAN, false)->logonSent = true;
}

void HqModule::RequestLogonWP(long, QUOTE_TRANS_SERVER_TYPE type, bool) {
  GenerateRequestID();  // advanced, not used
  const auto field = quotelogon::EncryptUserField(user_.uid, GetQuoteLogonSettings().blowfishKey);
  SendOwn(quotelogon::Logon8001(quotelogon::ClientVersionNumber(TradeVersion()), type,
                                Window32(reinterpret_cast<long>(hwnd_)), field),
          8001, 8001, type);
}

void HqModule::RequestLogonHistory(long window) {
  static uint32_t sessionTick = 0;
  static bool taken = false;
  quotelogon::HistoryLogon h;
  h.version = Version();
  h.user = user_.uid;
  h.diskNumber = quotelogon::DeviceNumber();
  h.terminal = Terminal(sessionTick, taken);
  h.window = Window32(window ? window : reinterpret_cast<long>(hwnd_));
  SendOwn(quotelogon::History1006(h), 1006, 1006, QUOTE_SERVER_HISTORY);
}

void HqModule::RequestLogonPassNewMine(long, const char* user, const char* password) {
  const int32_t id = GenerateRequestID();
  SendOwn(quotelogon::NewMine4100(quotelogon::ClientVersionNumber(TradeVersion()),
                                  Window32(reinterpret_cast<long>(hwnd_)), id, user ? user : "",
                                  password ? password : ""),
          4100, 4100, QUOTE_SERVER_MINE);
}

void HqModule::RequestRoleRightPush(long window, bool) {
  SendOwn(quotelogon::Rights3(tocomKicked_, receivedRights_, rightsInForce_,
                              Window32(window ? window : reinterpret_cast<long>(hwnd_))),
          3, 3, QUOTE_SERVER_NEIPAN);
}

void HqModule::Request8148WP(long window) {
  const bool signedState = CallNeighbour(GetQuoteNeighbourHooks().cmeMarketSigned,
                                         "preferences (CPreferSetting::GetCMEMarketSignInfo)", false, user_.uid);
  SendOwn(quotelogon::Cme8148(signedState, tocomRealTime_ && !tocomKicked_,
                              Window32(window ? window : reinterpret_cast<long>(hwnd_))),
          8148, 8148, QUOTE_SERVER_MDS);
}

void HqModule::RequestFutLevel2Permission(long, QUOTE_TRANS_SERVER_TYPE type) {
  if (!user_.uid.empty() && !user_.level2Acct2.empty() && !user_.level2Acct3.empty())
    SendLevel2Logon(reinterpret_cast<long>(hwnd_), type);
}

void HqModule::TryConnectedFutLevel2(uint16_t market) {
  level2Market_ = market;
  level2Wanted_ = 1;
  if (IsOnline(QUOTE_SERVER_DERURIR_LEVEL2)) {
    if (user_.uid.empty() || user_.level2Acct2.empty() || user_.level2Acct3.empty()) return;
    SendLevel2Logon(reinterpret_cast<long>(hwnd_), QUOTE_SERVER_DERURIR_LEVEL2);
  } else {
    Close(Find(QUOTE_SERVER_DERURIR_LEVEL2, false));
    LinkInfo* link = Find(QUOTE_SERVER_DERURIR_LEVEL2, true);
    Connect(link, link->index, link->index == 0);
  }
  level2Requested_ = 1;
}

void HqModule::SetFutLevel2Permission(const DerurirLevel2Permission& p) { level2Perms_[p.market] = p; }

int HqModule::IsHaveFutLevel2Permission() const { return !level2Kicked_ && !level2Perms_.empty() ? 1 : 0; }

int HqModule::IsHaveFutLevel2PermissionInMarket(uint16_t market, bool checkKicked) const {
  if (checkKicked && level2Kicked_) return 0;
  return level2Perms_.count(market) ? 1 : 0;
}

void HqModule::ResetAndRequestTOCOMRealTimeRight(bool announce) {
  if (announce) announce_ = true;
  rightsInForce_ = 1041;
  tocomKicked_ = false;
  RequestRoleRightPush(HqLastLogonWindow(), false);
}

// ---- answers ----

void HqModule::NoteDropped(int type, int packetType) { NoteDroppedAnswer(type, packetType); }

void HqModule::ConnectedTail(int type, LinkInfo* link) {
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  CallNeighbourVoid(h.resetKLineData, "quote center (QuoteCenter::ResetKLineData)", type);
  link->loggedOn = true;
  CallNeighbourVoid(h.refreshCodeRecordWhenQuoteConnected, "quote center (RefreshCodeRecordWhenQuoteConnnected)", type);
}

void HqModule::NotifyTradeWindows() {
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  HWND quick = h.quickTradeWindow ? h.quickTradeWindow() : nullptr;
  if (quick && IsWindow(quick)) PostMessage(quick, WM_QUOTE_TRADE_REFRESH, 0, 0);
  if (h.isTradeStyle && h.isTradeStyle()) {
    HWND firm = h.firmTradeWindow ? h.firmTradeWindow() : nullptr;
    if (firm && IsWindow(firm)) PostMessage(firm, WM_QUOTE_TRADE_REFRESH, 0, 0);
  }
}

void HqModule::HandleOwnAnswer(const QuoteRecvPacket& p, LinkInfo* link) {
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  const int type = p.serverType;
  const auto tellShell = [&] {
    CallNeighbourVoid(h.sendMsgToShell, "shell window (CTradeCoperation::SendMsgToShell)", 17, type);
  };
  BufferReader r(p.body, p.body ? static_cast<size_t>(p.bodyLength) : 0);
  switch (type) {
    case QUOTE_SERVER_NEIPAN:
      if (p.packetType == 321 || p.packetType == 738) {
        if (!p.body) return;
        ConnectedTail(type, link);
        tellShell();
      } else if (p.packetType == 778) {
        OnTokenLogonAnswer(p, link);
      } else if (p.packetType == 3) {
        OnRightsAnswer(p);
      }
      break;
    case QUOTE_SERVER_MDS:
      if (p.packetType == 8001) {
        if (CallNeighbour(h.isCMEMarketSignedNeeded, "agreement markets (IsCMEMarketSignedNeeded)", false))
          Request8148WP(reinterpret_cast<long>(hwnd_));
        ConnectedTail(type, link);
        tellShell();
        NotifyTradeWindows();
      } else if (p.packetType == 8148) {
        uint16_t n = 0;
        r.ReadUInt16(n);
        for (uint32_t i = 0; i < n && !r.Failed(); ++i) r.Skip(4);
        if (r.Failed()) NoteDropped(type, 8148);
      }
      break;
    case QUOTE_SERVER_HISTORY:
      if (p.packetType == 1006 && p.bodyLength >= 38) {
        uint32_t raw = 0;
        r.Skip(34);
        r.ReadUInt32(raw);
        const uint32_t inner = ~raw;  // bytes in network order once inverted
        TradeLogF(L"history inner ip %d.%d.%d.%d", inner & 0xFF, (inner >> 8) & 0xFF, (inner >> 16) & 0xFF,
                  inner >> 24);
      }
      break;
    case QUOTE_SERVER_LIST:
      if (p.packetType == 2501) On2501(p);
      break;
    case QUOTE_SERVER_DERURIR:
      if (p.packetType == 8001) {
        closeButton_ = 0;
        ConnectedTail(type, link);
        tellShell();
        UpdateMineServer(IsHaveFutLevel2Permission() != 0);
      } else if (p.packetType == 8534) {
        OnLevel2OnFutures();
      }
      break;
    case QUOTE_SERVER_DERURIR_LEVEL2:
      OnLevel2LinkAnswer(p, link);
      break;
    case QUOTE_SERVER_MINE:
      if (p.packetType == 4100 && p.body) {
        uint32_t raw = 0;
        if (r.Skip(34) && r.ReadUInt32(raw)) {
          const uint32_t inner = ~raw;
          TradeLogF(L"mime inner ip %d.%d.%d.%d", inner & 0xFF, (inner >> 8) & 0xFF, (inner >> 16) & 0xFF,
                    inner >> 24);
        }
        link->loggedOn = true;
        tellShell();
      }
      break;
    default:
      break;
  }
}

void HqModule::OnTokenLogonAnswer(const QuoteRecvPacket& p, LinkInfo* link) {
  if (!p.body) return;
  ConnectedTail(QUOTE_SERVER_NEIPAN, link);
  BufferReader r(p.body, static_cast<size_t>(p.bodyLength));
  uint32_t rights = 0;
  if (r.ReadUInt32(rights)) {
    receivedRights_ = rights;
    hkDelay_ = (rights & 0x11) != 1;
    if (!tocomKicked_) rightsInForce_ = rights;
    tocomRealTime_ = (rights & 1024) != 0;
    RequestRoleRightPush(HqLastLogonWindow(), false);
  }
  CallNeighbourVoid(GetQuoteNeighbourHooks().sendMsgToShell, "shell window (CTradeCoperation::SendMsgToShell)", 17,
                    QUOTE_SERVER_NEIPAN);
}

void HqModule::OnRightsAnswer(const QuoteRecvPacket& p) {
  BufferReader r(p.body, p.body ? static_cast<size_t>(p.bodyLength) : 0);
  uint8_t k = 0;
  if (r.ReadUInt8(k)) tocomKicked_ = k == 2;
  uint32_t rights = 0;
  if (r.ReadUInt32(rights)) {
    receivedRights_ = rights;
    hkDelay_ = (rights & 0x12) != 2;
    if (tocomKicked_) {
      tocomRealTime_ = (rightsInForce_ & 1024) != 0;
    } else {
      rightsInForce_ = rights;
      tocomRealTime_ = (rights & 1024) != 0;
      if (announce_ && tocomRealTime_)
        CallNeighbour(GetQuoteNeighbourHooks().messageBox, "message box (DlgMessageBox)", 0,
                      std::wstring(L"权限已切换至本设备"), std::wstring(L"温馨提示"));
    }
    announce_ = false;
  }
  if (tocomKicked_ &&
      !CallNeighbour(GetQuoteNeighbourHooks().showNoticeWindow, "notice windows (IDuidlgFactory)", false, 68))
    return;
  if (LinkInfo* mds = Find(QUOTE_SERVER_MDS, false)) LogOff(mds);
  CallNeighbourVoid(GetMarketcoreHooks().postBroadcastCommand, "broadcast (TradeCom::PostBroadcastCommand)", 92, 0);
}

void HqModule::OnLevel2OnFutures() {
  if (IsHaveFutLevel2Permission()) {
    Find(QUOTE_SERVER_DERURIR_LEVEL2, true);
    UpdateMineServer(true);
    if (LinkInfo* mine = Find(QUOTE_SERVER_MINE, false)) LogOff(mine);
  } else {
    NotifyTradeWindows();
    UpdateMineServer(false);
  }
  RequestLogonWP(HqLastLogonWindow(), QUOTE_SERVER_DERURIR, true);
}

void HqModule::OnLevel2LinkAnswer(const QuoteRecvPacket& p, LinkInfo* link) {
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  const bool accounts = !user_.uid.empty() && !user_.level2Acct2.empty() && !user_.level2Acct3.empty();
  if (p.packetType == 8535) {
    if (IsHaveFutLevel2Permission()) {
      link->loggedOn = true;
      Close(Find(QUOTE_SERVER_DERURIR, false));
      Connect(Find(QUOTE_SERVER_DERURIR, true), 0, false);
      CallNeighbourVoid(GetMarketcoreHooks().postBroadcastCommand, "broadcast (TradeCom::PostBroadcastCommand)", 61, 0);
      CallNeighbourVoid(h.refreshCodeRecordWhenQuoteConnected, "quote center (RefreshCodeRecordWhenQuoteConnnected)",
                        QUOTE_SERVER_DERURIR_LEVEL2);
      NotifyTradeWindows();
    } else {
      Close(link);
    }
  } else if (p.packetType == 8534) {
    if (level2Market_ != 0) {
      if (CallNeighbour(h.isLevel2AdMarket, "risk warnings (IsLevel2AdMarket)", false, static_cast<int>(level2Market_))) {
        if (IsHaveFutLevel2Permission()) {
          if (!accounts) return;
          SendSecondLinkLogon(link);
        }
        const bool inMap = !level2Kicked_ && level2Perms_.count(level2Market_);
        if (!inMap && level2Requested_) return;
      }
    } else if (!IsHaveFutLevel2Permission() && level2Requested_) {
      const int choice = CallNeighbour(h.messageBox, "message box (DlgMessageBox)", 0,
                                       std::wstring(L"您还未购买Level-2权限，请先使用Norwind期货APP扫码购买后尝试刷新"),
                                       std::wstring(L"温馨提示"));
      // The purchase page is a dialog of the dialog library; without it the offer counts as declined.
      if (choice == 1) NoteMissingNeighbour("Level-2 purchase page (dialog factory, web dialog 96)");
    }
    level2Requested_ = 0;
    if (accounts) SendSecondLinkLogon(link);
  } else if (p.packetType == 8533) {
    On8533(p);
  }
}

void HqModule::On8533(const QuoteRecvPacket& p) {
  if (!p.body || p.bodyLength < 4) return;
  BufferReader r(p.body, static_cast<size_t>(p.bodyLength));
  int32_t code = 0;
  r.ReadInt32(code);
  if (code == -10002) {
    uint16_t ignored = 0, n1 = 0, n2 = 0;
    r.ReadUInt16(ignored);
    r.ReadUInt16(n1);
    std::string text;
    for (uint32_t i = 0; i < n1 && !r.Failed(); ++i) {
      r.ReadUInt16(ignored);
      r.ReadString(text);
    }
    r.ReadUInt16(n2);
    std::map<uint16_t, DerurirLevel2Permission> fresh;
    for (uint32_t i = 0; i < n2 && !r.Failed(); ++i) {
      DerurirLevel2Permission e;
      r.ReadString(e.name);
      r.ReadUInt16(e.market);
      r.ReadInt32(e.value1);
      r.ReadInt32(e.value2);
      if (!r.Failed()) fresh[e.market] = e;
    }
    if (r.Failed()) {
      NoteDropped(QUOTE_SERVER_DERURIR_LEVEL2, 8533);
      return;
    }
    std::vector<int> expired;
    for (const auto& [market, perm] : level2Perms_)
      if (!fresh.count(market)) expired.push_back(market);
    level2Perms_ = std::move(fresh);
    for (int market : expired)
      CallNeighbourVoid(GetQuoteNeighbourHooks().showLevel2Expired, "business function Level2.Expire.Tip.Dialog",
                        market);
  }
  Process8533Msg(code);
}

void HqModule::Process8533Msg(int code) {
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  const auto broadcast = [](int command) {
    CallNeighbourVoid(GetMarketcoreHooks().postBroadcastCommand, "broadcast (TradeCom::PostBroadcastCommand)", command,
                      0);
  };
  if (code == -10001) {
    NotifyTradeWindows();
    CallNeighbourVoid(h.forceRequestAllSnapShot, "quote center (ForceRequestAllSnapShot)");
    return;
  }
  if (code != -20001) level2Perms_.clear();
  Close(Find(QUOTE_SERVER_DERURIR_LEVEL2, false));
  level2Wanted_ = 0;
  CallNeighbourVoid(h.resetCodeDetail, "quote center (ResetCodeDetail)", 8);
  CallNeighbourVoid(h.refreshKlineData, "K-line registry (RefreshKlineData)", 8, false);
  broadcast(60);
  HWND quick = h.quickTradeWindow ? h.quickTradeWindow() : nullptr;
  if (quick && IsWindow(quick)) PostMessage(quick, 1278, 0, 0);
  if (code != -20001) {
    broadcast(60);
    CallNeighbourVoid(h.forceRequestAllSnapShot, "quote center (ForceRequestAllSnapShot)");
  } else {
    level2Kicked_ = 1;
    NotifyTradeWindows();
    if (CallNeighbour(h.showNoticeWindow, "notice windows (IDuidlgFactory)", false, 35))
      CallNeighbourVoid(h.forceRequestAllSnapShot, "quote center (ForceRequestAllSnapShot)");
  }
}

// ---- flags ----

void HqModule::LoadGrayUserInfo() {
  const std::wstring ini = ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\config\\grayConfig.ini";
  grayUser_ = static_cast<int>(GetPrivateProfileIntW(L"PC", L"IsGrayUser", -1, ini.c_str()));
  if (grayUser_ == -1) {
    std::mt19937 mt{std::random_device{}()};
    grayUser_ = std::uniform_int_distribution<int>(0, 100)(mt) < 4 ? 1 : 0;
    WritePrivateProfileStringW(L"PC", L"IsGrayUser", std::to_wstring(grayUser_).c_str(), ini.c_str());
  }
}

void HqModule::LoadQuoteDelayFlag() {
  const std::wstring ini = TradePathFile(L"\\config\\LoginInfo.ini");
  if (ini.empty()) return;
  delayServer_ = GetPrivateProfileIntW(L"QuoteDelay", L"DelayFlag", 0, ini.c_str()) != 0;
}

void HqModule::WriteQuoteDelayFlag(bool v) {
  delayServer_ = v;
  const std::wstring ini = TradePathFile(L"\\config\\LoginInfo.ini");
  if (!ini.empty()) WritePrivateProfileStringW(L"QuoteDelay", L"DelayFlag", v ? L"1" : L"0", ini.c_str());
}

void HqModule::LoadTradeUserFlag() {
  tradeUser_ = false;
  const std::wstring ini = TradePathFile(L"\\config\\TradeUserSetProfile.ini");
  if (ini.empty()) return;
  wchar_t buf[1205] = {};
  GetPrivateProfileStringW(L"Logon", L"UserNameVZHistory", L"", buf, 1204, ini.c_str());
  tradeUser_ = std::wstring(buf).find(L',') != std::wstring::npos;
}
