#include "Marketcore/derurir/DerurirFields.h"

#include <atomic>
#include <cstdlib>
#include <charconv>
#include <cmath>
#include <mutex>
#include <set>
#include <unordered_map>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "win/profile.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/derurir/DerurirNeighbours.h"

namespace DERURIR {

namespace {

std::atomic<size_t> g_dropped{0};

// -?digits[.digits][(e|E)[+-]digits], nothing else.
bool IsJsonNumberText(std::string_view t, bool integerOnly) {
  size_t i = 0;
  const size_t n = t.size();
  if (i < n && t[i] == '-') ++i;
  const size_t digits = i;
  while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
  if (i == digits) return false;
  if (integerOnly) return i == n;
  if (i < n && t[i] == '.') {
    const size_t f = ++i;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == f) return false;
  }
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t e = i;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == e) return false;
  }
  return i == n;
}

std::string_view Text(const rapidjson::Value& v) { return std::string_view(v.GetString(), v.GetStringLength()); }

bool IsNumberish(const rapidjson::Value& v) { return v.IsString() || v.IsNumber(); }

}  // namespace

bool ParseStrictInt(std::string_view text, int64_t& out) {
  if (!IsJsonNumberText(text, true)) return false;
  int64_t v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

bool ParseStrictDouble(std::string_view text, double& out) {
  if (!IsJsonNumberText(text, false)) return false;
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ValueToInt(const rapidjson::Value& v, int64_t& out) {
  if (v.IsString()) return ParseStrictInt(Text(v), out);
  if (v.IsInt64()) {
    out = v.GetInt64();
    return true;
  }
  return false;
}

bool ValueToDouble(const rapidjson::Value& v, double& out) {
  if (v.IsString()) return ParseStrictDouble(Text(v), out);
  if (v.IsNumber()) {
    out = v.GetDouble();
    return std::isfinite(out);
  }
  return false;
}

double MoneyAdd(double a, double b) {
  // Beyond 9e11 the integer form would lose the ten-thousandths anyway.
  if (std::fabs(a) > 9e11 || std::fabs(b) > 9e11) return a + b;
  const long long sum = std::llround(a * 10000.0) + std::llround(b * 10000.0);
  return static_cast<double>(sum) / 10000.0;
}

namespace {
// The gateway repeats the same few non-ASCII texts (instrument names, status texts): their conversions
// are kept, per thread, up to a bound.
std::string_view CachedGbk(std::string_view utf8) {
  thread_local std::unordered_map<std::string, std::string> cache;
  auto it = cache.find(std::string(utf8));
  if (it != cache.end()) return it->second;
  if (cache.size() >= 1024) cache.clear();
  return cache.emplace(std::string(utf8), Utf8ToGbk(std::string(utf8).c_str())).first->second;
}
}  // namespace

void CopyGbkText(char* dest, size_t width, std::string_view utf8) {
  if (width == 0) return;
  std::memset(dest, 0, width);
  bool ascii = true;
  for (char c : utf8) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == 0) {
      ascii = false;
      break;
    }
  }
  std::string_view src = utf8;
  if (!ascii) src = CachedGbk(utf8);
  // Cut on a character boundary so a cut text is never half a character.
  size_t keep = 0;
  while (keep < src.size()) {
    const size_t step = static_cast<unsigned char>(src[keep]) >= 0x81 ? 2 : 1;
    if (keep + step > width - 1 || keep + step > src.size()) break;
    keep += step;
  }
  std::memcpy(dest, src.data(), keep);
}

void JsonGetCharArrayN(char* dest, size_t n, const rapidjson::Value& obj, const char* name) {
  std::memset(dest, 0, n);
  if (!obj.IsObject()) return;
  auto it = obj.FindMember(name);
  if (it == obj.MemberEnd() || !it->value.IsString()) return;
  std::string text = Utf8ToGbk(std::string(Text(it->value)).c_str());
  std::strncpy(dest, text.c_str(), n);
}

void NoteDroppedRecord(const char* what, const char* reason, const char* key) {
  ++g_dropped;
  TradeLogF(L"Derurir: dropped a %s record (%s %s)", GbkToWString(what).c_str(), GbkToWString(reason).c_str(),
            GbkToWString(key ? key : "").c_str());
}

size_t DroppedRecordCount() { return g_dropped.load(); }

FieldTable::FieldTable(const char* what, std::vector<FieldDef> defs) : what_(what), defs_(std::move(defs)) {
  if (defs_.size() > 512) std::abort();  // the reader's bit set holds 512 rows
  for (size_t i = 0; i < defs_.size(); ++i) {
    index_.emplace(defs_[i].key, i);
    if (defs_[i].required) ++requiredCount_;
  }
}

