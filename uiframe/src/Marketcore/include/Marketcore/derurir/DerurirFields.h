// Reading the gateway's JSON strictly and writing the client's identity.
//
// Numbers may arrive as JSON numbers or as JSON text. JSON numbers are read by the JSON parser (its own
// locale-free, correctly rounded conversion); texts by one strict, locale-free grammar:
// -?digits[.digits][e[+-]digits]. A value of the wrong type, a number outside its field's range or a text
// that is not a number marks the record unsound: the parser drops that record with one log note and keeps
// the rest. Missing keys leave their field zero; a record that lacks one of its identifying keys is
// dropped the same way. A number too large for any double makes the whole message unreadable.
//
// Thread affinity: none (pure functions; the identity caches are filled once, unlocked).
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#define DERURIR_API __attribute__((visibility("default")))

namespace DERURIR {

// The flags every gateway message is parsed with: iterative (deep nesting cannot exhaust the stack),
// UTF-8 validated, numbers rounded exactly.
constexpr unsigned kGatewayParseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;

// Strict, locale-free number texts.
DERURIR_API bool ParseStrictInt(std::string_view text, int64_t& out);
DERURIR_API bool ParseStrictDouble(std::string_view text, double& out);
// A JSON number, or a text holding one, as a number; false for any other type or a bad text.
DERURIR_API bool ValueToInt(const rapidjson::Value& v, int64_t& out);
DERURIR_API bool ValueToDouble(const rapidjson::Value& v, double& out);

// Sums of money as the gateway states it (at most four decimals), done in integer ten-thousandths so
// that summed rows compare equal to the gateway's own totals.
DERURIR_API double MoneyAdd(double a, double b);

// The fixed-width readers: the member's UTF-8 text in code page 936 copied with strncpy semantics and
// count N (a missing or non-string member fills N zero bytes).
DERURIR_API void JsonGetCharArrayN(char* dest, size_t n, const rapidjson::Value& obj, const char* name);
template <size_t N>
void JsonGetCharArray(char (&dest)[N], const rapidjson::Value& obj, const char* name) {
  JsonGetCharArrayN(dest, N, obj, name);
}
// UTF-8 text to code page 936, cut to at most `width - 1` bytes on a character boundary, zero-terminated.
DERURIR_API void CopyGbkText(char* dest, size_t width, std::string_view utf8);

// Field tables: one row per JSON key of a record.
enum class FieldKind : uint8_t {
  Text,     // char[N], UTF-8 to code page 936, cut to N-1
  Code,     // char from a number 0..255
  CodeStr,  // char from a one-character text
  Int,      // int32
  Double,
  WText,    // std::wstring from UTF-8
};

struct FieldDef {
  const char* key;
  FieldKind kind;
  uint16_t width;  // bytes of a Text field
  void* (*addr)(void* record);
  bool required = false;
};

class DERURIR_API FieldTable {
 public:
  FieldTable(const char* what, std::vector<FieldDef> defs);
  // Reads `obj` into `record` (which the caller has cleared). False, with one log note, when obj is not an
  // object, a field has the wrong type or a required key is missing; the record is then to be dropped.
  bool Read(const rapidjson::Value& obj, void* record) const;
  const char* What() const { return what_; }
  const std::vector<FieldDef>& Defs() const { return defs_; }

 private:
  const char* what_;
  std::vector<FieldDef> defs_;
  std::unordered_map<std::string_view, size_t> index_;
  size_t requiredCount_ = 0;
};

// Logs one dropped record (trade log), with the reason.
DERURIR_API void NoteDroppedRecord(const char* what, const char* reason, const char* key);
// Dropped records since start (tests).
DERURIR_API size_t DroppedRecordCount();

// Client identity.
DERURIR_API std::string GetBrokerID(const std::wstring& account);
DERURIR_API std::string GetToken();
DERURIR_API std::string GetTradeSessionID();
DERURIR_API std::string GetDeviceID();
DERURIR_API std::string GetVersion();
DERURIR_API std::wstring GetInnerVersionString();
DERURIR_API int GetInnerVersion();
DERURIR_API std::wstring GetTradePath(const bool& executableFolder);
DERURIR_API std::wstring GetTradeConfPath(const bool& executableFolder);
// `_wtoi` rules: leading digits count, 0 when the text does not begin with a number.
DERURIR_API int LeadingInt(const std::wstring& text);

}  // namespace DERURIR

// Field-table rows; `Rec` names the record type in scope.
#define DF_FIELD(Kind, Field, Key, Req)                                                              \
  DERURIR::FieldDef {                                                                               \
    Key, DERURIR::FieldKind::Kind, static_cast<uint16_t>(sizeof(static_cast<Rec*>(nullptr)->Field)), \
        [](void* r) -> void* { return &static_cast<Rec*>(r)->Field; }, Req                          \
  }
#define DF_TEXT(F) DF_FIELD(Text, F, #F, false)
#define DF_CODE(F) DF_FIELD(Code, F, #F, false)
#define DF_CODES(F) DF_FIELD(CodeStr, F, #F, false)
#define DF_INT(F) DF_FIELD(Int, F, #F, false)
#define DF_DBL(F) DF_FIELD(Double, F, #F, false)
#define DF_WTEXT(F) DF_FIELD(WText, F, #F, false)
#define DF_REQ_TEXT(F) DF_FIELD(Text, F, #F, true)
#define DF_REQ_CODE(F) DF_FIELD(Code, F, #F, true)
#define DF_REQ_WTEXT(F) DF_FIELD(WText, F, #F, true)
