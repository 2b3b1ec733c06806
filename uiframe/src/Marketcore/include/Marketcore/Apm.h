// The trading probe: failures of the trade connection and error answers of the trading protocol kept as
// monitoring records, and their upload, one enciphered batch per kind and timer tick, to the monitoring
// aggregation endpoint. Records are kept only while both probe switches are on.
// Thread: UI thread (adds, ticks and upload ends; no lock).
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "mfc/cstring.h"

namespace QvApm {
class TcpMonitorRecordMessage;
class BusinessTcpMonitorRecordMessage;
class MonitorMessage;
}  // namespace QvApm

class DownloadToString;

using TcpRecordList = std::list<QvApm::TcpMonitorRecordMessage>;
using BusinessTcpRecordList = std::list<QvApm::BusinessTcpMonitorRecordMessage>;

class ApmRecordQueue {
 public:
  static ApmRecordQueue* GetInstance();

  // Texts in code page 936; the account already enciphered. A full queue drops its oldest record.
  void AddTcpRecord(const std::string& errorText, int32_t errorCode, const std::string& account,
                    const std::string& serverAddress, int32_t port);
  void AddBusinessTcpRecord(const std::string& message, int32_t resultCode, const std::string& account,
                            const std::string& serverAddress, int32_t port);
  // The current list, replaced by an empty one; empty when there is none or it is empty.
  std::shared_ptr<TcpRecordList> TakeTcpRecords();
  std::shared_ptr<BusinessTcpRecordList> TakeBusinessTcpRecords();
  // Records dropped because the queue was full (they are counted, not kept).
  uint64_t DroppedRecords() const { return m_dropped; }

 private:
  std::shared_ptr<TcpRecordList> m_tcp;
  std::shared_ptr<BusinessTcpRecordList> m_business;
  uint64_t m_dropped = 0;
};

// The account text (code page 936) enciphered for the records; empty for an empty text.
std::string ApmEncryptAccount(const std::string& account);

struct ApmRspInfo {
  int32_t requestId = 0;
  int32_t second = 0;
  CString first, text;
};

class ApmInterface {
 public:
  static ApmInterface* GetInstance();
  virtual ~ApmInterface();

  void UploadBusinessTcpRecords();
  void UploadTcpRecords();
  void OnUploadEnd(int requestId);

  // For tests: the next request id, and the transfer objects made so far.
  static int32_t NextRequestId();
  size_t TransferCount() const { return m_idle.size() + m_busy.size(); }
  size_t PendingCount() const { return m_pending.size(); }

 private:
  struct Pending {
    DownloadToString* transfer = nullptr;
    int32_t kind = 0;
    std::shared_ptr<BusinessTcpRecordList> business;
    std::shared_ptr<TcpRecordList> tcp;
  };

  ApmInterface();
  DownloadToString* AcquireTransfer();
  void Upload(QvApm::MonitorMessage& message, const wchar_t* path, Pending pending);

  std::map<int32_t, Pending> m_pending;
  std::list<DownloadToString*> m_idle;
  std::list<DownloadToString*> m_busy;
  std::map<int32_t, std::function<void(const std::string&, const ApmRspInfo&)>> m_handlers;
};

namespace apm {
// Pieces of the message, also used by the tests.
std::string RunId();
std::string TimeZoneText(const struct tm& local, const struct tm& utc);
std::string NetworkKind();  // code page 936
std::string CarrierName(int ispType);  // code page 936
std::string LocaleName();
}  // namespace apm
