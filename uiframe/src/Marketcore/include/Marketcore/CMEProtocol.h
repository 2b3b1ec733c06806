// Client of the exchange market-data agreement service: asks whether the current passport user has
// signed (kept per user id for the run and stored in the preferences), and sends a signature.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Marketcore/Delegate.h"
#include "Marketcore/RspInfo.h"

class ReqHttpToJson;

class CCMEProtocol {
 public:
  enum RequestKind { kQueryStatus = 0, kSignCME = 1 };
  using Parser = vex::delegate<int(const rapidjson::Document&, const RspInfo&)>;
  using Callback = vex::delegate<void(const RspInfo&)>;

  static CCMEProtocol* GetInstance();
  static void ReleaseInstance();

  // The request objects belong to one service: a copy would delete them twice.
  CCMEProtocol(const CCMEProtocol& other) = delete;
  CCMEProtocol& operator=(const CCMEProtocol& other) = delete;
  // Deletes every request object; each stops and waits for its transfer.
  ~CCMEProtocol();

  // The request id, or 0 when nothing was sent (no passport user, or the guest).
  int QueryStatus(bool announce);
  int SignCME(const std::string& name, const std::string& career, const std::string& area);
  bool IsSignedUser(const std::string& uid) const;
  void RegistDataReceiveCallback(int kind, Callback callback, bool unregister);
  void ResetData() {}

 private:
  CCMEProtocol();

  static bool AddParser(std::map<int, Parser>& parsers, int kind, const Parser& parser);
  void InitAllParser();
  ReqHttpToJson* GetHttpObj();
  void ReleaseHttpObj(ReqHttpToJson* obj);
  std::wstring GetServerAddr() const;
  int Send(int kind, const wchar_t* path, const std::string& body, bool announce);
  void OnHttpWorkEnd(int requestId);
  int ParseQueryStatus(const rapidjson::Document& doc, const RspInfo& info);
  int ParseSignCME(const rapidjson::Document& doc, const RspInfo& info);

  std::map<std::string, bool> m_mapSigned;
  std::vector<ReqHttpToJson*> m_vecIdle;
  std::vector<ReqHttpToJson*> m_vecBusy;
  int m_nLastRequestId = 0;
  std::map<int, int> m_mapRequestKind;
  std::map<int, ReqHttpToJson*> m_mapRequestObj;
  std::map<int, Parser> m_mapParser;
  std::map<int, bool> m_mapAnnounce;
  std::map<int, Callback> m_mapCallback;

  static CCMEProtocol* m_pInstance;
};
