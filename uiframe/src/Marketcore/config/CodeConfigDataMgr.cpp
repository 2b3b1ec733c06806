#include "Marketcore/CodeConfigDataMgr.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <cwchar>

#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/JsonReaders.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "win/path.h"

namespace {

constexpr wchar_t kCacheFile[] = L"\\data\\codeconfig.json";
constexpr int kCzceOptionMarket = 141;

// A product member: a JSON string, UTF-8 to code page 936; anything else is empty.
std::string Text(const rapidjson::Value& obj, const char* name) {
  std::string out;
  JsonGetString(out, obj, name, true);
  return out;
}

int32_t ToInt(const std::string& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }
int32_t WideToInt(const std::string& gbk) {
  return static_cast<int32_t>(std::wcstol(GbkToWString(gbk.c_str()).c_str(), nullptr, 10));
}
double ToDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
double WideToDouble(const std::string& gbk) { return std::wcstod(GbkToWString(gbk.c_str()).c_str(), nullptr); }

CString Wide(const std::string& gbk) { return GbkToCString(gbk.c_str()); }

int CurrentYear() {
  const MarketcoreHooks& h = GetMarketcoreHooks();
  if (h.serverYear) return h.serverYear();
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_year + 1900;
}

}  // namespace

CodeConfigDataMgr* CodeConfigDataMgr::m_pInstance = nullptr;

CodeConfigDataMgr* CodeConfigDataMgr::GetInstance() {
  if (m_pInstance == nullptr) m_pInstance = new CodeConfigDataMgr();
  return m_pInstance;
}

void CodeConfigDataMgr::ReleaseInstance() {
  delete m_pInstance;
  m_pInstance = nullptr;
}

CodeConfigDataMgr::CodeConfigDataMgr() { LoadCodeConfig(); }

int32_t CodeConfigDataMgr::GenerateUniqueID() {
  static int32_t next = 0;
  return next++;
}

std::wstring CodeConfigDataMgr::CachePath() const {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + kCacheFile;
}

bool CodeConfigDataMgr::LoadCodeConfig() {
  const std::wstring path = CachePath();
  if (!PathFileExistsW(path.c_str())) return false;
  std::string bytes;
  if (!win::ReadWholeFile(win::ToNativePath(path), bytes) || bytes.empty()) return false;
  rapidjson::Document doc;
  doc.Parse(bytes.data(), bytes.size());
  if (doc.HasParseError() || !doc.IsObject()) return false;
  return analyseJson(doc);
}

void CodeConfigDataMgr::ParseData(const rapidjson::Value& value) {
  int status = -1;
  JsonGetInt(status, value, "status");
  if (status != 1) return;
  auto it = value.FindMember("data");
  if (it == value.MemberEnd() || !it->value.IsObject()) return;
  const rapidjson::Value& data = it->value;
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  data.Accept(writer);
  int expire = 0;
  JsonGetInt(expire, data, "expire");
  if (expire != 1) return;
  analyseJson(data);
  const std::wstring path = CachePath();
  CreateDirectoryForFile(path.c_str());
  // Replaced whole or not at all, so a crash never leaves half a table for the next start.
  win::WriteFileAtomic(win::ToNativePath(path), std::string_view(buffer.GetString(), buffer.GetSize()));
}