bool FieldTable::Read(const rapidjson::Value& obj, void* record) const {
  if (!obj.IsObject()) {
    NoteDroppedRecord(what_, "not an object", "");
    return false;
  }
  size_t requiredSeen = 0;
  // Tables have at most a few hundred rows: a bit per row on the stack.
  uint64_t seen[8] = {};
  auto wasSeen = [&](size_t i) { return (seen[i / 64] >> (i % 64)) & 1u; };
  for (auto m = obj.MemberBegin(); m != obj.MemberEnd(); ++m) {
    auto it = index_.find(Text(m->name));
    if (it == index_.end()) continue;
    const FieldDef& d = defs_[it->second];
    const rapidjson::Value& v = m->value;
    if (v.IsNull()) continue;  // as if missing
    void* at = d.addr(record);
    bool ok = true;
    switch (d.kind) {
      case FieldKind::Text:
        ok = v.IsString();
        if (ok) CopyGbkText(static_cast<char*>(at), d.width, Text(v));
        break;
      case FieldKind::WText:
        ok = v.IsString();
        if (ok) *static_cast<std::wstring*>(at) = Utf8ToWString(std::string(Text(v)).c_str());
        break;
      case FieldKind::Code: {
        int64_t x = 0;
        ok = IsNumberish(v) && ValueToInt(v, x) && x >= 0 && x <= 255;
        if (ok) *static_cast<char*>(at) = static_cast<char>(x);
        break;
      }
      case FieldKind::CodeStr:
        ok = v.IsString() && v.GetStringLength() <= 1;
        if (ok) *static_cast<char*>(at) = v.GetStringLength() == 1 ? v.GetString()[0] : 0;
        break;
      case FieldKind::Int: {
        int64_t x = 0;
        ok = ValueToInt(v, x) && x >= INT32_MIN && x <= INT32_MAX;
        if (ok) *static_cast<int*>(at) = static_cast<int>(x);
        break;
      }
      case FieldKind::Double: {
        double x = 0;
        ok = ValueToDouble(v, x);
        if (ok) *static_cast<double*>(at) = x;
        break;
      }
    }
    if (!ok) {
      NoteDroppedRecord(what_, "wrong type or bad number in", d.key);
      return false;
    }
    if (d.required && !wasSeen(it->second)) {
      seen[it->second / 64] |= uint64_t{1} << (it->second % 64);
      ++requiredSeen;
    }
  }
  if (requiredSeen != requiredCount_) {
    for (size_t i = 0; i < defs_.size(); ++i)
      if (defs_[i].required && !wasSeen(i)) NoteDroppedRecord(what_, "missing", defs_[i].key);
    return false;
  }
  return true;
}

// ---- identity ----

std::string GetBrokerID(const std::wstring& account) {
  DerurirUser user;
  if (!FindUser(account.c_str(), user)) return "7070";
  return user.brokerId;
}

std::string GetDeviceID() {
  static std::string cache;
  if (cache.empty()) {
    auto& h = GetDerurirHooks();
    if (h.pcInfo)
      cache = h.pcInfo();
    else
      NoteMissingDerurirNeighbour("TradeModule::GetPCInfo");
  }
  return cache;
}

std::string GetVersion() {
  auto& h = GetDerurirHooks();
  if (!h.tradeVersion) {
    NoteMissingDerurirNeighbour("CTradeCoperation::GetTradeVersion");
    return std::string();
  }
  return WideToGbk(h.tradeVersion(true).c_str());
}

std::wstring GetInnerVersionString() {
  static std::wstring cache;
  if (!cache.empty()) return cache;
  const std::wstring path = GetExeDirectory() + L"/config/freshlinecfg.ini";
  wchar_t buf[2048] = {};
  GetPrivateProfileStringW(L"FRESHLINE_CFG", L"FRESHLINE_ID", L"", buf, 2048, path.c_str());
  cache = buf;
  return cache;
}

int LeadingInt(const std::wstring& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) neg = text[i++] == L'-';
  long long v = 0;
  while (i < text.size() && text[i] >= L'0' && text[i] <= L'9' && v < 100000000000LL) v = v * 10 + (text[i++] - L'0');
  if (v > INT32_MAX) v = INT32_MAX;
  return static_cast<int>(neg ? -v : v);
}

int GetInnerVersion() { return LeadingInt(GetInnerVersionString()); }

std::wstring GetTradePath(const bool& executableFolder) {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(executableFolder) + L"/trade/";
}

std::wstring GetTradeConfPath(const bool& executableFolder) {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(executableFolder) + L"/trade/config/";
}

// ---- neighbours ----

DerurirHooks& GetDerurirHooks() {
  static DerurirHooks hooks;
  return hooks;
}

void NoteMissingDerurirNeighbour(const char* what) {
  static std::mutex m;
  static std::set<std::string> noted;
  {
    std::lock_guard lock(m);
    if (!noted.insert(what).second) return;
  }
  TradeLogF(L"Derurir: %s is not there yet", GbkToWString(what).c_str());
}

bool FindUser(const wchar_t* account, DerurirUser& out) {
  auto& h = GetDerurirHooks();
  if (!h.findUser) {
    NoteMissingDerurirNeighbour("TradeModule::User");
    return false;
  }
  return h.findUser(account, out);
}

bool CurrentUser(DerurirUser& out) { return FindUser(nullptr, out); }

bool ConvertDceOptionCode() {
  auto& h = GetDerurirHooks();
  return h.convertDceOptionCode ? h.convertDceOptionCode() : true;
}

}  // namespace DERURIR
