// Small per-user decisions kept in "\config\user\CommonConfig.ini" under the configuration folder: risk
// notice, account-information display, five-level display mode, login-server fetch time, privacy upload,
// function tips, option price-risk prompts, read trade notices and notice confirmations. A value is read
// once and then answered from memory; every change is written through at once.
// Thread: UI thread only (only the creation of the instance is thread-safe).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "mfc/cstring.h"

enum class NoticeType : int { Normal = 0, Trade = 1, SimTrade = 2, Ctp = 3 };
enum TradeFiveRangeDisplayMode : int {};

class CCommonConfig {
 public:
  static CCommonConfig& GetInstance();

  CCommonConfig(const CCommonConfig&) = default;
  CCommonConfig(CCommonConfig&&) = default;
  CCommonConfig& operator=(const CCommonConfig&) = default;
  CCommonConfig& operator=(CCommonConfig&&) = default;

  bool IsConfirmRiskByUser();
  void SetConfirmRiskByUser(bool confirmed);
  bool IsTradeAccountInfoShow();
  void SetTradeAccountInfoShow(bool show);
  bool IsSimulateAccountInfoShow();
  void SetSimulateAccountInfoShow(bool show);
  TradeFiveRangeDisplayMode GetTradeFiveRangeDisplayMode();
  void SetTradeFiveRangeDisplayMode(TradeFiveRangeDisplayMode mode);
  void LoadDerurirServerConfigTime(unsigned long& out);
  void SaveDerurirServerConfigTime(const unsigned long& time);
  int IsUpLoadAgreePrivacyPassport2Server();
  void SetUpLoadAgreePrivacyPassport2Server(bool upload);

  bool IsConfirmFunctionTip(const CStringW& name);
  // Writes the file; a name not asked about yet stays out of memory and is read from the file next time.
  void SetConfirmFunctionTip(const CStringW& name, bool confirmed);
  // Removes the key from the file; an answer already given in this run stays until the next start.
  void DeleteConfirmFunctionTip(const CStringW& name);

  bool GetTradeOptionPriceRiskNo(CStringW code);
  void SetTradeOptionPriceRiskNo(CStringW code);

  void ReadTradeNoticeReadInfo(std::vector<CStringW>& ids);
  void SaveTradeNoticeReadInfo(const std::vector<CStringW>& ids);

  // Counts stored in the file and made in this run for the notice `noticeId` of a kind; a different id
  // starts again from 0. Always true.
  bool GetNoticeConfirmInfo(const NoticeType& type, const std::string& noticeId, int& confirmedCount, int& runCount);
  void SetNoticeConfirmInfo(const NoticeType& type, const std::string& noticeId);
  // Adds the run count to the confirmed count in memory; writes nothing.
  void MergeNoticeConfirmInfo(const NoticeType& type);

 private:
  struct NoticeRecord {
    std::string id;  // code page 936
    int confirmed = 0;
    int run = 0;
  };
  struct Ordinal {
    bool operator()(const CStringW& a, const CStringW& b) const { return a.Compare(b) < 0; }
  };

  CCommonConfig() = default;
  std::wstring GetConfigPath() const;
  int ReadCachedInt(int& cache, const wchar_t* section, const wchar_t* key, int defaultValue);
  void WriteInt(const wchar_t* section, const wchar_t* key, long long value);

  int m_nConfirmRisk = -1;
  int m_nTradeAccountInfoShow = -1;
  int m_nSimulateAccountInfoShow = -1;
  int m_nFiveRangeDisplayMode = -1;
  unsigned long m_dwDerurirServerCfgTime = 0;
  std::map<CStringW, bool, Ordinal> m_mapFunctionTip;
  int m_nAgreePrivacyPassport = -1;
  std::map<NoticeType, NoticeRecord> m_mapNoticeConfirm;
};