bool CodeConfigDataMgr::analyseJson(const rapidjson::Value& doc) {
  m_mapCodeName.clear();
  m_mapOptionCode.clear();
  m_mapFutureCode.clear();
  const std::string md5 = Text(doc, "md5");
  if (!md5.empty()) m_strCodeMd5 = md5;
  auto entity = doc.IsObject() ? doc.FindMember("entity") : doc.MemberEnd();
  if (!doc.IsObject() || entity == doc.MemberEnd() || !entity->value.IsObject()) return false;
  const rapidjson::Value& e = entity->value;

  std::vector<CCOptionCode> options;
  std::vector<CCFutureCode> futures;
  auto options_it = e.FindMember("qiQuanCods");
  if (options_it != e.MemberEnd() && options_it->value.IsArray()) {
    for (const rapidjson::Value& o : options_it->value.GetArray()) {
      CCOptionCode c;
      const std::string market = Text(o, "market");
      c.tradeTime = Text(o, "tradeTime");
      c.isHaveNight = Text(o, "isHaveNight");
      const std::string type = Text(o, "type");
      c.name = Text(o, "name");
      c.code = Text(o, "code");
      c.codeC = Text(o, "codeC");
      c.codeP = Text(o, "codeP");
      c.exchangeId = Text(o, "exchangeId");
      c.fullName = Text(o, "fullName");
      c.quoteUnit = Text(o, "quoteUnit");
      c.measurementUnit = Text(o, "measurementUnit");
      c.volumeMultiplier = Text(o, "volumeMultiplier");
      c.minPriceChange = Text(o, "minPriceChange");
      const std::string precision = Text(o, "precision");
      c.listingDate = Text(o, "listingDate");
      c.market = ToInt(market);
      c.type = ToInt(type);
      c.precision = ToInt(precision);
      c.priceTick = WideToDouble(c.minPriceChange);
      c.volumeMultiple = WideToInt(c.volumeMultiplier);
      options.push_back(c);
      const CString name = Wide(c.name);
      for (const std::string* key : {&c.codeC, &c.codeP}) {
        m_mapCodeName[Wide(*key)] = name;
        m_mapOptionCode[Wide(*key)] = c;
      }
    }
  }
  auto futures_it = e.FindMember("qiHuoCods");
  if (futures_it != e.MemberEnd() && futures_it->value.IsArray()) {
    for (const rapidjson::Value& o : futures_it->value.GetArray()) {
      CCFutureCode c;
      c.code = Text(o, "code");
      c.codeCtp = Text(o, "codeCtp");
      c.name = Text(o, "name");
      c.fullName = Text(o, "fullName");
      c.exchangeId = Text(o, "exchangeId");
      c.market = ToInt(Text(o, "market"));
      c.type = ToInt(Text(o, "type"));
      c.isHaveNight = Text(o, "isHaveNight");
      c.volumeMultiplier = Text(o, "volumeMultiplier");
      c.measurementUnit = Text(o, "measurementUnit");
      c.quoteUnit = Text(o, "quoteUnit");
      c.minPriceChange = Text(o, "minPriceChange");
      c.precision = ToInt(Text(o, "precision"));
      c.listingDate = Text(o, "listingDate");
      c.priceTick = ToDouble(c.minPriceChange);
      c.volumeMultiple = WideToInt(c.volumeMultiplier);
      futures.push_back(c);
      m_mapCodeName[Wide(c.code)] = Wide(c.name);
      m_mapFutureCode[Wide(c.code)] = c;
    }
  }
  m_vecFutureCodes.swap(futures);
  m_vecOptionCodes.swap(options);
  return true;
}

const CCFutureCode* CodeConfigDataMgr::FindFuture(int market, int type) const {
  for (const CCFutureCode& c : m_vecFutureCodes) {
    if (c.market == market && c.type == type) return &c;
  }
  return nullptr;
}

const CCOptionCode* CodeConfigDataMgr::FindOption(int market, int type) const {
  for (const CCOptionCode& c : m_vecOptionCodes) {
    if (c.market == market && c.type == type) return &c;
  }
  return nullptr;
}

int CodeConfigDataMgr::GetDecimal(int market, int type) const {
  if (const CCFutureCode* f = FindFuture(market, type)) return f->precision;
  if (const CCOptionCode* o = FindOption(market, type)) return o->precision;
  return 2;
}

double CodeConfigDataMgr::GetPriceTick(int market, int type) const {
  if (const CCFutureCode* f = FindFuture(market, type)) return f->priceTick;
  if (const CCOptionCode* o = FindOption(market, type)) return o->priceTick;
  return 1.0;
}

CString CodeConfigDataMgr::GetPriceTickString(int market, int type) const {
  if (const CCFutureCode* f = FindFuture(market, type)) return Wide(f->minPriceChange);
  if (const CCOptionCode* o = FindOption(market, type)) return Wide(o->minPriceChange);
  return L"1";
}

