// The quote server lists: the IP-range skeleton (weighted addresses of the server-list servers) and the
// normal and Level-2 cloud skeletons, from which one address list per server kind is built by a weighted
// pick per server name; the selection a link of a kind connects to.
//
// Thread affinity: UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Marketcore/QuoteServerRecords.h"

class CMarkup;

struct HOST_GROUP_DEFINE {
  int32_t key = 0;
  std::wstring name;
  std::wstring addrs;
  int32_t power = 0;
};

struct SERVER_GROUP_DEFINE {
  int32_t type = 0;
  std::wstring name;
  std::wstring domain;
  std::map<int, HOST_GROUP_DEFINE> hosts;
};

// Caps on what a skeleton from the network may hold.
struct QuoteServerLimits {
  size_t maxGroups = 64;
  size_t maxHostsPerGroup = 256;
  size_t maxEntriesPerList = 256;
  size_t maxHostLength = 255;
};

class QuoteServerMgr {
 public:
  static QuoteServerMgr* GetInstance();
  static void ReleaseInstance();
  static bool IsInstanced();
  // Seeds the generator of weighted picks and random indexes (tests use a fixed seed; by default it is
  // seeded from the time at first use).
  static void SetRandomSeed(uint32_t seed);

  const QuoteServerAddrInfo& GetSelServer(int type, int& index, bool byName) const;
  const QuoteServerAddrInfo& GetSelNewMineServer(int& index, bool byName, bool level2) const;
  const QuoteServerAddrInfo& GetIpRangeServerByRandom() const;

  QuoteServerAddrList* GetSerAddrList() { return &lists_[SERVER_TYPE_QUOTE]; }
  QuoteServerAddrList* GetGssSerAddrList() { return &lists_[SERVER_TYPE_GSS]; }
  QuoteServerAddrList* GetHisSerAddrList() { return &lists_[SERVER_TYPE_HISTORY]; }
  QuoteServerAddrList* GetMineSerAddrList() { return &lists_[SERVER_TYPE_MINE]; }
  QuoteServerAddrList* GetMsgSerAddrList() { return &lists_[SERVER_TYPE_MSG]; }
  QuoteServerAddrList* GetTrendSerAddrList() { return &lists_[SERVER_TYPE_TREND]; }
  QuoteServerAddrList* GetFutSerAddrList() { return &lists_[SERVER_TYPE_DERURIR]; }
  QuoteServerAddrList* GetFutLevel2SerAddrList() { return &lists_[SERVER_TYPE_DERURIR_LEVEL2]; }
  QuoteServerAddrList* GetExtendAddrList() { return &lists_[SERVER_TYPE_EXTEND]; }
  const QuoteServerAddrList* ListOf(int type) const;

  void SetSelectServerByName(const std::wstring& name);
  const std::wstring& SelectedServerName() const { return selName_; }
  int IsServerInCurrentMineServerList(std::string host, int port, bool level2);
  int ReLoadNewMineServer(bool level2, bool gray);

  int RefreshAndSaveIpRangeSkeleton(const char* xml, bool gray);
  int RefreshAndSaveSkeletonCloud(const std::string& xml, bool level2);
  const std::string& GetSkeletonCloudMd5(bool level2) const { return md5_[grayUser_ ? 1 : 0][level2 ? 1 : 0]; }
  void SetSkeletonCloudMd5(bool level2, const std::string& md5) { md5_[grayUser_ ? 1 : 0][level2 ? 1 : 0] = md5; }

  bool IsGrayUser() const { return grayUser_; }
  int IpRangeVersion() const { return ipRangeVersion_; }
  const std::wstring& IpRangeDescription() const { return ipRangeDes_; }
  const std::vector<QuoteServerAddrInfo>& IpRangeList() const { return ipRangeList_; }
  static QuoteServerLimits& Limits();

  // Reading rules, public for their tests and the fuzz target.
  static std::vector<QuoteServerAddrInfo> ParseIPAndWeight(const std::wstring& text, int port);
  static std::vector<QuoteServerAddrInfo> ParseWeightedAddrs(const std::wstring& text);
  // The server names of a host's "name" text: split at ";", ":", "；", "：", blanks trimmed; the whole
  // trimmed text when no piece is left.
  static std::vector<std::wstring> SplitServerNames(const std::wstring& name);
  // A pick from a list: by index (written back modulo the size), or at random among the addresses of the
  // selected name (of a random name when it is not listed); `randomIndex(n)` gives 0 to n-1. The empty
  // record when there is nothing to pick.
  static const QuoteServerAddrInfo& PickFromList(const QuoteServerAddrList& list, const std::wstring& selName,
                                                 int& index, bool byName, const std::function<int(int)>& randomIndex);
  // Selects the entry named `name`, else the first; `selName` follows. An empty list changes nothing.
  static void SelectByName(const std::wstring& name, QuoteServerAddrList& list, std::wstring& selName);
  // The "server" element at the document's position: type, name, the message domain and its hosts by
  // position (capped by Limits()); the position is back on the element afterwards.
  static SERVER_GROUP_DEFINE ReadServerElement(CMarkup& doc);
  // The weighted pick of one host of an "addrs" text; false when no host was chosen.
  bool ChangeIpByPercent(const std::wstring& addrs, std::string& host, int& port,
                         std::vector<QuoteServerAddrInfo>& entries) const;
  int RandIndex(int n) const;

 private:
  QuoteServerMgr();
  ~QuoteServerMgr();

  std::wstring GetIpRangeSkeletonDir(bool gray, bool shipped) const;
  std::wstring GetSkeletonCloudDir(bool gray, bool shipped) const;
  std::wstring GetSkeletonCloudDirLevel2(bool gray, bool shipped) const;
  int LoadIpRangeSkeleton(bool gray);
  int LoadSkeletonCloud(bool gray);
  int LoadSkeletonCloudLevel2();
  int ParseIPRangeSkeletonFile(CMarkup& doc);
  int ParseSkeletonCloudFile(CMarkup& doc, bool level2);
  bool LoadServerGroup(int type, QuoteServerAddrList& list, bool level2);
  void LoadNormalGroups();
  void SetServerPosByName(const std::wstring& name, QuoteServerAddrList& list);
  int SaveSkeletonCloudToFile(bool level2);
  int Rand15() const;

  bool grayUser_ = false;
  int ipRangeVersion_ = 0;
  std::wstring ipRangeDes_;
  std::vector<QuoteServerAddrInfo> ipRangeList_;
  std::map<int, SERVER_GROUP_DEFINE> groups_[2];  // normal, Level-2
  std::string md5_[2][2];                         // [gray][level2]
  std::map<int, QuoteServerAddrList> lists_;
  std::wstring selName_;
};

// The info-server manager of another subsystem: what QuoteServerMgr forwards to it. Empty until it exists.
struct MineServerHooks {
  std::function<const QuoteServerAddrInfo&(int& index, bool byName, bool level2)> getSelServer;
  std::function<bool(const std::string& host, int port, bool level2)> isServerInCurrentList;
  std::function<void(bool level2, bool gray)> reloadServers;
  std::function<void(const std::wstring& name)> setSelectServerByName;
};
MineServerHooks& GetMineServerHooks();
