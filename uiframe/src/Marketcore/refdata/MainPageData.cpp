#include "Marketcore/refdata/MainPageData.h"

#include <cwchar>
#include <filesystem>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/QuoteReqInfo.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "win/path.h"
#include "win/profile.h"

namespace {

constexpr wchar_t kSection[] = L"hotContract";
constexpr wchar_t kHotKey[] = L"hotContract";
constexpr wchar_t kChosenKey[] = L"SelectingContract";

std::wstring UserFile() {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\trade\\config\\hotContract.ini";
}
std::wstring DefaultsFile() {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\trade\\config\\defaultHotContract.ini";
}

bool FileExists(const std::wstring& path) {
  std::error_code ec;
  return std::filesystem::exists(win::ToNativePath(path), ec);
}

std::vector<MarketCode> ReadKey(const std::wstring& file, const wchar_t* key) {
  wchar_t buffer[1000] = {};
  GetPrivateProfileStringW(kSection, key, L"", buffer, 1000, file.c_str());
  return MainPageData::ParseContractList(buffer);
}

DERURIR::QuoteVarietyData* Varieties() { return DERURIR::QuoteVarietyData::GetInstance(); }

}  // namespace

MainPageData* MainPageData::m_pInstance = nullptr;

MainPageData* MainPageData::GetInstance() {
  if (!m_pInstance) m_pInstance = new MainPageData();
  return m_pInstance;
}

void MainPageData::ReleaseInstance() {
  delete m_pInstance;
  m_pInstance = nullptr;
}

std::vector<MarketCode> MainPageData::ParseContractList(const std::wstring& value) {
  std::vector<MarketCode> out;
  std::vector<std::wstring> entries;
  SplitWString(entries, value.c_str(), L";");
  for (const std::wstring& entry : entries) {
    std::vector<std::wstring> pieces;
    SplitWString(pieces, entry.c_str(), L"#");
    MarketCode code;
    if (!pieces.empty()) code.code = WideToGbk(pieces[0].c_str());
    if (pieces.size() > 1) {
      wchar_t* end = nullptr;
      const long v = std::wcstol(pieces[1].c_str(), &end, 10);
      code.market = v >= 0 && v <= 0xFFFF ? static_cast<uint16_t>(v) : 0;
    }
    out.push_back(code);
  }
  return out;
}

std::vector<StockInfo*> MainPageData::Records(const std::vector<MarketCode>& codes) {
  std::vector<StockInfo*> out;
  QuoteCenter* center = QuoteCenter::GetInstance();
  for (const MarketCode& c : codes)
    if (StockInfo* s = center->GetStock(c)) out.push_back(s);
  return out;
}

std::vector<StockInfo*> MainPageData::GetHotContractStockList() const { return Records(m_vecHotContract); }

bool MainPageData::ReadStored(const wchar_t* key, std::vector<MarketCode>& stored, std::vector<MarketCode>& out) {
  if (stored.empty()) {
    const std::wstring user = UserFile();
    const bool userExists = FileExists(user);
    stored = ReadKey(user, key);
    // An existing user file with an empty value is the user's choice: the defaults are not consulted.
    if (stored.empty() && !userExists) {
      stored = ReadKey(DefaultsFile(), key);
      if (stored.empty()) return false;
    }
  }
  out = stored;
  return true;
}

bool MainPageData::ReadLocalHotContractList(std::vector<MarketCode>& out) {
  return ReadStored(kHotKey, m_vecLocalHotContract, out);
}

bool MainPageData::ReadLocalSelectingContractList(std::vector<MarketCode>& out) {
  return ReadStored(kChosenKey, m_vecLocalSelectingContract, out);
}

void MainPageData::SaveLocalHotContractList(const std::wstring& hotText, const std::wstring& chosenText) {
  const std::wstring user = UserFile();
  CreateFolderOfPath(user.c_str());
  WritePrivateProfileStringW(kSection, kHotKey, hotText.c_str(), user.c_str());
  WritePrivateProfileStringW(kSection, kChosenKey, chosenText.c_str(), user.c_str());
  m_vecLocalHotContract.clear();
  m_vecLocalSelectingContract.clear();
  std::vector<MarketCode> scratch;
  ReadLocalHotContractList(scratch);
  ReadLocalSelectingContractList(scratch);
}

