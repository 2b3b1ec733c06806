#include "PropertyObject.h"

#include "WideText.h"

#include <cwchar>

namespace {

// Pieces of text between delimiter characters; empty pieces dropped.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t delimiter) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(delimiter, start);
    if (end == std::wstring::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

CPropertyObject::CPropertyObject(const CPropertyObject& other) : CUnknown(other) {
  for (const auto& [key, value] : other.m_values) m_values.emplace(key, Clone(value));
}

CPropertyObject& CPropertyObject::operator=(const CPropertyObject& other) {
  if (this == &other) return *this;
  CUnknown::operator=(other);
  Reset();
  for (const auto& [key, value] : other.m_values) m_values.emplace(key, Clone(value));
  return *this;
}

CPropertyObject::~CPropertyObject() { Reset(); }

int CPropertyObject::OnBeforeSetValue(const wchar_t*) { return 1; }
int CPropertyObject::OnCompleteSetValue(const wchar_t*) { return 1; }
int CPropertyObject::OnBeforeSetValues(std::vector<_KEY_VALUE_NODE>&) { return 1; }
int CPropertyObject::OnCompleteSetValues(std::vector<_KEY_VALUE_NODE>&) { return 1; }

void CPropertyObject::Free(Value& v) {
  if (v.type == kText) delete[] v.text;
  v.type = kNull;
  v.i64 = 0;
}

CPropertyObject::Value CPropertyObject::Clone(const Value& v) {
  Value copy = v;
  if (v.type == kText) copy.text = CopyWideText(v.text);
  return copy;
}

template <class Fill>
int CPropertyObject::Store(const wchar_t* key, Fill fill) {
  if (!key) return 0;
  OnBeforeSetValue(key);
  Value& v = m_values[key];
  Free(v);
  fill(v);
  OnCompleteSetValue(key);
  return 1;
}

int CPropertyObject::SetValue(const wchar_t* key, const wchar_t* value) {
  return Store(key, [&](Value& v) { v.type = kText, v.text = CopyWideText(value); });
}
int CPropertyObject::SetValue(const wchar_t* key, int value) {
  return Store(key, [&](Value& v) { v.type = kInt, v.i = value; });
}
int CPropertyObject::SetValue(const wchar_t* key, float value) {
  return Store(key, [&](Value& v) { v.type = kFloat, v.f = value; });
}
int CPropertyObject::SetValue(const wchar_t* key, double value) {
  return Store(key, [&](Value& v) { v.type = kDouble, v.d = value; });
}
int CPropertyObject::SetValue(const wchar_t* key, long long value) {
  return Store(key, [&](Value& v) { v.type = kInt64, v.i64 = value; });
}
int CPropertyObject::SetValue(const wchar_t* key, bool value) {
  return Store(key, [&](Value& v) { v.type = kBool, v.b = value ? 1 : 0; });
}

int CPropertyObject::SetValues(const wchar_t* text) {
  std::vector<_KEY_VALUE_NODE> nodes;
  for (const std::wstring& item : Split(text ? text : L"", L';')) {
    std::vector<std::wstring> parts = Split(item, L'=');
    if (parts.empty()) continue;
    nodes.push_back({parts[0], parts.size() > 1 ? parts[1] : std::wstring()});
  }
  OnBeforeSetValues(nodes);
  for (const _KEY_VALUE_NODE& node : nodes) SetValue(node.key.c_str(), node.value.c_str());
  OnCompleteSetValues(nodes);
  return 1;
}

const CPropertyObject::Value* CPropertyObject::Find(const wchar_t* key) const {
  if (!key) return nullptr;
  auto it = m_values.find(key);
  return it == m_values.end() ? nullptr : &it->second;
}

std::wstring CPropertyObject::GetString(const wchar_t* key) const {
  const Value* v = Find(key);
  return v && v->type == kText && v->text ? std::wstring(v->text) : std::wstring();
}
int CPropertyObject::GetInt(const wchar_t* key, int def) const {
  const Value* v = Find(key);
  return v && v->type == kInt ? v->i : def;
}
long long CPropertyObject::GetInt64(const wchar_t* key, long long def) const {
  const Value* v = Find(key);
  return v && v->type == kInt64 ? v->i64 : def;
}
float CPropertyObject::GetFloat(const wchar_t* key, float def) const {
  const Value* v = Find(key);
  return v && v->type == kFloat ? v->f : def;
}
double CPropertyObject::GetDouble(const wchar_t* key, double def) const {
  const Value* v = Find(key);
  return v && v->type == kDouble ? v->d : def;
}
BOOL CPropertyObject::GetBool(const wchar_t* key, BOOL def) const {
  const Value* v = Find(key);
  return v && v->type == kBool ? v->b : def;
}
unsigned short CPropertyObject::GetType(const wchar_t* key) const {
  const Value* v = Find(key);
  return v ? v->type : static_cast<unsigned short>(kNull);
}
int CPropertyObject::IsSet(const wchar_t* key) const { return Find(key) ? 1 : 0; }

int CPropertyObject::RemoveProperty(const wchar_t* key) {
  if (!key) return 1;
  auto it = m_values.find(key);
  if (it != m_values.end()) {
    Free(it->second);
    m_values.erase(it);
  }
  return 1;
}

int CPropertyObject::Reset() {
  for (auto& entry : m_values) Free(entry.second);
  m_values.clear();
  return 1;
}

int CPropertyObject::GetCount() const { return static_cast<int>(m_values.size()); }

std::wstring CPropertyObject::GetKey(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  auto it = m_values.begin();
  std::advance(it, index);
  return it->first;
}
