// The address lists of the info servers (the quote module's link of type 14): a normal and a Level-2 list,
// each built from a skeleton XML file of the user configuration (gray users read their own files). Each
// server name of a host gets one address by a weighted pick; every address of the host is kept per name
// for later random picks. Reached through QuoteServerMgr (InstallMineServerHooks plugs it in).
//
// Thread affinity: UI thread only; the skeleton update reloads lists from its end-of-transfer notice,
// which the HTTP base delivers on the thread that started the transfer. No lock.
#pragma once

#include <cstdint>
#include <string>

#include "Marketcore/QuoteServerMgr.h"
#include "Marketcore/QuoteServerRecords.h"

using SERVER_HOST_DEFINE = HOST_GROUP_DEFINE;

class MineServerMgr {
 public:
  static MineServerMgr* GetInstance();
  static void ReleaseInstance();

  const QuoteServerAddrInfo& GetSelNewMineServer(int& index, bool random, bool level2) const;
  int IsServerInCurrentMineServerList(const std::string& host, int port, bool level2) const;
  // Reloads one list from its skeleton for the given gray flag; always 1.
  int ReLoadNewMineServer(bool level2, bool gray);
  // Selects a server of the normal list by name; returns its index (0 when not listed).
  int SetSelectServerByName(const std::wstring& name);

  const SERVER_GROUP_DEFINE& Group(bool level2) const { return level2 ? groupL2_ : group_; }
  const QuoteServerAddrList& List(bool level2) const { return level2 ? listL2_ : list_; }
  const std::wstring& SelectedName() const { return selName_; }

  // The skeleton and digest file names of a kind, and the skeleton's path (user copy or the installation's).
  static const wchar_t* SkeletonFileName(bool level2, bool gray);
  static const wchar_t* Md5FileName(bool level2, bool gray);
  static std::wstring SkeletonPath(bool level2, bool gray, bool installed);
  static constexpr wchar_t kSubFolder[] = L"\\config\\template\\free";
  // "IsGrayUser" of section "PC" in "\config\grayConfig.ini".
  static bool ReadGrayFlag();

  // Reads a skeleton document into `group`: false (group untouched) without an "application" root. Each
  // server element replaces the group read so far. Hosts are capped by QuoteServerMgr::Limits().
  static bool ParseSkeletonCloudText(const std::wstring& xml, SERVER_GROUP_DEFINE& group);

 private:
  MineServerMgr();
  int LoadMineServer(bool gray);
  int LoadMineServerL2(bool gray);
  int Load(bool level2, bool gray);
  void LoadServerGroup(QuoteServerAddrList& list, bool level2);

  SERVER_GROUP_DEFINE group_;
  SERVER_GROUP_DEFINE groupL2_;
  QuoteServerAddrList list_;
  QuoteServerAddrList listL2_;
  std::wstring selName_;
};

// Routes QuoteServerMgr's info-server operations and the quote module's skeleton checks to this subsystem.
void InstallMineServerHooks();
