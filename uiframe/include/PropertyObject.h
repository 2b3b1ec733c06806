// Named, typed properties of an element with hooks a derived class overrides to watch changes.
// UI thread only, like the elements that derive from it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ModuleProtocol.h"
#include "Unknown.h"

struct _KEY_VALUE_NODE {
  std::wstring key;
  std::wstring value;
};

class FRAME_EXPORT CPropertyObject : public CUnknown {
 public:
  // Type codes reported by GetType (the COM VARTYPE numbers).
  enum : unsigned short { kNull = 1, kFloat = 4, kDouble = 5, kText = 8, kBool = 11, kInt64 = 20, kInt = 22 };

  CPropertyObject() = default;
  CPropertyObject(const CPropertyObject& other);
  CPropertyObject& operator=(const CPropertyObject& other);
  ~CPropertyObject() override;

  virtual int OnBeforeSetValue(const wchar_t* key);
  virtual int OnCompleteSetValue(const wchar_t* key);
  virtual int OnBeforeSetValues(std::vector<_KEY_VALUE_NODE>& nodes);
  virtual int OnCompleteSetValues(std::vector<_KEY_VALUE_NODE>& nodes);

  int SetValue(const wchar_t* key, const wchar_t* value);
  int SetValue(const wchar_t* key, int value);
  int SetValue(const wchar_t* key, float value);
  int SetValue(const wchar_t* key, double value);
  int SetValue(const wchar_t* key, long long value);
  int SetValue(const wchar_t* key, bool value);
  // Items "key=value" separated by ";"; runs of delimiters count as one.
  int SetValues(const wchar_t* text);

  std::wstring GetString(const wchar_t* key) const;
  int GetInt(const wchar_t* key, int def) const;
  long long GetInt64(const wchar_t* key, long long def) const;
  float GetFloat(const wchar_t* key, float def) const;
  double GetDouble(const wchar_t* key, double def) const;
  BOOL GetBool(const wchar_t* key, BOOL def) const;
  unsigned short GetType(const wchar_t* key) const;
  int IsSet(const wchar_t* key) const;
  int RemoveProperty(const wchar_t* key);
  int Reset();
  int GetCount() const;
  std::wstring GetKey(int index) const;

 private:
  struct Value {
    unsigned short type = kNull;
    union {
      wchar_t* text;
      int i;
      float f;
      double d;
      long long i64;
      short b;
    };
    Value() : i64(0) {}
  };
  template <class Fill>
  int Store(const wchar_t* key, Fill fill);
  static void Free(Value& v);
  static Value Clone(const Value& v);
  const Value* Find(const wchar_t* key) const;

  // std::wstring compares by code unit, shorter prefix first.
  std::map<std::wstring, Value> m_values;
};