int CodeConfigDataMgr::GetVolumeMultiple(int market, int type) const {
  if (const CCFutureCode* f = FindFuture(market, type)) return f->volumeMultiple;
  if (const CCOptionCode* o = FindOption(market, type)) return o->volumeMultiple;
  return 1;
}

std::string CodeConfigDataMgr::GetProductCode(int market, int type) const {
  if (const CCFutureCode* f = FindFuture(market, type)) return f->code;
  if (const CCOptionCode* o = FindOption(market, type)) return o->code;
  return {};
}

std::string CodeConfigDataMgr::GetFutureListingDate(int market, int type) const {
  const CCFutureCode* f = FindFuture(market, type);
  return f != nullptr ? f->listingDate : std::string();
}

void CodeConfigDataMgr::GetFutureProductID(std::string& code, int market, int type) const {
  if (const CCFutureCode* f = FindFuture(market, type)) code = f->code;
}

std::string CodeConfigDataMgr::GetOptionListingDate(int market, int type) const {
  const CCOptionCode* o = FindOption(market, type);
  return o != nullptr ? o->listingDate : std::string();
}

CCOptionCode CodeConfigDataMgr::GetOptionMarketType(int market, int type) const {
  const CCOptionCode* o = FindOption(market, type);
  return o != nullptr ? *o : CCOptionCode();
}

void CodeConfigDataMgr::GetOptionProductID(std::string& code, std::string& codeC, std::string& codeP, int market,
                                           int type) const {
  if (const CCOptionCode* o = FindOption(market, type)) {
    code = o->code;
    codeC = o->codeC;
    codeP = o->codeP;
  }
}

// The first futures product of the market with that code, else the first option product with it as
// call or put code: its decimals and tick.
bool CodeConfigDataMgr::FindByCode(int market, const std::string& code, int32_t& precision, double& tick) const {
  for (const CCFutureCode& f : m_vecFutureCodes) {
    if (f.market == market && f.code == code) {
      precision = f.precision;
      tick = f.priceTick;
      return true;
    }
  }
  for (const CCOptionCode& o : m_vecOptionCodes) {
    if (o.market == market && (o.codeC == code || o.codeP == code)) {
      precision = o.precision;
      tick = o.priceTick;
      return true;
    }
  }
  return false;
}

bool CodeConfigDataMgr::GetDecimal(int market, const std::string& code, int& decimals) const {
  int32_t precision = 0;
  double tick = 0;
  if (!FindByCode(market, code, precision, tick)) return false;
  decimals = precision;
  return true;
}

bool CodeConfigDataMgr::GetPriceTick(int market, const std::string& code, double& tick) const {
  int32_t precision = 0;
  double found = 0;
  if (!FindByCode(market, code, precision, found)) return false;
  tick = found;
  return true;
}

const CCOptionCode* CodeConfigDataMgr::OptionByCode(const CString& code) const {
  const std::string key = WideToGbk(code.GetString());
  for (const CCOptionCode& o : m_vecOptionCodes) {
    if (o.code == key) return &o;
  }
  return nullptr;
}

CString CodeConfigDataMgr::GetFutureProductNameByID(const CString& id) const {
  const std::string key = WideToGbk(id.GetString());
  for (const CCFutureCode& f : m_vecFutureCodes) {
    if (f.code == key) return Wide(f.name);
  }
  return CString();
}

CString CodeConfigDataMgr::GetOptionProductNameByID(const CString& id) const {
  const CCOptionCode* o = OptionByCode(id);
  return o != nullptr ? Wide(o->name) : CString();
}

CString CodeConfigDataMgr::GetOptionCodeCByCode(const CString& code) const {
  const CCOptionCode* o = OptionByCode(code);
  return o != nullptr ? Wide(o->codeC) : CString();
}

CString CodeConfigDataMgr::GetOptionCodePByCode(const CString& code) const {
  const CCOptionCode* o = OptionByCode(code);
  return o != nullptr ? Wide(o->codeP) : CString();
}

