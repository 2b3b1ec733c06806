#include "Marketcore/JsonReaders.h"

#include <cmath>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Marketcore/TextConv.h"

namespace {

const rapidjson::Value* Member(const rapidjson::Value& obj, const std::string& name) {
  if (!obj.IsObject()) return nullptr;
  const rapidjson::Value key(rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size())));
  const auto it = obj.FindMember(key);
  return it == obj.MemberEnd() ? nullptr : &it->value;
}

rapidjson::Value* Member(rapidjson::Value& obj, const std::string& name) {
  return const_cast<rapidjson::Value*>(Member(static_cast<const rapidjson::Value&>(obj), name));
}

// The integer a number holds, whatever width RapidJSON stored it in; a number with a fraction is
// truncated, and one beyond 64 bits is refused.
bool IntegerOf(const rapidjson::Value& v, int64_t& out) {
  if (v.IsInt64()) {
    out = v.GetInt64();
    return true;
  }
  if (v.IsUint64()) {
    out = static_cast<int64_t>(v.GetUint64());
    return true;
  }
  if (v.IsDouble()) {
    const double d = std::trunc(v.GetDouble());
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
    out = static_cast<int64_t>(d);
    return true;
  }
  return false;
}

// The integer's low bits, as wide as the output.
template <class T>
bool ReadInteger(T& out, const rapidjson::Value& obj, const std::string& name) {
  const rapidjson::Value* v = Member(obj, name);
  int64_t n = 0;
  if (v == nullptr || !v->IsNumber() || !IntegerOf(*v, n)) return false;
  out = static_cast<T>(n);
  return true;
}

const rapidjson::Value* StringMember(const rapidjson::Value& obj, const std::string& name) {
  const rapidjson::Value* v = Member(obj, name);
  return v != nullptr && v->IsString() ? v : nullptr;
}

bool Move(rapidjson::Value& out, rapidjson::Value& obj, const std::string& name, bool array) {
  rapidjson::Value* v = Member(obj, name);
  if (v == nullptr || (array ? !v->IsArray() : !v->IsObject())) return false;
  out = *v;  // RapidJSON's assignment moves and leaves the member null
  return true;
}

}  // namespace

bool JsonGetBool(bool& out, const rapidjson::Value& obj, const std::string& name) {
  const rapidjson::Value* v = Member(obj, name);
  if (v == nullptr || !v->IsBool()) return false;
  out = v->IsTrue();
  return true;
}

bool JsonGetInt(int& out, const rapidjson::Value& obj, const std::string& name) { return ReadInteger(out, obj, name); }

bool JsonGetInt64(int64_t& out, const rapidjson::Value& obj, const std::string& name) {
  return ReadInteger(out, obj, name);
}

bool JsonGetByte(char& out, const rapidjson::Value& obj, const std::string& name) { return ReadInteger(out, obj, name); }

bool JsonGetFloat(float& out, const rapidjson::Value& obj, const std::string& name) {
  const rapidjson::Value* v = Member(obj, name);
  if (v == nullptr || !v->IsNumber()) return false;
  out = static_cast<float>(v->GetDouble());
  return true;
}

bool JsonGetDouble(double& out, const rapidjson::Value& obj, const std::string& name) {
  const rapidjson::Value* v = Member(obj, name);
  if (v == nullptr || !v->IsNumber()) return false;
  out = v->GetDouble();
  return true;
}

bool JsonGetChar(char& out, const rapidjson::Value& obj, const std::string& name) {
  const rapidjson::Value* v = StringMember(obj, name);
  if (v == nullptr) return false;
  out = v->GetString()[0];
  return true;
}

bool JsonGetString(std::string& out, const rapidjson::Value& obj, const std::string& name, bool toGbk) {
  const rapidjson::Value* v = StringMember(obj, name);
  if (v == nullptr) return false;
  out = toGbk ? Utf8ToGbk(v->GetString()) : std::string(v->GetString());
  return true;
}

bool JsonGetCString(CString& out, const rapidjson::Value& obj, const std::string& name) {
  const rapidjson::Value* v = StringMember(obj, name);
  if (v == nullptr) return false;
  out = Utf8ToCString(v->GetString());
  return true;
}

bool JsonGetWString(std::wstring& out, const rapidjson::Value& obj, const std::string& name) {
  const rapidjson::Value* v = StringMember(obj, name);
  if (v == nullptr) return false;
  out = Utf8ToWString(v->GetString());
  return true;
}

bool JsonGetArray(rapidjson::Value& out, rapidjson::Value& obj, const std::string& name) {
  return Move(out, obj, name, true);
}

bool JsonGetObject(rapidjson::Value& out, rapidjson::Value& obj, const std::string& name) {
  return Move(out, obj, name, false);
}

std::string JsonToString(const rapidjson::Value& value) {
  rapidjson::StringBuffer buffer(nullptr, 256);
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}
