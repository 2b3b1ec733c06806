// The K-line period and bar width of every chart window (screen, place, layout kind, index), kept in
// memory and written to the SQLite file "config\user\KLineSetInfo" in one transaction when asked.
// UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#define MARKETCORE_KLINESET_API __attribute__((visibility("default")))

enum KLineLocation : int32_t {};
enum KLineMultiType : int32_t {};
enum KLineMenuSelectType : int32_t {};

class MARKETCORE_KLINESET_API SQLiteDataManager {
 public:
  static SQLiteDataManager* GetInstance();
  static void ReleaseInstance();

  void AddKLineInfoPeriod(int monitorId, KLineLocation location, KLineMultiType multiType, int index,
                          KLineMenuSelectType menuPeriod, int period);
  void AddKLineInfoWidth(int monitorId, KLineLocation location, KLineMultiType multiType, int index, double width);
  bool GetKLineInfoPeriod(int monitorId, KLineLocation location, KLineMultiType multiType, int index,
                          KLineMenuSelectType& menuPeriod, int& period);
  bool GetKLineInfoWidth(int monitorId, KLineLocation location, KLineMultiType multiType, int index, double& width);
  void ResetKLineSetInfo(int monitorId, KLineLocation location, KLineMultiType multiType, int index);
  void SaveKLineSetInfo();

  // The display scale in percent (the DPI service); 100 without one.
  static std::function<int()>& ScalePercentSource();
  static std::wstring DatabasePath();

 private:
  struct Setting {
    double width = -1.0;
    KLineMenuSelectType menuPeriod{};
    int period = -1;
    bool changed = false;
  };

  SQLiteDataManager();
  static bool GetKLineKey(int monitorId, int location, int multiType, int index, int64_t& key);
  static bool SplitKLineKey(int64_t key, int& monitorId, int& location, int& multiType, int& index);
  bool UpdateKLineSetInfo(class CppSQLite3DB& db);
  static float Scale();

  std::map<int64_t, Setting> m_settings;
  static SQLiteDataManager* m_pInstance;
};
