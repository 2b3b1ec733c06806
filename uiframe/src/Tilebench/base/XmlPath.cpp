#include "XmlPath.h"

#include <vector>

CString GetXmlTextByPath(CMarkup doc, const CString& path) {
  std::vector<CString> steps;
  CString step;
  for (int i = 0; i < path.GetLength(); ++i) {
    const wchar_t c = path[i];
    if (c == L'/' || c == L'\\') {
      steps.push_back(step);
      step.Empty();
    } else {
      step += c;
    }
  }
  steps.push_back(step);
  doc.ResetPos();
  if (!doc.FindElem(steps[0].GetString())) return CString();
  for (size_t i = 1; i < steps.size(); ++i) {
    if (!doc.IntoElem() || !doc.FindElem(steps[i].GetString())) return CString();
  }
  return doc.GetData();
}

CString MakeCodeEventParams(const CString& code, int market, const CString& activeBy) {
  CMarkup doc;
  doc.AddElem(L"params");
  doc.IntoElem();
  doc.AddElem(L"code", code.GetString());
  doc.AddElem(L"market", market);
  doc.AddElem(L"activeby", activeBy.GetString());
  return doc.GetDoc();
}
