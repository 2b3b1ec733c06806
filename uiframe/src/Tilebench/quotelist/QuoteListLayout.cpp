// The quote list's column order and widths per list kind: applied from memory once held, else from the
// layout file, and written back when the user has finished moving or resizing columns.
#include <cmath>
#include <cwchar>
#include <sstream>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "QuoteList.h"
#include "win/profile.h"

namespace {

constexpr wchar_t kOrderSection[] = L"headerSeq";
constexpr wchar_t kWidthSection[] = L"headerColWidth";

std::wstring ReadValue(const wchar_t* section, int kind, const std::wstring& file) {
  wchar_t buffer[1001] = {};
  GetPrivateProfileStringW(section, std::to_wstring(kind).c_str(), L"", buffer, 1000, file.c_str());
  return buffer;
}

std::vector<int> ParseNumbers(const std::wstring& text) {
  std::vector<int> out;
  std::wstringstream in(text);
  std::wstring part;
  while (std::getline(in, part, L',')) {
    if (part.empty()) continue;
    out.push_back(static_cast<int>(std::wcstol(part.c_str(), nullptr, 10)));
  }
  return out;
}

// Old futures column numbers to those of the set that gained four columns at 12, 14, 15 and 16.
int MigrateColumn(int c) {
  static const std::map<int, int> kMoves = {{12, 13}, {13, 17}, {14, 18}, {15, 19}, {16, 20},
                                            {17, 21}, {18, 22}, {19, 23}, {20, 24}, {21, 25},
                                            {22, 26}, {23, 12}, {24, 14}, {25, 15}, {26, 16}};
  const auto it = kMoves.find(c);
  return it == kMoves.end() ? c : it->second;
}

}  // namespace

std::vector<int> FitStoredColumnOrder(std::vector<int> o, const std::vector<int>& s, bool kind0, bool* layoutChanged) {
  std::vector<int> others;
  for (int c : o)
    if (c != 0 && c != 1 && c != 2) others.push_back(c);
  for (size_t i = 0; i < 3 && i < o.size() && i < s.size(); ++i) o[i] = s[i];
  for (size_t j = 0; 3 + j < o.size() && j < others.size(); ++j) o[3 + j] = others[j];
  if (kind0) {
    bool differs = o.empty();
    for (size_t i = 0; i < o.size() && i < s.size(); ++i) differs = differs || o[i] != s[i];
    if (differs) *layoutChanged = true;
    if (*layoutChanged && !o.empty() && o.size() != s.size()) {
      for (int c : {23, 24, 25, 26}) o.push_back(c);
      for (int& c : o) c = MigrateColumn(c);
    }
  }
  return o;
}

std::wstring ECQuoteList::GetLayoutFile() const {
  if (!m_strLayoutFile.empty()) return m_strLayoutFile;
  // Settings go to the user's configuration root, never into the program folder; before the first-run
  // copy has made that root, the user's documents folder holds them.
  ConfigCopyHelper* helper = ConfigCopyHelper::GetInstance();
  const std::wstring root = helper->isMoved() ? helper->GetModuleDir(false) : helper->GetDocumentDir();
  return root + L"\\trade\\config\\defaultStyle.ini";
}

void ECQuoteList::ApplyColumnOrder() {
  if (!m_pGrid || m_pReqItem->reqType == QUOTE_LIST_HEAT_MAP) return;
  const int kind = KindOf(*m_pReqItem);
  if (auto it = m_mapKindColOrder.find(kind); it != m_mapKindColOrder.end()) {
    std::vector<int> order = it->second;
    m_pGrid->SetColOrder(order);
    return;
  }
  std::vector<int> current;
  m_pGrid->GetColOrder(current);
  const std::wstring text = ReadValue(kOrderSection, kind, GetLayoutFile());
  if (text.empty()) {
    m_mapKindColOrder[kind] = current;
    return;
  }
  std::vector<int> order = FitStoredColumnOrder(ParseNumbers(text), current, kind == 0, &m_bLayoutChanged);
  if (order.size() == current.size()) {
    m_pGrid->SetColOrder(order);
    std::vector<int> applied;
    m_pGrid->GetColOrder(applied);
    m_mapKindColOrder[kind] = applied;
  } else {
    m_mapKindColOrder[kind] = current;
  }
}

void ECQuoteList::ApplyColumnWidths() {
  if (!m_pGrid || m_pReqItem->reqType == QUOTE_LIST_HEAT_MAP) return;
  const int kind = KindOf(*m_pReqItem);
  std::vector<int> order;
  m_pGrid->GetColOrder(order);
  const auto held = m_mapKindColWidth.find(kind);
  m_mapColWidth = held == m_mapKindColWidth.end() ? std::map<int, int>{} : held->second;
  const int percent = static_cast<int>(std::lround(m_fDisplayScale * 100));
  auto scaledDefault = [&](int column) {
    return column >= 0 && column < static_cast<int>(m_vecColumns.size()) ? MulDiv(m_vecColumns[column].width, percent, 100)
                                                                          : 0;
  };
  if (m_mapColWidth.empty()) {
    const std::wstring text = ReadValue(kWidthSection, kind, GetLayoutFile());
    if (text.empty()) return;
    // Only this kind's stored widths count: another kind's never leak into its columns.
    m_mapIniColWidth.clear();
    std::wstringstream in(text);
    std::wstring part;
    while (std::getline(in, part, L',')) {
      int column = 0, width = 0;
      wchar_t rest = 0;
      if (std::swscanf(part.c_str(), L"%d|%d%lc", &column, &width, &rest) == 2) m_mapIniColWidth[column] = width;
    }
    if (m_mapIniColWidth.empty()) return;
    for (size_t i = 0; i < order.size(); ++i) {
      const auto it = m_mapIniColWidth.find(order[i]);
      const int width = it != m_mapIniColWidth.end() ? MulDiv(it->second, percent, 100) : scaledDefault(order[i]);
      m_pGrid->SetColumnWidth(static_cast<int>(i), width, false, m_fSizeFactor);
    }
  } else {
    for (size_t i = 0; i < order.size(); ++i) {
      const auto it = m_mapColWidth.find(order[i]);
      if (it != m_mapColWidth.end()) m_pGrid->SetColumnWidth(static_cast<int>(i), it->second, false, 1.0f);
      else m_pGrid->SetColumnWidth(static_cast<int>(i), scaledDefault(order[i]), false, m_fSizeFactor);
    }
  }
  m_mapColWidth.clear();
  for (size_t i = 0; i < order.size(); ++i) m_mapColWidth[order[i]] = m_pGrid->GetColumnWidth(static_cast<int>(i));
  m_mapKindColWidth[kind] = m_mapColWidth;
}

