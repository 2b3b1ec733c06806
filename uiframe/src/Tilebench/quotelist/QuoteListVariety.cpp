// The sort base's variety side: contracts grouped in the user's or the exchange's variety order, the
// main-contract, night, index and continuous filters, and the risk configuration's hidden and bottom lists.
#include <algorithm>
#include <cwctype>

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/StyleManager.h"
#include "Marketcore/refdata/QuoteVariety.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "MissingPiece.h"
#include "QuoteListSort.h"
#include "win/codepage.h"

namespace {

constexpr uint16_t kIndexMarket = 159;

bool IsVarietyPlate(const QuoteListReqItem& item) { return item.reqType >= 2 && item.reqType <= 4; }

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// A neighbour's yes/no answer; without the neighbour "no", logged once.
bool Ask(const std::function<bool(const MarketCode&)>& hook, const MarketCode& code, const wchar_t* what) {
  if (!hook) {
    NoteMissingPiece(L"Tilebench", what);
    return false;
  }
  return hook(code);
}

bool AskRisk(const std::function<bool(const MarketCode&, bool)>& hook, const MarketCode& code, bool type4) {
  if (!hook) {
    NoteMissingPiece(L"Tilebench", L"risk-warning configuration (RiskWarning::RiskWarningData)");
    return false;
  }
  return hook(code, type4);
}

// The main contract behind a main-continuous code when the trade side converts it, else the code itself.
MarketCode MainContractOf(const MarketCode& code) {
  const auto& convert = GetQuoteListSortNeighbours().convertMainContinuousToMainContract;
  if (!convert) {
    NoteMissingPiece(L"Tilebench", L"trade cooperation (ConvertMainContinuousToMainContract)");
    return code;
  }
  MarketCode main;
  return convert(code, main) ? main : code;
}

// The contract a variety rule looks at: for an index, the main-continuous contract behind it when known.
const StockInfo* VarietyContract(const StockInfo* s) {
  if (s->market != kIndexMarket) return s;
  const auto behind = DERURIR::QuoteVarietyData::GetInstance()->FindMainContinuousCodeByIndexMarketCode(s->Code());
  if (!behind) return s;
  const StockInfo* main = QuoteCenter::GetInstance()->GetStock(behind->code);
  return main ? main : s;
}

}  // namespace

QuoteListSortNeighbours& GetQuoteListSortNeighbours() {
  static QuoteListSortNeighbours hooks;
  return hooks;
}

bool IsMainContractPlateKey(const std::wstring& key) {
  const std::wstring k = Lower(key);
  for (const wchar_t* name : {L"f_zhuli", L"f_cizhuli", L"f_zhulian", L"f_yepan", L"f_zhishu", L"f_lianxu"})
    if (k == name) return true;
  return false;
}

bool SortRowsByUserVarietyOrder(std::vector<int>& rows, const std::vector<MarketCode>& contracts) {
  std::map<int, int> placed;
  std::vector<int> unplaced;
  QuoteVariety& varieties = QuoteVariety::GetInstance();
  for (int row : rows) {
    if (row < 0 || row >= static_cast<int>(contracts.size())) return false;
    const StockInfo* s = QuoteCenter::GetInstance()->GetStock(contracts[row]);
    const int place = s ? varieties.GetQuoteUserIndex(2, s->market, s->variety) : -1;
    if (place < 0) unplaced.push_back(row);
    else placed[place] = row;
  }
  rows.clear();
  for (const auto& [place, row] : placed) rows.push_back(row);
  rows.insert(rows.end(), unplaced.begin(), unplaced.end());
  return true;
}

std::wstring ECQuoteListSort::GetHomeVarietyKey() {
  return QuoteReqInfo::GetInstance()->GetHomeDerurirVariety(QuoteReqInfo::GetListType(*GetCurrentListItem()));
}

void ECQuoteListSort::SaveTempCodeList(const std::list<MarketCode>& contracts) {
  QuoteReqInfo::GetInstance()->SaveTempCodelist(contracts);
}

void ECQuoteListSort::ResetRows() {
  const size_t n = QuoteCenter::GetInstance()->GetMarketCodeList(*GetCurrentListItem()).size();
  m_pRows->resize(n);
  for (size_t i = 0; i < n; ++i) (*m_pRows)[i] = static_cast<int>(i);
}

void ECQuoteListSort::SetSort(int column, bool ascending) {
  if (column < 0) return;
  SortByColumn(column, ascending);
  FinishSort();
}

bool ECQuoteListSort::ApplySort(int column, bool ascending) {
  ResetRows();
  const QuoteListReqItem item = *GetCurrentListItem();
  if (column <= 0) {
    SortByColumn(2, false);
    if (!FilterRowsByPlateKey(*m_pRows, item)) return false;
  } else {
    if (!FilterRowsByPlateKey(*m_pRows, item)) return false;
    SortByColumn(column, ascending);
  }
  FinishSort();
  return true;
}

