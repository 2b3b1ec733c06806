// The process-wide calendar of trading days (yyyymmdd), read from "\config\trade_days_config.txt" of the
// trade folder when the instance is first made. The day set lives outside the instance: releasing the
// instance keeps it, and a new instance reads the file again and adds to it.
//
// Thread affinity: any thread; the day set is guarded by its own mutex.
#pragma once

#include <set>
#include <string>

#include "mfc/cstring.h"

#define REFDATA_API __attribute__((visibility("default")))

class REFDATA_API TradeDayData {
 public:
  static TradeDayData* GetInstance();
  static void ReleaseInstance();

  // Adds the file's days to the set; the set is never cleared.
  void LoadTradeDayInfo();
  std::set<int> GetAllTradeDays() const;
  // First trading day on or after `date`; 0 when none.
  int GetNextTradeDay(int date) const;
  // First trading day strictly after `date`; 0 when none.
  int GetNextTradeDayUpper(int date) const;
  // Last trading day before `date`, when the calendar also holds a day on or after `date`; 0 otherwise.
  int GetPreTradeDay(int date) const;

  // Parses the file text (everything before the first "{" ignored) and adds its days; false with a log
  // line when the text is unusable. Used by LoadTradeDayInfo and the fuzz target.
  static bool AddTradeDaysFromText(const std::string& text);
  // Empties the day set (tests only: the set otherwise lives for the whole process).
  static void ClearTradeDaysForTest();

 private:
  TradeDayData() = default;
  CString GetFilePath() const;
};