CString CodeConfigDataMgr::GetQuoteUnit(const CString& code) const {
  auto f = m_mapFutureCode.find(code);
  if (f != m_mapFutureCode.end()) return Wide(f->second.quoteUnit);
  auto o = m_mapOptionCode.find(code);
  return o != m_mapOptionCode.end() ? Wide(o->second.quoteUnit) : CString();
}

CString CodeConfigDataMgr::GetMeasurementUnit(const CString& code) const {
  auto f = m_mapFutureCode.find(code);
  if (f != m_mapFutureCode.end()) return Wide(f->second.measurementUnit);
  auto o = m_mapOptionCode.find(code);
  return o != m_mapOptionCode.end() ? Wide(o->second.measurementUnit) : CString();
}

CString CodeConfigDataMgr::GetNameByCode(const CString& code, const CString& productId, const CString& exchangeId,
                                         bool compose) const {
  auto it = m_mapCodeName.find(productId);
  if (it == m_mapCodeName.end()) return CString();
  const CString& name = it->second;
  if (!compose) {
    CString out = code;
    if (!productId.IsEmpty()) out.Replace(productId.GetString(), name.GetString());
    return out;
  }
  std::wstring month;
  std::wstring strike;
  std::wstring word = L"购";
  bool pastSeparator = false;
  for (const wchar_t ch : code.str()) {
    const bool digit = ch >= L'0' && ch <= L'9';
    if (!pastSeparator) {
      if (digit) {
        month += ch;
      } else if (!month.empty()) {
        if (ch == L'P') word = L"沽";
        pastSeparator = true;
      }
    } else if (digit) {
      strike += ch;
    } else if (ch == L'P') {
      word = L"沽";
    }
  }
  if (month.size() == 3) {
    const int year = CurrentYear();
    const int yearDigit = month[0] - L'0';
    const int twoDigitYear = yearDigit == year % 10 ? year % 100 : (year + 1) % 100;
    CString four;
    four.Format(L"%02d%02d", twoDigitYear, std::wcstol(month.substr(1).c_str(), nullptr, 10));
    month = four.str();
  }
  const std::wstring yy = month.substr(0, std::min<size_t>(2, month.size()));
  const std::wstring mm = month.size() > 2 ? month.substr(2) : std::wstring();
  CString out;
  if (exchangeId == L"CFFEX") {
    out.Format(L"%s%s%s年%s月%s", name.GetString(), word.c_str(), yy.c_str(), mm.c_str(), strike.c_str());
  } else {
    out.Format(L"%s%s年%s月%s%s", name.GetString(), yy.c_str(), mm.c_str(), word.c_str(), strike.c_str());
  }
  return out;
}

CString CodeConfigDataMgr::GetOptionCodeByTypeO(const int& market, const int& type) const {
  CString answer;
  for (const CCOptionCode& o : m_vecOptionCodes) {
    if (o.market != market || o.type != type) continue;
    answer = market == kCzceOptionMarket ? Wide(o.code + "_O") : Wide(o.codeC);
  }
  return answer;
}

const std::map<std::string, CCOptionCode>& CodeConfigDataMgr::GetMarketOptionCodesByCode(const int& market) {
  m_mapMarketOptionCodes.clear();
  for (const CCOptionCode& o : m_vecOptionCodes) {
    if (o.market != market) continue;
    m_mapMarketOptionCodes[market == kCzceOptionMarket ? o.code : o.codeC] = o;
  }
  return m_mapMarketOptionCodes;
}

std::vector<int32_t> CodeConfigDataMgr::GetOptionTradeTime(const MarketCode& marketCode) {
  if (m_vecOptionCodes.empty()) CommonConfigInterface::GetInstance()->RequestCommonConfig();
  std::vector<int32_t> result;
  const MarketcoreHooks& h = GetMarketcoreHooks();
  int market = 0;
  int type = 0;
  if (!h.instrumentMarketType || !h.instrumentMarketType(marketCode, market, type)) return result;
  const CCOptionCode* o = FindOption(market, type);
  const std::string text = o != nullptr ? o->tradeTime : std::string();
  for (size_t start = 0; start < text.size(); start += 5) {
    result.push_back(ToInt(text.substr(start, 4)));
  }
  return result;
}