void MainPageData::RecoverLocalHotContractList() {
  DeleteFileOrFolder(UserFile().c_str(), false);
  m_vecLocalHotContract.clear();
  m_vecLocalSelectingContract.clear();
  std::vector<MarketCode> scratch;
  ReadLocalHotContractList(scratch);
  ReadLocalSelectingContractList(scratch);
}

void MainPageData::SetSelectedCode(const MarketCode& code) {
  if (code.market == m_selectedCode.market && code.code == m_selectedCode.code) return;
  m_selectedCode = code;
  m_vecRelatedContract.clear();
  m_vecSimilarContract.clear();
  m_vecRelatedContract = Varieties()->GetRelatedVarietyMarketCodeType(code);
  m_vecSimilarContract = Varieties()->GetRelatedSimilarVarietyMarketCodeType(code);
}

std::vector<StockInfo*> MainPageData::GetSelectedCodeRelatedContractStockList() {
  return Records(m_vecRelatedContract);
}

std::vector<MarketCode>& MainPageData::GetSelectedCodeSimilarContractList() {
  const MarketCode& selected = GetInstance()->m_selectedCode;
  if (IsFutureVariety(selected.market)) {
    QuoteCenter* center = QuoteCenter::GetInstance();
    if (const StockInfo* s = center->GetStock(selected))
      return center->GetRelatedMarketCodeList(MarketType(s->market, s->kind));
  }
  return m_vecSimilarContract;
}

std::vector<StockInfo*> MainPageData::GetSelectedCodeSimilarContractStockList() {
  return Records(GetSelectedCodeSimilarContractList());
}

const std::vector<MarketCode>& MainPageData::GetHotChartIndustryIndexList() const {
  return Varieties()->GetHotChartIndustryIndexList();
}
const std::vector<MarketCode>& MainPageData::GetHotChartVarietyIndexList() const {
  return Varieties()->GetHotChartVarietyIndexList();
}
const std::vector<MarketCode>& MainPageData::GetPriceChangeRankIndustryIndexList() const {
  return Varieties()->GetPriceChangeRankIndustryIndexList();
}
const std::vector<MarketCode>& MainPageData::GetPriceChangeRankVarietyIndexList() const {
  return Varieties()->GetPriceChangeRankVarietyIndexList();
}
std::vector<StockInfo*> MainPageData::GetHotChartIndustryIndexStockList() const {
  return Records(GetHotChartIndustryIndexList());
}
std::vector<StockInfo*> MainPageData::GetHotChartVarietyIndexStockList() const {
  return Records(GetHotChartVarietyIndexList());
}
std::vector<StockInfo*> MainPageData::GetPriceChangeRankIndustryIndexStockList() const {
  return Records(GetPriceChangeRankIndustryIndexList());
}
std::vector<StockInfo*> MainPageData::GetPriceChangeRankVarietyIndexStockList() const {
  return Records(GetPriceChangeRankVarietyIndexList());
}

const std::vector<MarketCode>& MainPageData::GetDerurirIndustryIndexList() {
  if (m_vecDerurirIndustryIndex.empty())
    m_vecDerurirIndustryIndex = Varieties()->GetSortIndexMarketCodeListByIndexKey("efi_hy");
  return m_vecDerurirIndustryIndex;
}

const std::vector<StockInfo*>& MainPageData::GetDerurirIndustryIndexStockList() {
  if (m_vecDerurirIndustryIndexStock.empty()) m_vecDerurirIndustryIndexStock = Records(GetDerurirIndustryIndexList());
  return m_vecDerurirIndustryIndexStock;
}

std::vector<MarketCode>& MainPageData::GetDerurirIndustryIndexComponentList(int indexId) {
  static std::vector<MarketCode> components;
  QuoteListReqItem item;
  item.reqType = static_cast<QuoteListReqType>(9);
  item.market = 0;
  item.plate = indexId;
  const std::vector<MarketCode> all = QuoteCenter::GetInstance()->GetMarketCodeList(item);
  components = Varieties()->GetFilterOfIndustryIndexCodeList(all);
  if (components.empty()) components = all;
  return components;
}

std::vector<StockInfo*> MainPageData::GetDerurirIndustryIndexComponentStockList(int indexId) {
  return Records(GetDerurirIndustryIndexComponentList(indexId));
}
