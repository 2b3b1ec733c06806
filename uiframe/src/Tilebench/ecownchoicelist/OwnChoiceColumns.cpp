// The watch list's column order and widths in the user's layout file, and the rows moved by dragging.
#include <cmath>
#include <cwchar>
#include <sstream>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/watchlist/OwnChoiceInterface.h"
#include "Marketcore/watchlist/SelfSelectData.h"
#include "MissingPiece.h"
#include "OwnChoiceList.h"
#include "QuoteList.h"
#include "win/profile.h"

namespace {

constexpr wchar_t kKey[] = L"100";

std::wstring ReadValue(const wchar_t* section, const std::wstring& file) {
  wchar_t buffer[1001] = {};
  GetPrivateProfileStringW(section, kKey, L"", buffer, 1000, file.c_str());
  return buffer;
}

std::vector<std::wstring> Split(const std::wstring& text, wchar_t at) {
  std::vector<std::wstring> out;
  std::wstringstream in(text);
  std::wstring part;
  while (std::getline(in, part, at)) out.push_back(part);
  return out;
}

}  // namespace

std::wstring ECOwnChoiceList::GetLayoutFile() const {
  if (!m_strLayoutFile.empty()) return m_strLayoutFile;
  ConfigCopyHelper* helper = ConfigCopyHelper::GetInstance();
  const std::wstring root = helper->isMoved() ? helper->GetModuleDir(false) : helper->GetDocumentDir();
  return root + L"\\trade\\config\\defaultStyle.ini";
}

void ECOwnChoiceList::LoadColumnOrder() {
  if (!m_pGrid) return;
  if (!m_vecSavedOrder.empty()) {
    m_pGrid->SetColOrder(m_vecSavedOrder);
    return;
  }
  std::vector<int> stored;
  for (const std::wstring& part : Split(ReadValue(L"headerSeq", GetLayoutFile()), L','))
    if (!part.empty()) stored.push_back(static_cast<int>(std::wcstol(part.c_str(), nullptr, 10)));
  std::vector<int> current;
  m_pGrid->GetColOrder(current);
  if (stored.empty()) m_bOrderChanged = true;
  stored = FitStoredColumnOrder(stored, current, true, &m_bOrderChanged);
  if (!stored.empty() && stored.size() == current.size()) {
    m_pGrid->SetColOrder(stored);
    m_vecSavedOrder = stored;
  } else {
    m_vecSavedOrder = current;
  }
}

void ECOwnChoiceList::SaveColumnOrder() {
  if (!m_pGrid) return;
  std::vector<int> order;
  m_pGrid->GetColOrder(order);
  if (order.empty()) return;
  m_vecSavedOrder = order;
  std::wstring text;
  for (size_t i = 0; i < order.size(); ++i) text += (i ? L"," : L"") + std::to_wstring(order[i]);
  CreateFolderOfPath(GetLayoutFile().c_str());
  WritePrivateProfileStringW(L"headerSeq", kKey, text.c_str(), GetLayoutFile().c_str());
}

void ECOwnChoiceList::LoadColumnWidths() {
  if (!m_pGrid) return;
  const std::wstring file = GetLayoutFile();
  const std::wstring text = ReadValue(L"headerColWidth", file);
  const int resetDone = GetPrivateProfileIntW(L"ECOwnChoiceList", L"ResetOrderWidth", 0, file.c_str());
  CreateFolderOfPath(file.c_str());
  WritePrivateProfileStringW(L"ECOwnChoiceList", L"ResetOrderWidth", L"1", file.c_str());
  const int percent = static_cast<int>(std::lround(m_fDpiScale * 100));
  const auto defaultWidth = [&](int column) { return MulDiv(m_vecColumns[column].width, percent, 100); };
  const int columns = static_cast<int>(m_vecColumns.size());
  if (m_mapLiveWidths.empty()) {
    bool rewrite = false;
    for (const std::wstring& item : Split(text, L',')) {
      if (item.empty()) continue;
      const std::vector<std::wstring> pair = Split(item, L'|');
      if (pair.size() != 2) continue;
      const int column = static_cast<int>(std::wcstol(pair[0].c_str(), nullptr, 10));
      int width = static_cast<int>(std::wcstol(pair[1].c_str(), nullptr, 10));
      // The first run raises a too narrow row-number column once.
      if (resetDone == 0 && column == 0 && width < m_vecColumns[0].width) width = m_vecColumns[0].width, rewrite = true;
      m_mapStoredWidths[column] = width;
    }
    if (rewrite) RewriteStoredWidths();
  }
  for (int c = 0; c < columns; ++c) {
    int width = defaultWidth(c);
    if (auto it = m_mapLiveWidths.find(c); it != m_mapLiveWidths.end())
      width = it->second;
    else if (auto at = m_mapStoredWidths.find(c); at != m_mapStoredWidths.end())
      width = MulDiv(at->second, percent, 100);
    m_pGrid->SetColumnWidth(c, width, false, m_mapLiveWidths.count(c) ? 1.0f : m_fSizeFactor);
  }
  // The margin column follows the tab.
  const int margin = m_pGrid->GetColumnWidth(kMarginColumn);
  if (m_tabIndex.IsThirdTab()) {
    if (margin > 0) m_nSpecialColumnWidth = margin;
    m_pGrid->SetColumnWidth(kMarginColumn, 0);
  } else if (margin > 0) {
    m_nSpecialColumnWidth = margin;
  } else {
    m_pGrid->SetColumnWidth(kMarginColumn, m_nSpecialColumnWidth);
  }
}

