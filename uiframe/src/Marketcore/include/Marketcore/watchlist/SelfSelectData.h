// One watch list: ordered named groups of instruments with the pinned instruments of the default group.
// Edits end in _PC, return true when the list changed and hand every change to the manager, which saves
// (local and guest lists) and uploads (local list). UI thread only.
#pragma once

#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "mfc/cstring.h"
#include "win/types.h"

struct StockInfo;

#define MARKETCORE_WATCH_API __attribute__((visibility("default")))

namespace DERURIR {

enum SelectType : int32_t {
  SELECT_TYPE_LOCAL = 0,
  SELECT_TYPE_SERVER = 1,
  SELECT_TYPE_GUEST = 2,
  SELECT_TYPE_EDIT = 3,
  SELECT_TYPE_OLD = 4,
};

struct GroupItem {
  std::string gid;
  std::string name;
  std::string ver;
  std::vector<MarketCode> stockList;
  std::vector<MarketCode> topList;

  bool operator==(const GroupItem& o) const {
    return gid == o.gid && name == o.name && ver == o.ver && stockList == o.stockList && topList == o.topList;
  }
};

// The default group's stored name ("自选股") and the name lists show for it ("默认自选"), code page 936.
MARKETCORE_WATCH_API const std::string& DefaultGroupName();
MARKETCORE_WATCH_API const std::string& DefaultGroupDisplayName();

class MARKETCORE_WATCH_API SelfSelectData {
 public:
  static constexpr int kMaxGroups = 150;
  static constexpr int kMaxStocks = 1000;

  explicit SelfSelectData(SelectType kind) : m_kind(kind) {}

  SelectType Kind() const { return m_kind; }
  void SetData(const std::vector<GroupItem>& groups);
  const std::vector<GroupItem>& GetData() const { return m_groups; }
  const std::vector<GroupItem>& GetGroupInfo() const { return m_groups; }
  std::vector<GroupItem>& GetAllData() { return m_groups; }
  void Clear() { m_groups.clear(); }
  int GetSelectGroupCount() const { return static_cast<int>(m_groups.size()); }
  void CheckTopStockList();
  void DoSaveLocal(std::string groupName);

  bool AddGroup_PC(const std::string& name, CString& text, HWND owner);
  bool DelGroup_PC(int index);
  bool DelGroup_PC(const std::string& name);
  bool ReNameGroup_PC(const std::string& oldName, const std::string& newName);
  bool MoveUpGroup_PC(int index);
  bool MoveUpGroup_PC(const std::string& name);
  bool MoveDownGroup_PC(int index);
  bool MoveDownGroup_PC(const std::string& name);
  bool MoveTopGroup_PC(int index);

  bool AddStock_PC(int index, MarketCode code, HWND owner);
  bool AddStock_PC(int index, const std::vector<MarketCode>& codes, HWND owner);
  bool AddStock_PC(const std::string& name, MarketCode code, HWND owner);
  bool AddStock_PC(const std::string& name, const std::vector<MarketCode>& codes, HWND owner);
  bool DelStock_PC(int index, MarketCode code);
  bool DelStock_PC(int index, const std::vector<MarketCode>& codes);
  bool DelStock_PC(const std::string& name, MarketCode code);
  bool DelStock_PC(const std::string& name, const std::vector<MarketCode>& codes);
  bool DelStockAll_PC(MarketCode code);
  bool DelStockFromAllGroups_PC(MarketCode code);
  bool ClearStock_PC(int index, bool futuresOnly);
  bool ClearStock_PC(const std::string& name, bool futuresOnly);
  bool MoveStock_PC(const std::string& source, const std::string& target, MarketCode code);
  bool MoveStock_PC(const std::string& source, const std::string& target, const std::vector<MarketCode>& codes);
  bool MoveStock_PC(const std::string& name, MarketCode moved, MarketCode target);
  bool MoveStock_PC(int index, MarketCode moved, MarketCode target);
  bool TopStock_PC(const std::string& name, MarketCode code);
  bool TopStock_PC(int index, MarketCode code);
  bool TopStock_PC(const std::string& name, const std::vector<MarketCode>& codes);
  bool UnTopStock_PC(int index, MarketCode code);
  bool UnTopStock_PC(int index, const std::vector<MarketCode>& codes);
  bool UnTopStock_PC(const std::string& name, MarketCode code);
  bool UnTopStock_PC(const std::string& name, const std::vector<MarketCode>& codes);
  bool ReplaceStock(const std::string& name, MarketCode oldCode, MarketCode newCode, bool save);
  bool ReplaceStock(const std::string& name, const std::vector<MarketCode>& codes,
                    const std::vector<MarketCode>& tops);

  std::string GetGroupNameByIndex(int index) const;
  std::vector<std::string> GetGroupNameList() const;
  std::string GetLastGroupName() const;
  bool IsExistGroupName(const std::string& name) const;
  bool IsInGroup(int index, const MarketCode& code) const;
  bool IsInTopList(const MarketCode& code) const;

  // Views: the instruments the dictionary knows as live and market data does not hide; the category
  // filter applies to the default group only.
  void GetSelectStockList(std::vector<MarketCode>& out, const std::string& name, bool futuresOnly) const;
  int GetSelectStockCount(const std::string& name, bool futuresOnly) const;
  void GetOwnSelectStockList(std::vector<MarketCode>& out, const std::string& name, bool futuresOnly) const;
  void GetTopStockList(std::vector<MarketCode>& out, const std::string& name, bool futuresOnly) const;
  int GetTopStockCount(bool futuresOnly) const;
  static bool IsShowMarketCode(const std::vector<int>& flags, const MarketCode& code, const StockInfo* entry);
  static bool IsThirdBoard(const MarketCode& code, const StockInfo* entry);
  static bool isSHOrSZStock(const MarketCode& code) { return code.market == 0 || code.market == 1; }
  void MarkSelfSelect(bool mark) const;

 private:
  int FindFirst(const std::string& name) const;
  int FindLast(const std::string& name) const;
  bool ValidIndex(int index) const { return index >= 0 && index < GetSelectGroupCount(); }
  void HandOffMove();

  std::vector<GroupItem> m_groups;
  SelectType m_kind;
};

}  // namespace DERURIR
