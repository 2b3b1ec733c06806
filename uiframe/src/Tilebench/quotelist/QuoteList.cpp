#include "QuoteList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GlobalEnv.h"
#include "Marketcore/DlgQuoteRequest.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/refdata/QuoteVariety.h"
#include "MissingPiece.h"
#include "XmlPath.h"
#include "SysDPI.h"
#include "Marketcore/dict/ValueFormat.h"
#include "win/codepage.h"
#include "win/clock.h"
#include "win/input.h"

namespace {

constexpr DWORD kFlashTimer = 2;
constexpr double kEps = 1e-5;

bool In(int v, std::initializer_list<int> set) {
  for (int s : set)
    if (s == v) return true;
  return false;
}

// Hints to the cache for a pass over a long list: the bytes from `from` to `to`. Only addresses are
// computed, and prefetching never faults, so a record freed since is harmless.
void Prefetch(const void* from, const void* to) {
  for (auto* p = static_cast<const char*>(from); p < static_cast<const char*>(to); p += 64)
    __builtin_prefetch(p);
}
void PrefetchQuote(const StockSnapshot* q) {
  if (q) Prefetch(&q->high, &q->prevOpenInterest);
}

}  // namespace

// The sort key of the fields whose display text follows plainly from the record (prices by the record's
// decimals, name and code), made without formatting the text; every other field goes through the
// formatter. False when the field has no such rule.
static bool DirectSortKey(const StockInfo& s, int field, QuoteSortKey* key) {
  const StockSnapshot* q = s.snapshot.get();
  double price = 0;
  switch (field) {
    case 1: case 47: case 49:
      if (!s.name[0]) return false;  // the formatter fills an empty name from the dictionary
      key->absent = false;
      key->text = CString(win::MultiByteToWide(s.name, 936).c_str());
      return true;
    case 2: case 48:
      key->absent = !s.code[0];
      key->text = CString(s.code);
      return true;
    case 3: price = q ? q->last : 0; break;
    case 9: case 42: price = q ? q->bidPrice[0] : 0; break;
    case 10: case 43: price = q ? q->askPrice[0] : 0; break;
    case 19: price = q ? q->open : 0; break;
    case 20: price = q ? q->high : 0; break;
    case 21: price = q ? q->low : 0; break;
    default: return false;
  }
  // "--" for a missing or zero price; otherwise the number as shown, at the record's decimals.
  key->absent = !q || price == kInvalidValue || (price > -kEps && price < kEps);
  if (!key->absent) {
    static constexpr double kUnits[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double unit = kUnits[std::clamp(s.decimals, 0, 8)];
    key->number = std::round(price * unit) / unit;
  }
  return true;
}

int GetColumnSetKey(int type, int code) {
  if (type == 0) {
    if (In(code, {11, 139, 140, 141, 151, 163, 221, 226})) return 4;
    if (In(code, {101, 102, 103, 104, 108, 109, 110, 111, 112, 118, 122, 123, 130, 131, 132, 134})) return 3;
    if (In(code, {119, 120, 121, 133})) return 5;
    if (code == 100) return 8;
    return 1;
  }
  if (type == 1) {
    if (In(code, {80, 111})) return 4;
    if (In(code, {2, 13, 25, 38, 70, 114, 133})) return 6;
    if (In(code, {4, 15, 540735, 557119, 573503, 589887})) return 9;
    if (code == 262207) return 8;
    return 1;
  }
  if (type == 5 || type == 6) return 8;
  if (type == 7) return 3;
  if (type == 11) return 5;
  return 1;
}

ECQuoteList::ECQuoteList() : CMultipleChooseListBase(&m_vecRowIndex), ECQuoteListSort(&m_vecRowIndex, 0) {
  AddColumnSet(1, {0, 2, 1, 3, 8, 16, 15, 13, 60, 18, 57, 58, 59, 4, 5, 6, 7, 14, 19, 20, 21, 17, 22, 9, 10, 11, 12});
  AddColumnSet(3, {0, 2, 1, 3, 8, 16, 15, 13, 18, 4, 14, 19, 20, 21, 17, 22, 9, 10, 11, 12});
  AddColumnSet(4, {0, 48, 47, 3, 8, 4, 9, 10, 24, 25, 15, 26, 18, 28, 29, 30,
                   31, 32, 33, 34, 35, 36, 37, 39, 40, 41, 38, 19, 20, 21, 22});
  AddColumnSet(5, {0, 2, 1, 3, 8, 4, 42, 43, 44, 46, 20, 21, 45});
  AddColumnSet(6, {0, 2, 1, 3, 8, 4, 13, 14, 42, 43, 27, 61, 18, 62, 63, 65, 66, 20, 21, 19,
                   45, 46, 56, 67, 68, 55, 54, 53, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80});
  AddColumnSet(8, {0, 2, 1, 3, 8, 4, 13, 14, 18, 19, 20, 21});
  AddColumnSet(9, {0, 2, 1, 3, 8, 4, 13, 87, 42, 43, 27, 18, 20, 21, 19, 45, 46, 56, 67, 55, 54, 53, 69, 70, 71,
                   77, 78});
  SelectColumnSet(1);
  m_pQuoteCenter = QuoteCenter::GetInstance();
  m_pQuoteReqInfo = QuoteReqInfo::GetInstance();
  m_pReqItem = &m_pQuoteReqInfo->GetCurrentReqQuoteListInfo();
  m_fDisplayScale = ComputeDisplayScale();
}

float ECQuoteList::ComputeDisplayScale() const {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
  if (!dpi || dpi->m_nScalePercent <= 100) return 1.0f;
  const int inForce = dpi->m_nScaleMode == 0   ? 100
                      : dpi->m_nScaleMode == 1 ? dpi->m_nFirstScalePercent
                                               : dpi->m_nScalePercent;
  return inForce / 100.0f;
}

ECQuoteList::~ECQuoteList() {
  ReleaseObject();
  m_mapFlashCache.clear();
  m_mapColumnSets.clear();
}

void ECQuoteList::AddColumnSet(int key, std::initializer_list<int> ids) {
  std::vector<QuoteFieldDef> set;
  for (int id : ids) set.push_back(GetQuoteFieldDefMap()->GetQuoteFieldDef(id));
  m_mapColumnSets[key] = std::move(set);
}

void ECQuoteList::SelectColumnSet(int key) {
  const auto it = m_mapColumnSets.find(key);
  if (it == m_mapColumnSets.end()) return;
  m_nColumnSetKey = key;
  m_vecColumns = it->second;
  RebuildHeader();
}

bool ECQuoteList::IsDerurirColumnSet() const { return !In(m_nColumnSetKey, {5, 6, 8, 9}); }

int ECQuoteList::InitObject(const wchar_t* name, _CONTAINER_INFO* info) {
  if (!CMultipleChooseListBase::InitObject(name, info)) return 0;
  // The chart, navigation and delay-tip children come with their own subsystems.
  NoteMissingPiece(L"Tilebench", L"quote list children (heat map, K-line, multi-chart, navigation bars, delay tip)");
  for (UINT m : {5u, 15u, 513u, 514u, 512u, 675u, 32u}) RegisterMessage(m);
  m_commands[L"ChangeMarketOrPlate"] = static_cast<CommandHandler>(&ECQuoteList::OnChangeMarketOrPlate);
  m_commands[L"VarietyCode"] = static_cast<CommandHandler>(&ECQuoteList::OnChangeMarketOrPlate);
  m_commands[L"NextCode"] = static_cast<CommandHandler>(&ECQuoteList::OnNextCode);
  m_commands[L"ChangeNavigate"] = static_cast<CommandHandler>(&ECQuoteList::OnChangeNavigate);
  m_commands[L"MultiSpeciesSwitch"] = static_cast<CommandHandler>(&ECQuoteList::OnMultiSpeciesSwitch);
  OnSkinColorChanged(GetClientSkinColor());
  ApplyGridColors(GetClientSkinColor());
  RebuildHeader();
  RefreshRows();
  CDlgQuoteRequest& requests = CDlgQuoteRequest::GetInstance();
  requests.CreateDlg();
  if (!m_nRequestCallbackId)
    m_nRequestCallbackId = requests.SetCallBackFunc(
        [this](UINT packetType, LPARAM arrived) { OnQuoteListData(static_cast<int>(packetType), static_cast<int>(arrived)); });
  const int type = m_pReqItem->reqType;
  ChangeListSource(type, type == 1 ? m_pReqItem->plate : type == 0 ? m_pReqItem->market : 0);
  if (m_pGrid) {
    m_pGrid->SetLayer(GetLayer() > 0 ? GetLayer() - 1 : 0);
    m_pGrid->SetFixedColumnCount(3);
    m_pGrid->SetColumnCantMoveCount(3);
    m_pGrid->SetSupportMultipleChoose(true);
  }
  return 1;
}

std::vector<MarketCode>& ECQuoteList::Contracts() {
  if (m_pRoundContracts) return *m_pRoundContracts;
  return CRequestQuoteList::GetInstance()->GetMarketCodeList(*m_pReqItem);
}

StockInfo* ECQuoteList::StockOfRow(int entry) { return StockOfRow(Contracts(), entry); }

StockInfo* ECQuoteList::StockOfRow(const std::vector<MarketCode>& contracts, int entry) {
  if (entry < 0 || entry >= static_cast<int>(contracts.size())) return nullptr;
  const bool held =
      m_vecRecords.size() == contracts.size() && m_nRecordGeneration == QuoteDataList::RecordGeneration();
  const bool inRound = held && m_pRoundContracts == &contracts;
  // A data round looks each record up once, when it first needs it.
  if (inRound && m_vecRecordRound[entry] == m_nRound) return m_vecRecords[entry];
  const MarketCode& c = contracts[entry];
  StockInfo* s = held ? m_vecRecords[entry] : nullptr;
  const size_t n = c.code.size();
  if (s && s->market == c.market && n < sizeof s->code && s->code[n] == 0 &&
      std::memcmp(s->code, c.code.data(), n) == 0)
    QuoteDataList::CompleteFromDictionary(*s);  // as a lookup by code would
  else
    s = m_pQuoteCenter->GetStock(c);
  if (held) m_vecRecords[entry] = s;
  if (inRound) m_vecRecordRound[entry] = m_nRound;
  return s;
}

void ECQuoteList::ApplyListParams(_ELEMENT_EVENT_INFO& event) {
  m_vecRowIndex.clear();
  if (m_pGrid) {
    m_pGrid->SetListMode(1);
    m_pGrid->DeleteNonFixedRows();
  }
  CancelMultipleChoose();
  CMarkup doc;
  doc.SetDoc(event.m_strParam);
  const int type = _wtoi(GetXmlTextByPath(doc, L"params/type"));
  const int market = _wtoi(GetXmlTextByPath(doc, L"params/market"));
  ChangeListSource(type, market);
  m_bChangePending = true;
  InvalidContainerRect(0, nullptr);
}

int ECQuoteList::OnChangeMarketOrPlate(_ELEMENT_EVENT_INFO& event) {
  if (m_pGrid) m_pGrid->DeleteNonFixedRows();
  ApplyListParams(event);
  return 1;
}

int ECQuoteList::ReleaseObject() {
  // A released list is withdrawn from the request window at once: no callback reaches it afterwards.
  if (m_nRequestCallbackId) {
    CDlgQuoteRequest::GetInstance().RemoveCallBackFunc(m_nRequestCallbackId);
    m_nRequestCallbackId = 0;
  }
  return CMultipleChooseListBase::ReleaseObject();
}

void ECQuoteList::ChangeListSource(int type, int value) {
  CDlgQuoteRequest& requests = CDlgQuoteRequest::GetInstance();
  // The list being left is stopped first: its pushes would otherwise keep reaching this list and, read
  // as this list's data, erase its flashes.
  requests.CancelRequest();
  requests.SetReqTypeAndCode(type, value);
  m_pReqItem->reqType = static_cast<QuoteListReqType>(type);
  if (type == 1) m_pReqItem->plate = value;
  else if (type == 0) m_pReqItem->market = static_cast<uint8_t>(value);
  switch (type) {
    case 0: requests.ChangeMarket(static_cast<unsigned char>(value)); break;
    case 1: requests.ChangePlateNp(value); break;
    case 2: requests.ChangeMainContract(); break;
    case 3: requests.ChangeNightContract(); break;
    default: requests.ChangePlateWp(type); break;
  }
  SelectColumnSet(GetColumnSetKey(type, value));
  ApplyColumnOrder();
  ApplyColumnWidths();
  if (!IsSortKeyStored(*m_pReqItem)) ResetSortToDefault();
  OnQuoteListData(0, 1);
  m_bChangePending = true;
}

void ECQuoteList::OnQuoteListData(int packetType, int arrived) {
  if (!IsActive()) return;
  // Every record is looked up once for the round (flash cache, sort keys, then the cells painted), through
  // the records of the last round while they still stand for the same contracts.
  std::vector<MarketCode>& contracts = CRequestQuoteList::GetInstance()->GetMarketCodeList(*m_pReqItem);
  if (m_vecRecords.size() != contracts.size() || m_nRecordGeneration != QuoteDataList::RecordGeneration()) {
    m_vecRecords.assign(contracts.size(), nullptr);
    m_vecRecordRound.assign(contracts.size(), 0);
    m_nRecordGeneration = QuoteDataList::RecordGeneration();
  }
  if (++m_nRound == 0) {
    std::fill(m_vecRecordRound.begin(), m_vecRecordRound.end(), 0);
    m_nRound = 1;
  }
  struct Round {
    ECQuoteList* list;
    ~Round() { list->m_pRoundContracts = nullptr; }
  } round{this};
  m_pRoundContracts = &contracts;
  OnQuoteListRound(packetType, arrived);
}

void ECQuoteList::OnQuoteListRound(int, int arrived) {
  int column = -1;
  bool ascending = false;
  if (!arrived) {
    // A push compares with the last values; the order follows the current sort.
    RefreshFlashCache(false);
    if (m_vecRowIndex.size() != Contracts().size() && !IsVarietyDataPlate()) ResetRows();
    GetSortState(&column, &ascending);
    if (column > 0) SetSort(column, ascending);
    else RefreshRows();
    ArmFlashTimer();
    InvalidContainerRect(0, nullptr);
    return;
  }
  // A new list starts its flashes afresh.
  RefreshFlashCache(true);
  if (Contracts().empty()) {
    m_vecRowIndex.clear();
    RefreshRows();
    return;
  }
  if (!IsSortKeyStored(*m_pReqItem)) ResetSortToDefault();
  GetSortState(&column, &ascending);
  if (m_pGrid) {
    m_pGrid->SetSortAscending(ascending);
    m_pGrid->SetRelativeSortColumn(column);
  }
  if (IsVarietyDataPlate()) {
    ApplyVarietySort(false);
  } else if (QuoteVariety::IsOptionVarietyMarket(m_pReqItem->market)) {
    ApplyOptionVarietySort(false);
  } else {
    ResetRows();
    if (column > 0) SetSort(column, ascending);
    else FinishSort();
  }
  SelectLastSelectedRow(true, true);
  ArmFlashTimer();
}

void ECQuoteList::RefreshFlashCache(bool clear) {
  QuoteFlashCache& cache = m_mapFlashCache[QuoteReqInfo::GetListType(*m_pReqItem)];
  if (clear) cache.Clear();
  cache.MarkRefilled();
  const std::vector<MarketCode>& contracts = Contracts();
  const int n = static_cast<int>(contracts.size());
  const bool held = m_vecRecords.size() == contracts.size();
  for (int i = 0; i < n; ++i) {
    if (held) {
      // The records and their quotes lie apart on the heap; ask for the ones a few rows ahead early.
      if (i + 32 < n && m_vecRecords[i + 32]) __builtin_prefetch(&m_vecRecords[i + 32]->snapshot);
      if (i + 16 < n && m_vecRecords[i + 16]) PrefetchQuote(m_vecRecords[i + 16]->snapshot.get());
    }
    if (StockInfo* s = StockOfRow(contracts, i)) cache.Update(*s, static_cast<size_t>(i));
  }
}

void ECQuoteList::ArmFlashTimer() {
  const auto it = m_mapFlashCache.find(QuoteReqInfo::GetListType(*m_pReqItem));
  const uint32_t left = it == m_mapFlashCache.end() ? 0 : it->second.GetFlashRemainingMs();
  StopTimer(kFlashTimer);
  // A flash clears on its own when its window closes, even when no new data arrives.
  if (left) StartTimer(kFlashTimer, left + 1);
}

int ECQuoteList::OnBroadcastCommand(UINT command, LPARAM parameter) {
  const int type = m_pReqItem->reqType;
  const int value = type == 1 ? m_pReqItem->plate : type == 0 ? m_pReqItem->market : 0;
  switch (command) {
    case 29: OnQuoteListData(0, 1); break;
    case 30:
    case 84:
      if (IsActive()) InvalidContainerRect(0, nullptr);
      break;
    case 32:
      if (IsActive()) {
        ChangeListSource(type, value);
        InvalidContainerRect(0, nullptr);
      }
      return 1;
    case 48: m_nChartPanelWidth = static_cast<int>(parameter); break;
    case 50: ChangeListSource(type, value); break;
    case 51:
    case 75:
      if (IsActive()) ChangeListSource(type, value);
      break;
    case 52:
      if (IsActive()) return 1;
      break;
    case 55:
    case 63:
    case 69: InvalidContainerRect(0, nullptr); break;
    case 76:
      ApplyColumnWidths();
      RescaleColumnWidths();
      RefreshRows();
      break;
    default: break;
  }
  return CMultipleChooseListBase::OnBroadcastCommand(command, parameter);
}

int ECQuoteList::OnTimer(DWORD id) {
  if (id != kFlashTimer) return CMultipleChooseListBase::OnTimer(id);
  StopTimer(kFlashTimer);
  if (m_pGrid) m_pGrid->InvalidContainerRect(0, nullptr);
  return 1;
}

void ECQuoteList::RebuildHeader() {
  if (!m_pGrid) return;
  const int columns = static_cast<int>(m_vecColumns.size());
  m_pGrid->DeleteNonFixedRows();
  m_pGrid->SetColumnCount(columns);
  m_pGrid->SetFixedRowCount(1);
  m_pGrid->SetFixedColumnCount(std::min(3, columns));
  std::vector<int> order(columns);
  for (int c = 0; c < columns; ++c) order[c] = c;
  m_pGrid->SetColOrder(order);
  const int percent = static_cast<int>(std::lround(m_fDisplayScale * 100));
  for (int c = 0; c < columns; ++c) m_pGrid->SetColumnWidth(c, MulDiv(m_vecColumns[c].width, percent, 100), false, m_fSizeFactor);
  m_pGrid->SetRowHeight(0, m_nRowHeight);
}

void ECQuoteList::RefreshRows() {
  if (!m_pGrid) return;
  int extra = 1;
  if (HasHiddenRiskRows()) {
    // The row that offers the hidden contracts, right-aligned in the grid's last row.
    const int percent = static_cast<int>(std::lround(m_fDisplayScale * 100));
    const auto scaled = [&](int v) { return MulDiv(v, percent, 100); };
    m_pGrid->SetSpecialBtnModel(SPECIAL_TEXT_BUTTON);
    m_pGrid->SetSpecialBtnText(L"查看更多风险品种>", 38);
    m_pGrid->SetSpecialBtnPadding(CRect(0, scaled(4), scaled(16), scaled(4) + scaled(16)), scaled(114));
    extra = 2;
  } else {
    m_pGrid->SetSpecialBtnModel(SPECIAL_NONE);
    m_pGrid->SetSpecialBtnText(L"", 0);
  }
  const int rows = static_cast<int>(m_vecRowIndex.size()) + extra;
  if (m_pGrid->GetRowCountTotals() != rows) {
    m_pGrid->SetRowCount(rows);
    for (int r = 0; r < rows; ++r) m_pGrid->SetRowHeight(r, m_nRowHeight);
  }
  m_pGrid->ResetVirtualOrder();
  m_pGrid->ResetScrollBars(0, 1);
  m_pGrid->CalcVisibleRange();
  m_pGrid->InvalidContainerRect(0, nullptr);
  const ListTypeKey type = QuoteReqInfo::GetListType(*m_pReqItem);
  if (!m_vecRowIndex.empty()) {
    if (m_bChangePending && m_pQuoteReqInfo->GetLastSelectedRow(type).code.empty()) {
      std::vector<MarketCode>& contracts = Contracts();
      const int first = m_vecRowIndex.front();
      if (first >= 0 && first < static_cast<int>(contracts.size())) m_pQuoteReqInfo->SetSelectedRow(type, contracts[first]);
    }
    // The selection follows its contract through re-sorts, unless the user is stepping through the rows.
    const bool arrowHeld = (::GetKeyState(VK_UP) & 0x8000) || (::GetKeyState(VK_DOWN) & 0x8000);
    if (!arrowHeld && GetTickCount() - m_dwNextCodeTick > 499 && !m_pGrid->IsKeyDown()) SelectLastSelectedRow(false, false);
  }
  if (m_bChangePending) {
    // The first refresh after a plate change announces the selected contract.
    m_bChangePending = false;
    const MarketCode selected = m_pQuoteReqInfo->GetLastSelectedRow(type);
    if (!selected.code.empty()) {
      CString params;
      params.Format(L"<params><code>%s</code><market>%d</market></params>", CString(selected.code.c_str()).GetString(),
                    static_cast<int>(selected.market));
      FireElementEvent(L"change_code", params);
    }
  }
}

void ECQuoteList::SelectLastSelectedRow(bool scroll, bool notify) {
  if (!m_pGrid) return;
  const MarketCode last = m_pQuoteReqInfo->GetLastSelectedRow(QuoteReqInfo::GetListType(*m_pReqItem));
  int row = 0;
  if (last.market == 0 && last.code.empty()) {
    row = 1;
  } else {
    const std::vector<MarketCode>& contracts = Contracts();
    for (size_t r = 0; r < m_vecRowIndex.size(); ++r) {
      const int entry = m_vecRowIndex[r];
      if (entry < 0 || entry >= static_cast<int>(contracts.size())) break;
      if (contracts[entry].market == last.market && contracts[entry].code == last.code) {
        row = static_cast<int>(r) + 1;
        break;
      }
    }
  }
  if (row == 0) return;
  if (scroll) m_pGrid->ScrollToline(row);
  m_pGrid->SelectRowsOnFocus(row, 0, 0);
  if (notify) m_pGrid->ExcUserNotifyMsg();
  m_pGrid->InvalidContainerRect(0, nullptr);
}

void ECQuoteList::ResetSort() {
  ECQuoteListSort::ResetSort();
  if (m_pGrid) m_pGrid->SetSortColumn(-1);
  EraseSortKey(*m_pReqItem);
  for (size_t i = 0; i < m_vecRowIndex.size(); ++i) m_vecRowIndex[i] = static_cast<int>(i);
}

bool ECQuoteList::SortByColumn(int column, bool ascending) {
  if (column < 0) return false;
  if (column == 0 || column >= static_cast<int>(m_vecColumns.size())) {
    ResetSort();
    RefreshRows();
    return true;
  }
  std::vector<MarketCode>& contracts = Contracts();
  const size_t n = contracts.size();
  if (n == 0) {
    CTradeLog::GetInstance()->TradeLog(L"variety sort : data empty");
    return false;
  }
  m_nSortColumn = column;
  m_bAscending = ascending;
  // A variety plate narrowed to some of its rows sorts those rows; otherwise the whole plate in its own
  // order is sorted, so rows with equal values always stand in list order.
  const bool narrowed = !m_vecRowIndex.empty() && m_vecRowIndex.size() != n &&
                        (IsVarietyDataPlate() || QuoteVariety::IsOptionVarietyMarket(m_pReqItem->market));
  if (narrowed) {
    std::erase_if(m_vecRowIndex, [&](int r) { return !StockOfRow(r); });
  } else {
    m_vecRowIndex.resize(n);
    for (size_t i = 0; i < n; ++i) m_vecRowIndex[i] = static_cast<int>(i);
  }
  const QuoteFieldDef& def = m_vecColumns[column];
  QuoteFieldDefMap* table = GetQuoteFieldDefMap();
  if (m_vecSortMemo.size() != n) m_vecSortMemo.assign(n, SortKeyMemo{});
  SortRowsByKey(m_vecRowIndex, def.kind, ascending, [&](int entry) {
    StockInfo* s = StockOfRow(contracts, entry);
    if (!s) return QuoteSortKey{};
    QuoteSortKey key;
    if (DirectSortKey(*s, def.id, &key)) return key;
    // A push changes few rows: the others keep the key made from their unchanged text.
    double value = 0;
    if (!QuoteFieldSoleValue(*s, def.id, &value))
      return MakeQuoteSortKey(table->FormatQuoteFieldValue(s, def.id), def.kind);
    SortKeyMemo& memo = m_vecSortMemo[entry];
    if (memo.field != def.id || memo.kind != def.kind || std::memcmp(&memo.value, &value, sizeof value) != 0)
      memo = {def.id, def.kind, value, MakeQuoteSortKey(table->FormatQuoteFieldValue(s, def.id), def.kind)};
    return memo.key;
  });
  RefreshRows();
  return true;
}

bool ECQuoteList::IsStockOrExchangeList() {
  return QuoteReqInfo::IsStockListType(*m_pReqItem) || QuoteReqInfo::IsExchangeListType(*m_pReqItem);
}

void ECQuoteList::GetSortState(int* column, bool* ascending) {
  QuoteListSortKey key;
  if (HasSortKey(*m_pReqItem, &key)) {
    *ascending = key.ascending;
    *column = -1;
    for (size_t c = 0; c < m_vecColumns.size(); ++c)
      if (m_vecColumns[c].id == key.field) {
        *column = static_cast<int>(c);
        break;
      }
    return;
  }
  *column = GetPlateSortField();
  *ascending = IsStockOrExchangeList();
}

void ECQuoteList::ResetSortToDefault() {
  const int column = GetPlateSortField();
  const bool ascending = IsStockOrExchangeList();
  if (m_pGrid) {
    m_pGrid->SetRelativeSortColumn(column);
    m_pGrid->SetSortAscending(ascending);
  }
}

bool ECQuoteList::OnHeaderClick(int column, bool ascending) {
  RecordClickStatistic(L"hq.list.biaotou");
  if (column > 0) {
    const int field = column < static_cast<int>(m_vecColumns.size()) ? m_vecColumns[column].id : 0;
    StoreSortKey(*m_pReqItem, field, ascending);
    SetSort(column, ascending);
  } else if (IsVarietyDataPlate()) {
    EraseSortKey(*m_pReqItem);
    ApplyVarietySort(false);
  } else {
    const bool optionVarieties = QuoteVariety::IsOptionVarietyMarket(m_pReqItem->market);
    EraseSortKey(*m_pReqItem);
    ResetSortToDefault();
    if (optionVarieties) {
      ApplyOptionVarietySort(false);
    } else {
      const int fallback = GetPlateSortField();
      if (fallback > 0) {
        SetSort(fallback, IsStockOrExchangeList());
      } else {
        // Column 0: the plate's own order.
        SortByColumn(0, true);
        FinishSort();
      }
    }
  }
  if (m_pGrid) m_pGrid->ScrollToline(1);
  return true;
}

int ECQuoteList::FlashSlotOfField(int field) const {
  switch (field) {
    case 3: return 1;
    case 4: return 29;
    case 8: case 23: return 30;
    case 9: case 42: return 16;
    case 10: case 43: return 6;
    case 11: return 17;
    case 12: return 7;
    case 13: return 26;
    case 14: return 27;
    case 15: case 16: return 28;
    case 20: return 2;
    case 21: return 3;
    default: return 0;
  }
}

CString ECQuoteList::CellText(int row, int column) {
  if (row < 0 || row >= static_cast<int>(m_vecRowIndex.size()) || column < 0 ||
      column >= static_cast<int>(m_vecColumns.size()))
    return {};
  const int id = m_vecColumns[column].id;
  StockInfo* s = id == 0 ? nullptr : StockOfRow(m_vecRowIndex[row]);
  return TextOf(s, row, id);
}

CString ECQuoteList::TextOf(StockInfo* s, int row, int field) {
  CString text;
  if (field == 0)
    text.Format(L"%d", row + 1);
  else if (s)
    text = GetQuoteFieldDefMap()->FormatQuoteFieldValue(s, field);
  return text;
}

int ECQuoteList::GetCellInfo(tagTGV_DISPINFO* cell) {
  using namespace GlobalConfig;
  _GV_ITEM& item = cell->item;
  if (item.col < 0 || item.col >= static_cast<int>(m_vecColumns.size())) return 0;
  const QuoteFieldDef& def = m_vecColumns[item.col];
  if (item.row == 0) {
    item.strText.Empty();
    for (const char16_t* t = def.title; *t; ++t) item.strText += static_cast<wchar_t>(*t);
    item.crFgClr = g_ClrGridHeaderTextNormal;
    item.crBkClr = g_ClrGridHeaderBkNormal;
    item.pFont = m_pHeaderFont;
    item.nFormat |= def.alignment == 2 ? 0x2 : def.alignment == 1 ? 0x1 : 0x0;
    return 1;
  }
  const int r = item.row - 1;
  if (r >= static_cast<int>(m_vecRowIndex.size())) return 0;
  const int entry = m_vecRowIndex[r];
  const std::vector<MarketCode>& contracts = Contracts();
  if (entry < 0 || entry >= static_cast<int>(contracts.size())) return 0;
  if (IsChecked(entry)) item.nState |= 0x400;
  StockInfo* s = StockOfRow(contracts, entry);
  if (!s) return 0;
  const bool selected = (item.nState & TGVIS_SELECTED) != 0;
  item.nFormat |= def.alignment == 2 ? 0x2 : def.alignment == 1 ? 0x1 : 0x0;
  item.strText = TextOf(s, r, def.id);
  item.crFgClr = selected ? g_ClrGridItemTextPress : g_ClrGridItemTextNormal;
  double change = 0;
  if (const int slot = FlashSlotOfField(def.id)) {
    const auto it = m_mapFlashCache.find(QuoteReqInfo::GetListType(*m_pReqItem));
    if (it != m_mapFlashCache.end()) change = it->second.GetChange(*s, slot, static_cast<size_t>(entry));
  }
  const StockSnapshot* q = s->snapshot.get();
  const double base = q ? (q->preSettlement > kEps ? q->preSettlement : q->preClose) : 0;
  // Bid, ask, high and low flash by their text colour alone; the latest price by fill and border.
  auto priceColour = [&](double price) {
    item.crFgClr = (!q || std::fabs(price) < kEps || base < kEps) ? GetQuoteTextColor(change, 0, selected)
                                                                  : GetQuoteTextColor(change, price - base, selected);
  };
  bool latestFlash = false;
  switch (def.id) {
    case 3:
      if (!q) break;
      item.crFgClr = GetQuoteTextColor(0, q->change, selected);
      latestFlash = true;
      break;
    case 4:
    case 8: item.crFgClr = GetQuoteTextColor(0, q ? q->change : 0, selected); break;
    case 9: case 42: if (q) priceColour(q->bidPrice[0]); break;
    case 10: case 43: if (q) priceColour(q->askPrice[0]); break;
    case 20: if (q) priceColour(q->high); break;
    case 21: if (q) priceColour(q->low); break;
    case 11: case 12: case 14: case 18: item.crFgClr = GetQuoteTextColor(0, 0, selected); break;
    case 16: item.crFgClr = GetQuoteTextColor(0, q ? q->openInterestChange : 0, selected); break;
    case 19:
      item.crFgClr = (!q || std::fabs(q->open) < kEps || base < kEps) ? GetQuoteTextColor(0, 0, selected)
                                                                      : GetQuoteTextColor(0, q->open - base, selected);
      break;
    case 23: item.crFgClr = GetQuoteTextColor(change, q ? q->changePercent : 0, selected); break;
    default: break;
  }
  // A latest price at its limit (stock markets aside): the limit-up or limit-down colours with a border,
  // instead of any flash.
  if (def.id == 3 && q && s->market != 121 && !IsNeipanVariety(s->market)) {
    const double tick = std::pow(10.0, -(s->decimals + 1));
    const auto atLimit = [&](double limit) { return std::fabs(limit) >= kEps && std::fabs(limit - q->last) < tick; };
    if (atLimit(q->limitUp) || atLimit(q->limitDown)) {
      const bool up = atLimit(q->limitUp);
      item.crBkClr = up ? g_ClrGridZTBk : g_ClrGridDTBk;
      item.crBorderClr = up ? g_ClrGridZTBorder : g_ClrGridDTBorder;
      item.crFgClr = up ? g_ClrGridZTText : g_ClrGridDTText;
      item.nSpeState |= SPE_BORDER;
      SetCellFontByField(cell, static_cast<unsigned>(def.id));
      return 1;
    }
  }
  if (latestFlash && (change > kEps || change < -kEps)) {
    item.crBkClr = change > 0 ? g_ClrQuoteHighlightBkRed : g_ClrQuoteHighlightBkGreen;
    item.crBorderClr = change > 0 ? g_ClrQuoteHighlightBorderRed : g_ClrQuoteHighlightBorderGreen;
    item.nSpeState |= SPE_BORDER;
  }
  SetCellFontByField(cell, static_cast<unsigned>(def.id));
  return 1;
}

int ECQuoteList::OnSize(UINT, int width, int height) {
  if (m_pGrid) {
    RECT rc{};
    GetDrawRect(&rc);
    m_pGrid->MoveContainer(&rc);
    m_pGrid->ResetScrollBars(0, 1);
    m_pGrid->CalcVisibleRange();
  }
  (void)width, (void)height;
  return 1;
}

int ECQuoteList::OnPaint(CPaintDC*) { return 1; }

CUnknown* CreateQuoteListElement() { return new ECQuoteList; }
