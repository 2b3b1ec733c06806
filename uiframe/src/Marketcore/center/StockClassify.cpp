// Classification of stock codes by their digits and by the instrument's kind number: price decimals,
// security type and the default unit figures.
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRules.h"

namespace {

bool StartsWith(const std::wstring& s, const wchar_t* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

int GetStockType(int market, const std::wstring& code) {
  switch (market) {
    case 3: return 20;
    case 6: return 101;
    case 8: return 168;
    case 0:
      if (code.size() != 6) return -1;
      if (StartsWith(code, L"00") || StartsWith(code, L"30")) return 17;
      if (StartsWith(code, L"39")) return 5;
      for (const wchar_t* p : {L"17", L"18", L"16", L"1599", L"1500", L"1501"})
        if (StartsWith(code, p)) return 10;
      if (StartsWith(code, L"20")) return 7;
      if (code[0] == L'4' || code[0] == L'8') return 81;
      return 8;
    case 1:
      if (code.size() != 6) return -1;
      if (StartsWith(code, L"500") || StartsWith(code, L"510") || StartsWith(code, L"519")) return 9;
      if (code[0] == L'6') return 2;
      if (StartsWith(code, L"900")) return 3;
      if (code < L"000001") return 4;
      if (code <= L"000999") return 1;
      return 4;
    default:
      return -1;
  }
}

bool IsZQ_SZ(int market, const std::wstring& code) { return GetStockType(market, code) == 8; }
bool IsZQ_SH(int market, const std::wstring& code) { return GetStockType(market, code) == 4; }

bool IsZhiShu(int market, const std::wstring& code) {
  if (market == 2 || market == 90 || market == 124 || market == 251) return true;
  const int type = GetStockType(market, code);
  return type == 1 || type == 5;
}

int8_t GetDecimal(int market, const std::wstring& code) {
  if (IsQuanZheng(market, code.c_str())) return 3;
  switch (market) {
    case 0:
      if (code.size() != 6) return 2;
      if (IsZQ_SZ(0, code)) return 3;
      if (code[0] == L'1' && (code[1] == L'5' || code[1] == L'6' || code[1] == L'7' || code[1] == L'8')) return 3;
      if (StartsWith(code, L"126") || StartsWith(code, L"42")) return 3;
      return 2;
    case 1:
      if (code.size() != 6) return 2;
      if (code[0] == L'5' || code[0] == L'9') return 3;
      if (StartsWith(code, L"204") || StartsWith(code, L"7518")) return 3;
      return 2;
    case 3: case 6: return 3;
    case 10: case 12: return 4;
    case 11: return 1;
    default: return 2;
  }
}

void MarketInfoV2::GetStkDefaultFixData(const char*, int market, int kind, int32_t& baseUnit, int32_t& lotSize) {
  baseUnit = 10000;
  lotSize = 100;
  const int k = kind & 0xFF;
  switch (market) {
    case 0:
      if (k == 5) lotSize = 1;
      if (k == 8 || k == 171) lotSize = 10;
      break;
    case 1:
      if (k == 1) lotSize = 1;
      if (k == 4 || k == 171) lotSize = 10;
      break;
    case 7:
      if (k == 151 || k == 152 || k == 153 || k == 161) lotSize = 1;
      break;
    case 6: case 8: case 10: case 11: case 12: case 90:
      lotSize = 1;
      break;
    default:
      break;
  }
}