void ECOwnChoiceList::WriteWidths(const std::map<int, int>& widths, float divisor) {
  std::wstring text;
  for (const auto& [column, width] : widths)
    text += std::to_wstring(column) + L"|" + std::to_wstring(static_cast<int>(width / divisor)) + L",";
  CreateFolderOfPath(GetLayoutFile().c_str());
  WritePrivateProfileStringW(L"headerColWidth", kKey, text.c_str(), GetLayoutFile().c_str());
}

void ECOwnChoiceList::RewriteStoredWidths() { WriteWidths(m_mapStoredWidths, 1.0f); }

void ECOwnChoiceList::SaveColumnWidths() {
  if (!m_pGrid || m_pGrid->GetColumnCount() == 0) return;
  WriteWidths(m_mapStoredWidths, m_fDpiScale * m_fSizeFactor);
}

void ECOwnChoiceList::OnColumnsChanged(bool moved) {
  if (!m_pGrid) return;
  if (moved) SaveColumnOrder();
  for (int c = 0; c < m_pGrid->GetColumnCount(); ++c) m_mapStoredWidths[c] = m_mapLiveWidths[c] = m_pGrid->GetColumnWidth(c);
  SaveColumnWidths();
}

void ECOwnChoiceList::ResetColumns() {
  if (!m_pGrid) return;
  std::vector<int> order(m_vecColumns.size());
  for (size_t c = 0; c < order.size(); ++c) order[c] = static_cast<int>(c);
  m_pGrid->SetColOrder(order);
  SaveColumnOrder();
  const int percent = static_cast<int>(std::lround(m_fDpiScale * 100));
  for (size_t c = 0; c < m_vecColumns.size(); ++c) {
    const int column = static_cast<int>(c);
    const int width = column == kMarginColumn && m_tabIndex.IsThirdTab() ? 0 : MulDiv(m_vecColumns[c].width, percent, 100);
    m_pGrid->SetColumnWidth(column, width, false, m_fSizeFactor);
  }
  for (int c = 0; c < m_pGrid->GetColumnCount(); ++c) m_mapStoredWidths[c] = m_mapLiveWidths[c] = m_pGrid->GetColumnWidth(c);
  SaveColumnWidths();
}

bool ECOwnChoiceList::MoveRow(int from, int to) {
  const int rows = static_cast<int>(m_vecRows.size());
  if (from < 0 || to < 0 || from >= rows || to >= rows || m_vecDisplayOrder.size() != m_vecRows.size()) return false;
  const MarketCode moved = m_vecRows[m_vecDisplayOrder[from]];
  const int targetEntry = m_vecDisplayOrder[to];
  const MarketCode target = m_vecRows[targetEntry];
  DERURIR::OwnChoiceInterface* own = DERURIR::OwnChoiceInterface::GetInstance();
  DERURIR::SelfSelectData* local = own ? own->GetLocal() : nullptr;
  if (!local) return false;
  if (m_tabIndex.IsLeadingTab())
    local->MoveStock_PC(DERURIR::DefaultGroupName(), moved, target);
  else if (m_tabIndex.GetGroupIndex() >= 0)
    local->MoveStock_PC(m_tabIndex.GetGroupIndex(), moved, target);
  m_nSelectedRow = targetEntry;
  if (m_tabIndex.GetTab() >= 0 && m_tabIndex.GetTab() < kMaxTabs) m_vecRememberedRows[m_tabIndex.GetTab()] = targetEntry;
  return true;
}

int ECOwnChoiceList::OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case 1141:
      // A dragged row moves only while the list is in its own order; a sorted list asks first.
      if (m_nSortColumn <= 0)
        MoveRow(static_cast<int>(wParam) - 1, static_cast<int>(lParam) - 1);
      else if (wParam != static_cast<WPARAM>(lParam))
        NoteMissingPiece(L"Tilebench", L"sort tip dialog (DSortTip) of the watch list");
      break;
    case 1354: {
      int column = -1;
      for (size_t c = 0; c < m_vecColumns.size() && static_cast<int>(wParam) != -1; ++c)
        if (m_vecColumns[c].id == static_cast<int>(wParam)) column = static_cast<int>(c);
      SortByColumn(column < 0 ? 0 : column, lParam != 0);
      break;
    }
    default: break;
  }
  return CMultipleChooseListBase::OnUserMessage(message, wParam, lParam);
}
