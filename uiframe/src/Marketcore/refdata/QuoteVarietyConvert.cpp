#include "Marketcore/refdata/QuoteVarietyConvert.h"

#include <cwctype>
#include <string>

#include "Marketcore/refdata/RefDataHooks.h"

namespace {

constexpr wchar_t kNavi[] = L"导航";
constexpr wchar_t kStyleSuffix[] = L"_导航";
constexpr wchar_t kEventSuffix[] = L".导航";

bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

}  // namespace

QuoteVarietyConvert& QuoteVarietyConvert::GetInstance() {
  static QuoteVarietyConvert instance;
  return instance;
}

bool QuoteVarietyConvert::IsExistCharacter(const CString& text, const CString& suffix) {
  const std::wstring_view t(text.GetString()), s(suffix.GetString());
  if (t.size() <= s.size()) return false;
  return EqualNoCase(t.substr(t.size() - s.size()), s);
}

CString QuoteVarietyConvert::GetInvokeEvent(CString name) const {
  if (m_bShowVariety && !IsExistCharacter(name, CString(kNavi))) return CString((std::wstring(name.GetString()) + kEventSuffix).c_str());
  return name;
}

CString QuoteVarietyConvert::GetInvokeStyle(CString name) const {
  if (m_bShowVariety && !IsExistCharacter(name, CString(kNavi))) return CString((std::wstring(name.GetString()) + kStyleSuffix).c_str());
  return name;
}

void QuoteVarietyConvert::SwitchVarietyNaviStyle(bool show) {
  const RefDataHooks& h = GetRefDataHooks();
  std::wstring name;
  if (h.currentStyleNodeName)
    name = h.currentStyleNodeName();
  else
    NoteMissingRefData("current page style (StyleManager::GetCurrentStyleNodeName)");
  m_bShowVariety = show;
  for (wchar_t& c : name)
    if (c == L'_') c = L'.';
  const bool variant = IsExistCharacter(CString(name.c_str()), CString(kNavi));
  std::wstring command;
  if (show && !variant) {
    command = GetInvokeEvent(CString(name.c_str())).GetString();
  } else if (!show && variant) {
    const size_t end = name.find_last_not_of(kEventSuffix);
    command = end == std::wstring::npos ? std::wstring() : name.substr(0, end + 1);
  } else {
    return;
  }
  if (h.invokeCommand)
    h.invokeCommand(command);
  else
    NoteMissingRefData("command invocation (TradeCom::InvokeCommand)");
}