bool ECQuoteListSort::ApplySortByName(const QuoteListReqItem& item, const std::wstring& key, int column,
                                      bool ascending) {
  ResetRows();
  if (column <= 0) SortByColumn(2, false);
  if (!key.empty()) SortRowsByVarietyText(*m_pRows, item, key);
  else SortRowsByVariety(*m_pRows, item);
  if (column > 0) SortByColumn(column, ascending);
  FinishSort();
  return true;
}

bool ECQuoteListSort::ApplySortByVarietyId(const QuoteListReqItem& item, const std::wstring& id, int column,
                                           bool ascending) {
  ResetRows();
  if (!id.empty()) FilterRowsByVarietyId(*m_pRows, item, id);
  if (column > 0) SortByColumn(column, ascending);
  FinishSort();
  return true;
}

bool ECQuoteListSort::PlaceRowsByVariety(std::vector<int>& rows, const QuoteListReqItem& item, const std::wstring* key) {
  QuoteCenter* center = QuoteCenter::GetInstance();
  const std::vector<MarketCode>& contracts = center->GetMarketCodeList(item);
  QuoteVariety& varieties = QuoteVariety::GetInstance();
  const bool byUserPlace = IsVarietyPlate(item);
  const bool byProductPlace = !byUserPlace && item.market == kIndexMarket;
  const CString keyText = key ? CString(key->c_str()) : CString();
  std::map<int, int> placed;
  std::vector<int> unplaced;
  std::map<int, std::vector<int>> groups;
  int group = -1;
  for (int row : rows) {
    if (row < 0 || row >= static_cast<int>(contracts.size())) return false;
    const StockInfo* s = center->GetStock(contracts[row]);
    if (!s) return false;
    if (byUserPlace || byProductPlace) {
      const std::string code = s->code;
      if (key && !(byUserPlace ? varieties.IsQuoteUserCurrentSelect(keyText, s->market, s->variety)
                               : varieties.IsQuoteUserCurrentSelect(keyText, s->market, code)))
        continue;
      const int place = byUserPlace ? varieties.GetQuoteUserIndex(item.reqType, s->market, s->variety)
                                    : varieties.GetQuoteUserProductIndex(item.market, code);
      if (place < 0) unplaced.push_back(row);
      else placed[place] = row;
      continue;
    }
    // A contract without a variety id stays in the group of the row before it.
    const StockInfo* v = VarietyContract(s);
    if (v->variety >= 0) group = varieties.GetQuoteVarietyIndex(item.market, v->variety);
    if (key && !varieties.IsQuoteVarietyMarket(keyText, item.market, s->variety)) continue;
    groups[group].push_back(row);
  }
  std::vector<int> out;
  if (!placed.empty() || !unplaced.empty()) {
    for (const auto& [place, row] : placed) out.push_back(row);
    out.insert(out.end(), unplaced.begin(), unplaced.end());
  } else {
    // Each variety as index, main continuous, sub-main continuous, then its contracts in reverse (after the
    // default descending name sort: ascending).
    const QuoteListSortNeighbours& hooks = GetQuoteListSortNeighbours();
    for (auto& [k, members] : groups) {
      int index = -1, mainContinuous = -1, subMainContinuous = -1;
      std::vector<int> others;
      for (int row : members) {
        const MarketCode& code = contracts[row];
        if (code.market == kIndexMarket) index = row;
        else if (Ask(hooks.isMainContinuous, code, L"trade side (TradeCom::IsCodeMainContinuous)")) mainContinuous = row;
        else if (Ask(hooks.isSubMainContinuous, code, L"trade side (TradeCom::IsCodeSubMainContinuous)"))
          subMainContinuous = row;
        else others.push_back(row);
      }
      for (int row : {index, mainContinuous, subMainContinuous})
        if (row >= 0) out.push_back(row);
      out.insert(out.end(), others.rbegin(), others.rend());
    }
  }
  rows = std::move(out);
  return true;
}

bool ECQuoteListSort::SortRowsByVariety(std::vector<int>& rows, const QuoteListReqItem& item) {
  return PlaceRowsByVariety(rows, item, nullptr);
}

bool ECQuoteListSort::SortRowsByVarietyText(std::vector<int>& rows, const QuoteListReqItem& item,
                                            const std::wstring& key) {
  return PlaceRowsByVariety(rows, item, &key);
}

