#include "Marketcore/watchlist/SelfSelectData.h"

#include <algorithm>

#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/watchlist/OwnChoiceInterface.h"

namespace DERURIR {

namespace {

using Codes = std::vector<MarketCode>;

int IndexOf(const Codes& codes, const MarketCode& code) {
  auto it = std::find(codes.begin(), codes.end(), code);
  return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

bool Contains(const Codes& codes, const MarketCode& code) { return IndexOf(codes, code) >= 0; }

bool EraseFirst(Codes& codes, const MarketCode& code) {
  auto it = std::find(codes.begin(), codes.end(), code);
  if (it == codes.end()) return false;
  codes.erase(it);
  return true;
}

void Notice(HWND owner, const char* gbkText) {
  OwnChoiceInterface::ShowNotice(owner, GbkToWString(gbkText));
}

const char kSameName[] = "\xD2\xD1\xB4\xE6\xD4\xDA\xCF\xE0\xCD\xAC\xC3\xFB\xB3\xC6\xB5\xC4\xD7\xD4\xD1\xA1\xB7\xD6\xD7\xE9";
const char kIllegalName[] = "\xB7\xD6\xD7\xE9\xC3\xFB\xD6\xD0\xB0\xFC\xBA\xAC\xB7\xC7\xB7\xA8\xD7\xD6\xB7\xFB";
const char kGroupLimit[] = "\xB7\xD6\xD7\xE9\xD7\xEE\xB6\xE0" "150" "\xB8\xF6";
const char kStockLimit[] = "\xD7\xE9\xC4\xDA\xD7\xD4\xD1\xA1\xB9\xC9\xCA\xFD\xC1\xBF\xD2\xD1\xB4\xEF\xC9\xCF\xCF\xDE";

bool IsFuturesInstrument(const MarketCode& code) {
  if (!QuoteCenter::IsInstanced()) return false;
  return QuoteCenter::GetInstance()->GetStock(code) != nullptr && IsDerurirMarket(code.market);
}

}  // namespace

const std::string& DefaultGroupName() {
  static const std::string name = "\xD7\xD4\xD1\xA1\xB9\xC9";  // 自选股
  return name;
}

const std::string& DefaultGroupDisplayName() {
  static const std::string name = "\xC4\xAC\xC8\xCF\xD7\xD4\xD1\xA1";  // 默认自选
  return name;
}

void SelfSelectData::SetData(const std::vector<GroupItem>& groups) {
  m_groups = groups;
  CheckTopStockList();
}

void SelfSelectData::CheckTopStockList() {
  if (m_groups.empty() || m_groups[0].topList.empty()) return;
  GroupItem& group = m_groups[0];
  Codes tops;
  for (const MarketCode& code : group.topList)
    if (Contains(group.stockList, code)) tops.push_back(code);
  group.topList = tops;
  for (size_t i = 0; i < group.stockList.size() && i < group.topList.size(); ++i) {
    if (group.stockList[i] == group.topList[i]) continue;
    EraseFirst(group.stockList, group.topList[i]);
    group.stockList.insert(group.stockList.begin() + static_cast<long>(i), group.topList[i]);
  }
}

void SelfSelectData::DoSaveLocal(std::string groupName) {
  if (m_kind != SELECT_TYPE_LOCAL && m_kind != SELECT_TYPE_GUEST) return;
  OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
  manager->DoSaveGroupInfo(true);
  if (!groupName.empty()) manager->RequestUploadAll(groupName);
}

void SelfSelectData::HandOffMove() {
  DoSaveLocal("");
  if (m_kind == SELECT_TYPE_LOCAL || m_kind == SELECT_TYPE_GUEST)
    OwnChoiceInterface::GetInstance()->RequestUpdateAll_PC(true);
}

int SelfSelectData::FindFirst(const std::string& name) const {
  for (size_t i = 0; i < m_groups.size(); ++i)
    if (m_groups[i].name == name) return static_cast<int>(i);
  return -1;
}

int SelfSelectData::FindLast(const std::string& name) const {
  for (size_t i = m_groups.size(); i-- > 0;)
    if (m_groups[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SelfSelectData::AddGroup_PC(const std::string& name, CString& text, HWND owner) {
  if (FindFirst(name) >= 0) {
    Notice(owner, kSameName);
    return false;
  }
  // Beyond blanks: "," separates the names in the user file and "=" ends a key there.
  if (name.find_first_of(" ,=") != std::string::npos) {
    Notice(owner, kIllegalName);
    return false;
  }
  if (GetSelectGroupCount() >= kMaxGroups) {
    text = GbkToCString(kGroupLimit);
    return false;
  }
  GroupItem group;
  group.name = name;
  m_groups.push_back(group);
  DoSaveLocal("");
  return true;
}

bool SelfSelectData::DelGroup_PC(int index) {
  if (index < 1 || index >= GetSelectGroupCount()) return false;
  m_groups.erase(m_groups.begin() + index);
  DoSaveLocal("");
  return true;
}

bool SelfSelectData::DelGroup_PC(const std::string& name) {
  const int index = FindFirst(name);
  if (index < 1) return false;
  return DelGroup_PC(index);
}

bool SelfSelectData::ReNameGroup_PC(const std::string& oldName, const std::string& newName) {
  const int index = FindFirst(oldName);
  if (index < 0) return false;
  m_groups[static_cast<size_t>(index)].name = newName;
  DoSaveLocal("");
  return true;
}

bool SelfSelectData::MoveUpGroup_PC(int index) {
  if (index < 2 || index >= GetSelectGroupCount()) return false;
  std::swap(m_groups[static_cast<size_t>(index)], m_groups[static_cast<size_t>(index - 1)]);
  HandOffMove();
  return true;
}

bool SelfSelectData::MoveUpGroup_PC(const std::string& name) {
  const int index = FindFirst(name);
  return index >= 0 && MoveUpGroup_PC(index);
}

bool SelfSelectData::MoveDownGroup_PC(int index) {
  if (index < 1 || index >= GetSelectGroupCount() - 1) return false;
  std::swap(m_groups[static_cast<size_t>(index)], m_groups[static_cast<size_t>(index + 1)]);
  HandOffMove();
  return true;
}

bool SelfSelectData::MoveDownGroup_PC(const std::string& name) {
  const int index = FindFirst(name);
  return index >= 0 && MoveDownGroup_PC(index);
}

bool SelfSelectData::MoveTopGroup_PC(int index) {
  if (index < 2 || index >= GetSelectGroupCount()) return false;
  GroupItem group = std::move(m_groups[static_cast<size_t>(index)]);
  m_groups.erase(m_groups.begin() + index);
  m_groups.insert(m_groups.begin() + 1, std::move(group));
  HandOffMove();
  return true;
}

bool SelfSelectData::AddStock_PC(int index, MarketCode code, HWND owner) {
  if (!ValidIndex(index)) return false;
  GroupItem& group = m_groups[static_cast<size_t>(index)];
  if (Contains(group.stockList, code)) return false;
  if (group.stockList.size() >= static_cast<size_t>(kMaxStocks)) {
    Notice(owner, kStockLimit);
    return false;
  }
  const size_t pinned = group.topList.size();
  if (pinned > group.stockList.size()) {
    group.topList.clear();
    return false;
  }
  group.stockList.insert(group.stockList.begin() + static_cast<long>(pinned), code);
  DoSaveLocal(group.name);
  return true;
}

bool SelfSelectData::AddStock_PC(int index, const std::vector<MarketCode>& codes, HWND owner) {
  if (!ValidIndex(index)) return false;
  GroupItem& group = m_groups[static_cast<size_t>(index)];
  for (const MarketCode& code : codes) {
    if (Contains(group.stockList, code)) continue;
    if (group.stockList.size() >= static_cast<size_t>(kMaxStocks)) {
      Notice(owner, kStockLimit);
      break;
    }
    group.stockList.push_back(code);
  }
  DoSaveLocal(group.name);
  return true;
}

bool SelfSelectData::AddStock_PC(const std::string& name, MarketCode code, HWND owner) {
  const int index = FindFirst(name);
  return index >= 0 && AddStock_PC(index, std::move(code), owner);
}

bool SelfSelectData::AddStock_PC(const std::string& name, const std::vector<MarketCode>& codes, HWND owner) {
  const int index = FindFirst(name);
  return index >= 0 && AddStock_PC(index, codes, owner);
}

bool SelfSelectData::DelStock_PC(int index, MarketCode code) {
  if (!ValidIndex(index)) return false;
  GroupItem& group = m_groups[static_cast<size_t>(index)];
  if (!EraseFirst(group.stockList, code)) return false;
  EraseFirst(group.topList, code);
  DoSaveLocal(group.name);
  return true;
}

bool SelfSelectData::DelStock_PC(int index, const std::vector<MarketCode>& codes) {
  if (!ValidIndex(index)) return false;
  GroupItem& group = m_groups[static_cast<size_t>(index)];
  for (const MarketCode& code : codes) {
    EraseFirst(group.stockList, code);
    EraseFirst(group.topList, code);
  }
  DoSaveLocal(group.name);
  return true;
}

bool SelfSelectData::DelStock_PC(const std::string& name, MarketCode code) {
  const int index = FindFirst(name);
  return index >= 0 && DelStock_PC(index, std::move(code));
}

bool SelfSelectData::DelStock_PC(const std::string& name, const std::vector<MarketCode>& codes) {
  const int index = FindFirst(name);
  return index >= 0 && DelStock_PC(index, codes);
}

bool SelfSelectData::DelStockAll_PC(MarketCode code) {
  std::vector<std::string> names;
  for (const GroupItem& group : m_groups)
    if (Contains(group.stockList, code)) names.push_back(group.name);
  for (const std::string& name : names) DelStock_PC(name, code);
  return true;
}

bool SelfSelectData::DelStockFromAllGroups_PC(MarketCode code) {
  for (GroupItem& group : m_groups) {
    EraseFirst(group.stockList, code);
    EraseFirst(group.topList, code);
  }
  DoSaveLocal("");
  return true;
}

bool SelfSelectData::ClearStock_PC(int index, bool futuresOnly) {
  if (!ValidIndex(index)) return false;
  GroupItem& group = m_groups[static_cast<size_t>(index)];
  if (!futuresOnly) {
    group.stockList.clear();
    group.topList.clear();
  } else {
    std::erase_if(group.stockList, IsFuturesInstrument);
    std::erase_if(group.topList, IsFuturesInstrument);
  }
  DoSaveLocal(group.name);
  return true;
}

bool SelfSelectData::ClearStock_PC(const std::string& name, bool futuresOnly) {
  const int index = FindLast(name);
  return index >= 0 && ClearStock_PC(index, futuresOnly);
}

bool SelfSelectData::MoveStock_PC(const std::string& source, const std::string& target, MarketCode code) {
  const int from = FindLast(source);
  const int to = FindLast(target);
  if (from < 0 || to < 0) return false;
  GroupItem& src = m_groups[static_cast<size_t>(from)];
  GroupItem& dst = m_groups[static_cast<size_t>(to)];
  if (!Contains(src.stockList, code) || Contains(dst.stockList, code)) return false;
  if (dst.stockList.size() >= static_cast<size_t>(kMaxStocks)) {
    Notice(nullptr, kStockLimit);
    return false;
  }
  EraseFirst(src.stockList, code);
  EraseFirst(src.topList, code);
  dst.stockList.push_back(code);
  DoSaveLocal("");
  return true;
}

bool SelfSelectData::MoveStock_PC(const std::string& source, const std::string& target,
                                  const std::vector<MarketCode>& codes) {
  if (codes.empty()) return false;
  const int from = FindLast(source);
  const int to = FindLast(target);
  if (from < 0 || to < 0) return false;
  if (m_groups[static_cast<size_t>(to)].stockList.size() >= static_cast<size_t>(kMaxStocks)) {
    Notice(nullptr, kStockLimit);
    return false;
  }
  for (const MarketCode& code : codes) {
    GroupItem& src = m_groups[static_cast<size_t>(from)];
    EraseFirst(src.stockList, code);
    EraseFirst(src.topList, code);
    GroupItem& dst = m_groups[static_cast<size_t>(to)];
    if (!Contains(dst.stockList, code)) dst.stockList.push_back(code);
  }
  DoSaveLocal("");
  return true;
}

bool SelfSelectData::MoveStock_PC(const std::string& name, MarketCode moved, MarketCode target) {
  const int index = FindFirst(name);
  if (index < 0) return false;
  GroupItem& group = m_groups[static_cast<size_t>(index)];
  const int a = IndexOf(group.stockList, moved);
  const int b = IndexOf(group.stockList, target);
  if (a < 0 || b < 0 || a == b) return false;
  const int ta = IndexOf(group.topList, moved);
  const int tb = IndexOf(group.topList, target);
  if (a < b) {
    if (tb < 0) {
      if (ta >= 0) group.topList.erase(group.topList.begin() + ta);
    } else if (ta >= 0) {
      group.topList.erase(group.topList.begin() + ta);
      const int at = IndexOf(group.topList, target);
      group.topList.insert(group.topList.begin() + at + 1, moved);
    }
  } else if (tb >= 0) {
    if (ta >= 0) group.topList.erase(group.topList.begin() + ta);
    const int at = IndexOf(group.topList, target);
    group.topList.insert(group.topList.begin() + at, moved);
  }
  group.stockList.erase(group.stockList.begin() + a);
  group.stockList.insert(group.stockList.begin() + b, moved);
  HandOffMove();
  return true;
}

bool SelfSelectData::MoveStock_PC(int index, MarketCode moved, MarketCode target) {
  const std::string name = GetGroupNameByIndex(index);
  if (name.empty()) return false;
  return MoveStock_PC(name, std::move(moved), std::move(target));
}

bool SelfSelectData::TopStock_PC(const std::string& name, MarketCode code) {
  const int index = FindFirst(name);
  if (index < 0) return false;
  GroupItem& group = m_groups[static_cast<size_t>(index)];
  if (!Contains(group.stockList, code) || Contains(group.topList, code)) return false;
  EraseFirst(group.stockList, code);
  group.stockList.insert(group.stockList.begin(), code);
  if (group.name == DefaultGroupName()) group.topList.insert(group.topList.begin(), code);
  DoSaveLocal(group.name);
  return true;
}

bool SelfSelectData::TopStock_PC(int index, MarketCode code) {
  return TopStock_PC(GetGroupNameByIndex(index), std::move(code));
}

bool SelfSelectData::TopStock_PC(const std::string& name, const std::vector<MarketCode>& codes) {
  if (codes.empty()) return false;
  const int index = FindFirst(name);
  if (index < 0) return false;
  GroupItem& group = m_groups[static_cast<size_t>(index)];
  const bool pinDefault = group.name == DefaultGroupName();
  for (const MarketCode& code : codes) {
    EraseFirst(group.stockList, code);
    if (pinDefault) EraseFirst(group.topList, code);
  }
  group.stockList.insert(group.stockList.begin(), codes.begin(), codes.end());
  if (pinDefault) group.topList.insert(group.topList.begin(), codes.begin(), codes.end());
  DoSaveLocal(group.name);
  return true;
}

bool SelfSelectData::UnTopStock_PC(int index, MarketCode code) {
  if (!ValidIndex(index)) return false;
  GroupItem& group = m_groups[static_cast<size_t>(index)];
  if (!Contains(group.stockList, code) || !Contains(group.topList, code)) return false;
  EraseFirst(group.stockList, code);
  EraseFirst(group.topList, code);
  const size_t n = std::min(group.topList.size(), group.stockList.size());
  group.stockList.insert(group.stockList.begin() + static_cast<long>(n), code);
  DoSaveLocal(group.name);
  return true;
}

bool SelfSelectData::UnTopStock_PC(int index, const std::vector<MarketCode>& codes) {
  if (codes.empty() || !ValidIndex(index)) return false;
  GroupItem& group = m_groups[static_cast<size_t>(index)];
  for (const MarketCode& code : codes) {
    EraseFirst(group.stockList, code);
    EraseFirst(group.topList, code);
  }
  const size_t n = std::min(group.topList.size(), group.stockList.size());
  group.stockList.insert(group.stockList.begin() + static_cast<long>(n), codes.begin(), codes.end());
  DoSaveLocal(group.name);
  return true;
}

bool SelfSelectData::UnTopStock_PC(const std::string& name, MarketCode code) {
  const int index = FindFirst(name);
  return index >= 0 && UnTopStock_PC(index, std::move(code));
}

bool SelfSelectData::UnTopStock_PC(const std::string& name, const std::vector<MarketCode>& codes) {
  const int index = FindFirst(name);
  return index >= 0 && UnTopStock_PC(index, codes);
}

bool SelfSelectData::ReplaceStock(const std::string& name, MarketCode oldCode, MarketCode newCode, bool save) {
  const int index = FindFirst(name);
  if (index < 0) return false;
  GroupItem& group = m_groups[static_cast<size_t>(index)];
  if (!Contains(group.stockList, oldCode)) return false;
  EraseFirst(group.stockList, newCode);
  EraseFirst(group.topList, newCode);
  group.stockList[static_cast<size_t>(IndexOf(group.stockList, oldCode))] = newCode;
  const int pinned = IndexOf(group.topList, oldCode);
  if (pinned >= 0) group.topList[static_cast<size_t>(pinned)] = newCode;
  if (save) DoSaveLocal(group.name);
  return true;
}

bool SelfSelectData::ReplaceStock(const std::string& name, const std::vector<MarketCode>& codes,
                                  const std::vector<MarketCode>& tops) {
  const int index = FindFirst(name);
  if (index < 0) return false;
  GroupItem& group = m_groups[static_cast<size_t>(index)];
  if (group.name == DefaultGroupName()) {
    if (tops.size() > codes.size() || !std::equal(tops.begin(), tops.end(), codes.begin())) return false;
    group.stockList = codes;
    group.topList = tops;
  } else {
    group.stockList = codes;
  }
  DoSaveLocal(group.name);
  return true;
}

std::string SelfSelectData::GetGroupNameByIndex(int index) const {
  return ValidIndex(index) ? m_groups[static_cast<size_t>(index)].name : std::string();
}

std::vector<std::string> SelfSelectData::GetGroupNameList() const {
  std::vector<std::string> names;
  for (const GroupItem& group : m_groups)
    names.push_back(group.name == DefaultGroupName() ? DefaultGroupDisplayName() : group.name);
  return names;
}

std::string SelfSelectData::GetLastGroupName() const { return m_groups.empty() ? std::string() : m_groups.back().name; }

bool SelfSelectData::IsExistGroupName(const std::string& name) const { return FindFirst(name) >= 0; }

bool SelfSelectData::IsInGroup(int index, const MarketCode& code) const {
  return ValidIndex(index) && Contains(m_groups[static_cast<size_t>(index)].stockList, code);
}

bool SelfSelectData::IsInTopList(const MarketCode& code) const {
  return !m_groups.empty() && m_groups[0].name == DefaultGroupName() && Contains(m_groups[0].topList, code);
}

}  // namespace DERURIR