void ECQuoteList::SaveColumnOrder() {
  if (!m_pGrid) return;
  std::vector<int> order;
  m_pGrid->GetColOrder(order);
  if (order.empty()) return;
  const int kind = KindOf(*m_pReqItem);
  m_mapKindColOrder[kind] = order;
  std::wstring text;
  for (size_t i = 0; i < order.size(); ++i) text += (i ? L"," : L"") + std::to_wstring(order[i]);
  // A fresh configuration root has no "trade\config" folder yet; the profile write would fail without it.
  CreateFolderOfPath(GetLayoutFile().c_str());
  WritePrivateProfileStringW(kOrderSection, std::to_wstring(kind).c_str(), text.c_str(), GetLayoutFile().c_str());
}

void ECQuoteList::SaveColumnWidths() {
  const float scale = m_fDisplayScale * m_fSizeFactor;
  std::wstring text;
  for (const auto& [column, width] : m_mapIniColWidth)
    text += std::to_wstring(column) + L"|" + std::to_wstring(static_cast<int>(width / scale)) + L",";
  CreateFolderOfPath(GetLayoutFile().c_str());
  WritePrivateProfileStringW(kWidthSection, std::to_wstring(KindOf(*m_pReqItem)).c_str(), text.c_str(),
                             GetLayoutFile().c_str());
}

void ECQuoteList::OnColumnLayoutChanged(bool moved) {
  if (!m_pGrid) return;
  std::vector<int> order;
  m_pGrid->GetColOrder(order);
  m_mapIniColWidth.clear();
  m_mapColWidth.clear();
  for (size_t i = 0; i < order.size(); ++i) {
    const int width = m_pGrid->GetColumnWidth(static_cast<int>(i));
    m_mapIniColWidth[order[i]] = m_mapColWidth[order[i]] = width;
  }
  m_mapKindColWidth[KindOf(*m_pReqItem)] = m_mapColWidth;
  if (moved) SaveColumnOrder();
  SaveColumnWidths();
}

void ECQuoteList::ResetColumns() {
  if (!m_pGrid) return;
  std::vector<int> order(m_vecColumns.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  m_pGrid->SetColOrder(order);
  SaveColumnOrder();
  const int percent = static_cast<int>(std::lround(m_fDisplayScale * 100));
  for (size_t i = 0; i < order.size(); ++i)
    m_pGrid->SetColumnWidth(static_cast<int>(i), MulDiv(m_vecColumns[i].width, percent, 100), false, m_fSizeFactor);
  OnColumnLayoutChanged(false);
}

void ECQuoteList::RescaleColumnWidths() {
  if (!m_pGrid) return;
  const float oldScale = m_fDisplayScale * m_fSizeFactor;
  m_fDisplayScale = ComputeDisplayScale();
  // Every held width back to units of 100 % and the normal grid font.
  const int kind = KindOf(*m_pReqItem);
  std::vector<int> order;
  m_pGrid->GetColOrder(order);
  std::map<int, std::map<int, double>> unscaled;
  for (const auto& [k, widths] : m_mapKindColWidth)
    for (const auto& [column, width] : widths) unscaled[k][column] = width / oldScale;
  m_mapColWidth.clear();
  for (size_t i = 0; i < order.size(); ++i) {
    unscaled[kind][order[i]] = m_pGrid->GetColumnWidth(static_cast<int>(i)) / oldScale;
    m_mapColWidth[order[i]] = 1;
  }
  ApplyGridFonts();
  const float newScale = m_fDisplayScale * m_fSizeFactor;
  const int percent = static_cast<int>(std::lround(m_fDisplayScale * 100));
  for (size_t i = 0; i < order.size(); ++i) {
    const double held = unscaled[kind][order[i]];
    const int width = held > 0 ? MulDiv(static_cast<int>(std::lround(held)), percent, 100)
                               : MulDiv(m_vecColumns[order[i]].width, percent, 100);
    m_pGrid->SetColumnWidth(static_cast<int>(i), width, false, m_fSizeFactor);
  }
  for (auto& [k, widths] : unscaled) {
    std::map<int, int> scaled;
    for (const auto& [column, width] : widths) scaled[column] = static_cast<int>(std::lround(width * newScale));
    m_mapKindColWidth[k] = scaled;
  }
  m_mapColWidth = m_mapKindColWidth[kind];
}
