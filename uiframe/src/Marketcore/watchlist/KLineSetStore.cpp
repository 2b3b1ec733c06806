#include "Marketcore/watchlist/KLineSetStore.h"

#include <vector>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/SQLiteWrapper.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "win/path.h"

namespace {

const char kCreate[] =
    "create table KLineSet(MonitorID int, Location int, MultiType int, KLineIndex int, Width real, MenuPeriod int, "
    "Period int, PRIMARY KEY(MonitorID,Location,MultiType,KLineIndex));";

void LogError(const CppSQLite3Exception& e) {
  const std::wstring line = L"SQLiteData " + GbkToWString(e.errorMessage());
  CTradeLog::GetInstance()->TradeLog(line.c_str());
}

}  // namespace

SQLiteDataManager* SQLiteDataManager::m_pInstance = nullptr;

SQLiteDataManager* SQLiteDataManager::GetInstance() {
  if (m_pInstance == nullptr) m_pInstance = new SQLiteDataManager();
  return m_pInstance;
}

void SQLiteDataManager::ReleaseInstance() {
  delete m_pInstance;
  m_pInstance = nullptr;
}

std::function<int()>& SQLiteDataManager::ScalePercentSource() {
  static std::function<int()> source;
  return source;
}

float SQLiteDataManager::Scale() {
  const auto& source = ScalePercentSource();
  const int percent = source ? source() : 100;
  return static_cast<float>(percent > 0 ? percent : 100) / 100.0f;
}

std::wstring SQLiteDataManager::DatabasePath() {
  const std::wstring folder = ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\config\\user";
  CreateFolderPath(folder.c_str());
  return folder + L"\\KLineSetInfo";
}

bool SQLiteDataManager::GetKLineKey(int monitorId, int location, int multiType, int index, int64_t& key) {
  for (int part : {monitorId, location, multiType, index})
    if (part < 0 || part > 99) return false;
  key = monitorId + static_cast<int64_t>(location) * 100 + static_cast<int64_t>(multiType) * 10000 +
        static_cast<int64_t>(index) * 1000000;
  return true;
}

bool SQLiteDataManager::SplitKLineKey(int64_t key, int& monitorId, int& location, int& multiType, int& index) {
  monitorId = static_cast<int>(key % 100);
  location = static_cast<int>(key / 100 % 100);
  multiType = static_cast<int>(key / 10000 % 100);
  index = static_cast<int>(key / 1000000 % 100);
  return true;
}

SQLiteDataManager::SQLiteDataManager() {
  // Nothing to read from a file that is not there; opening it would create it.
  base::FilePath path;
  if (!path.AssignString(DatabasePath()) || !path.Exists()) return;
  CppSQLite3DB db;
  try {
    db.Open(win::ToNativePath(DatabasePath()).c_str());
    if (db.HasTable("KLineSet")) {
      CppSQLite3Table table =
          db.LoadTable("select MonitorID, Location, MultiType, KLineIndex, Width, MenuPeriod, Period from KLineSet;");
      const float scale = Scale();
      for (int row = 0; row < table.numRows(); ++row) {
        table.setRow(row);
        int64_t key = 0;
        if (!GetKLineKey(table.getIntField("MonitorID", -1), table.getIntField("Location", -1),
                         table.getIntField("MultiType", -1), table.getIntField("KLineIndex", -1), key))
          continue;
        Setting s;
        s.width = table.getFloatField("Width", -1.0) * scale;
        s.menuPeriod = static_cast<KLineMenuSelectType>(table.getIntField("MenuPeriod", 0));
        s.period = table.getIntField("Period", -1);
        m_settings[key] = s;
      }
    }
    db.Close();
  } catch (const CppSQLite3Exception& e) {
    LogError(e);
  }
}

void SQLiteDataManager::AddKLineInfoPeriod(int monitorId, KLineLocation location, KLineMultiType multiType, int index,
                                           KLineMenuSelectType menuPeriod, int period) {
  int64_t key = 0;
  if (!GetKLineKey(monitorId, location, multiType, index, key)) return;
  Setting& s = m_settings[key];
  s.menuPeriod = menuPeriod;
  s.period = period;
  s.changed = true;
}

void SQLiteDataManager::AddKLineInfoWidth(int monitorId, KLineLocation location, KLineMultiType multiType, int index,
                                          double width) {
  int64_t key = 0;
  if (!GetKLineKey(monitorId, location, multiType, index, key)) return;
  Setting& s = m_settings[key];
  s.width = width;
  s.changed = true;
}

bool SQLiteDataManager::GetKLineInfoPeriod(int monitorId, KLineLocation location, KLineMultiType multiType, int index,
                                           KLineMenuSelectType& menuPeriod, int& period) {
  int64_t key = 0;
  if (!GetKLineKey(monitorId, location, multiType, index, key)) return false;
  auto it = m_settings.find(key);
  if (it == m_settings.end()) return false;
  menuPeriod = it->second.menuPeriod;
  period = it->second.period;
  return period >= 0;
}

bool SQLiteDataManager::GetKLineInfoWidth(int monitorId, KLineLocation location, KLineMultiType multiType, int index,
                                          double& width) {
  int64_t key = 0;
  if (!GetKLineKey(monitorId, location, multiType, index, key)) return false;
  auto it = m_settings.find(key);
  if (it == m_settings.end()) return false;
  width = it->second.width;
  return width > 0;
}

void SQLiteDataManager::ResetKLineSetInfo(int monitorId, KLineLocation location, KLineMultiType multiType, int index) {
  int64_t key = 0;
  if (!GetKLineKey(monitorId, location, multiType, index, key)) return;
  auto it = m_settings.find(key);
  if (it == m_settings.end()) return;
  it->second.width = -1.0;
  it->second.changed = true;
}

bool SQLiteDataManager::UpdateKLineSetInfo(CppSQLite3DB& db) {
  const float scale = Scale();
  std::vector<Setting*> written;
  try {
    db.RunUpdate("begin transaction;");
    for (auto& [key, s] : m_settings) {
      if (!s.changed) continue;
      int monitorId = 0, location = 0, multiType = 0, index = 0;
      SplitKLineKey(key, monitorId, location, multiType, index);
      CppSQLite3Statement statement = db.PrepareStatement("insert or replace into KLineSet values (?, ?, ?, ?, ?, ?, ?);");
      statement.bind(1, monitorId);
      statement.bind(2, location);
      statement.bind(3, multiType);
      statement.bind(4, index);
      statement.bind(5, s.width / scale);
      statement.bind(6, static_cast<int>(s.menuPeriod));
      statement.bind(7, s.period);
      statement.execDML();
      written.push_back(&s);
    }
    db.RunUpdate("commit transaction;");
  } catch (const CppSQLite3Exception& e) {
    // Nothing of this pass reached the file: every change stays marked for the next save.
    LogError(e);
    return false;
  }
  for (Setting* s : written) s->changed = false;
  return true;
}

void SQLiteDataManager::SaveKLineSetInfo() {
  bool anyChanged = false;
  for (const auto& [key, s] : m_settings) anyChanged = anyChanged || s.changed;
  if (!anyChanged) return;
  CppSQLite3DB db;
  try {
    db.Open(win::ToNativePath(DatabasePath()).c_str());
    if (!db.HasTable("KLineSet")) db.RunUpdate(kCreate);
  } catch (const CppSQLite3Exception& e) {
    LogError(e);
    return;
  }
  UpdateKLineSetInfo(db);
  try {
    db.Close();
  } catch (const CppSQLite3Exception& e) {
    LogError(e);
  }
}