bool ECQuoteListSort::FilterRowsByVarietyId(std::vector<int>& rows, const QuoteListReqItem& item,
                                            const std::wstring& id) {
  QuoteCenter* center = QuoteCenter::GetInstance();
  const std::vector<MarketCode>& contracts = center->GetMarketCodeList(item);
  const int wanted = static_cast<int>(std::wcstol(id.c_str(), nullptr, 10));
  std::vector<int> kept;
  for (int row : rows) {
    if (row < 0 || row >= static_cast<int>(contracts.size())) return false;
    const StockInfo* s = center->GetStock(contracts[row]);
    if (s && s->variety == wanted) kept.push_back(row);
  }
  if (kept.empty()) return false;
  rows = std::move(kept);
  return true;
}

bool ECQuoteListSort::FilterRowsByPlateKey(std::vector<int>& rows, const QuoteListReqItem& item) {
  const std::wstring key = Lower(GetHomeVarietyKey());
  if (!IsMainContractPlateKey(key)) return false;
  std::vector<int> work = rows;
  if (!SortRowsByVariety(work, item)) return false;
  if (key == L"f_lianxu" && !SortRowsByVariety(work, item)) return false;
  QuoteCenter* center = QuoteCenter::GetInstance();
  const std::vector<MarketCode>& contracts = center->GetMarketCodeList(item);
  static const wchar_t* const kMonthLabels[] = {L"当月", L"下月", L"当季", L"下季", L"隔季"};
  std::vector<int> kept;
  for (int row : work) {
    if (row < 0 || row >= static_cast<int>(contracts.size())) return false;
    const StockInfo* s = center->GetStock(contracts[row]);
    if (!s) continue;
    // The dictionary's flag byte marks main (1), sub-main (2) and main-continuous (3) contracts.
    bool keep = false;
    if (key == L"f_zhuli") keep = s->subType == 1;
    else if (key == L"f_cizhuli") keep = s->subType == 2;
    else if (key == L"f_zhulian") keep = s->subType == 3;
    else if (key == L"f_zhishu") keep = s->market == kIndexMarket;
    else if (key == L"f_yepan") {
      const StockInfo* v = VarietyContract(s);
      keep = DERURIR::QuoteVarietyData::GetInstance()->IsNightCode(v->market, v->variety);
    } else {
      keep = Ask(GetQuoteListSortNeighbours().isMainOrSubMainContinuous, contracts[row],
                 L"trade side (TradeCom::IsCodeMainOrSubMainContinuous)");
      const std::wstring name = win::MultiByteToWide(s->name, 936);
      for (const wchar_t* label : kMonthLabels)
        if (name.find(label) != std::wstring::npos) keep = true;
    }
    if (keep) kept.push_back(row);
  }
  if (kept.empty()) return false;
  rows = std::move(kept);
  return true;
}

void ECQuoteListSort::FinishSort() {
  const std::wstring key = m_bUseOwnVarietyKey ? m_strVarietyText : GetHomeVarietyKey();
  m_bHiddenRiskRows = false;
  const QuoteListReqItem item = *GetCurrentListItem();
  const std::vector<MarketCode>& contracts = QuoteCenter::GetInstance()->GetMarketCodeList(item);
  std::vector<int>& rows = *m_pRows;
  auto shown = [&](int row) {
    return item.reqType == 3 ? MainContractOf(contracts[row]) : contracts[row];
  };
  if (IsVarietyPlate(item)) {
    if (key.empty() && rows.size() < contracts.size()) m_bHiddenRiskRows = true;
    const QuoteListSortNeighbours& hooks = GetQuoteListSortNeighbours();
    const bool type4 = item.reqType == 4;
    std::vector<int> normal, bottom, hidden;
    for (int row : rows) {
      if (row < 0 || row >= static_cast<int>(contracts.size())) return;
      const MarketCode code = shown(row);
      if (key.empty() && AskRisk(hooks.isCode2Hide, code, type4)) {
        hidden.push_back(row);
        m_bHiddenRiskRows = true;
      } else if (AskRisk(hooks.isCode2Bottom, code, type4)) {
        bottom.push_back(row);
      } else {
        normal.push_back(row);
      }
    }
    if (!key.empty() || !StyleManager::GetInstance()->IsShowCodeHideBriefList() || hidden.empty()) {
      normal.insert(normal.end(), bottom.begin(), bottom.end());
      rows = std::move(normal);
    } else {
      // The view that the row "查看更多风险品种>" opens: the hidden contracts alone.
      rows = std::move(hidden);
      m_bHiddenRiskRows = false;
    }
  }
  // The list handed on is refilled in place: a long list is handed on after every push.
  auto out = m_listHanded.begin();
  for (int row : rows) {
    if (row < 0 || row >= static_cast<int>(contracts.size())) return;
    if (out == m_listHanded.end()) {
      m_listHanded.push_back(shown(row));
    } else {
      *out = shown(row);
      ++out;
    }
  }
  m_listHanded.erase(out, m_listHanded.end());
  SaveTempCodeList(m_listHanded);
  RefreshRows();
}
