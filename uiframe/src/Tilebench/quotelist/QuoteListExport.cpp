// The quote list's CSV export. The text is converted to code page 936 explicitly, so the process locale is
// never switched; the file appears whole or not at all.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "CsvText.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestQuoteList.h"
#include "MissingPiece.h"
#include "QuoteList.h"
#include "win/codepage.h"

bool ECQuoteList::WriteCsvFile(const std::wstring& path) {
  std::wstring text;
  for (const QuoteFieldDef& def : m_vecColumns) {
    std::wstring title;
    for (const char16_t* t = def.title; *t; ++t) title += static_cast<wchar_t>(*t);
    text += CsvField(title, true) + L",";
  }
  text += L"\r\n";
  std::vector<MarketCode>& contracts = Contracts();
  QuoteFieldDefMap* table = GetQuoteFieldDefMap();
  for (size_t k = 0; k < m_vecRowIndex.size(); ++k) {
    const int entry = m_vecRowIndex[k];
    if (entry < 0 || entry >= static_cast<int>(contracts.size())) continue;
    StockInfo* s = m_pQuoteCenter->GetStock(contracts[entry]);
    if (!s) continue;  // skipped rows still count in the row numbers
    for (const QuoteFieldDef& def : m_vecColumns) {
      if (def.id == 0) {
        text += std::to_wstring(k + 1) + L",";
        continue;
      }
      text += CsvField(std::wstring(table->FormatQuoteFieldValue(s, def.id)), def.kind == 0) + L",";
    }
    text += L"\r\n";
  }
  const std::string bytes = win::WideToMultiByte(text, 936);
  const std::filesystem::path target(path);
  std::filesystem::path temp = target;
  temp += L".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, target, error);
  if (error) {
    std::filesystem::remove(temp, error);
    return false;
  }
  return true;
}

void ECQuoteList::ExportListData() {
  // The save dialog and the message box come with the skinned-dialog kit.
  NoteMissingPiece(L"Tilebench", L"skinned file dialog (CTVXFileDialog)");
}
