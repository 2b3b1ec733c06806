// Skin XML to a control tree. <Window> sets the manager's window attributes,
// <Font>, <Image> and <Default> fill its tables, <Include source="..."/>
// splices another file in, and every other element is a control: standard
// class names first, then the callback, for the window's own classes.
// Failures (missing file, bad XML, unknown class, bad include) are logged
// with the file name and never crash; the rest of the skin is still built.
#pragma once

#include <memory>
#include <vector>

#include "dui/UIBase.h"

class CMarkup;

namespace DuiLib {

class CControlUI;
class CPaintManagerUI;

class IDialogBuilderCallback {
 public:
  virtual ~IDialogBuilderCallback() = default;
  // A control for an unknown class name, or null (the element is then skipped).
  virtual CControlUI* CreateControl(LPCTSTR className) = 0;
};

class CDialogBuilder {
 public:
  CDialogBuilder();
  ~CDialogBuilder();

  // `xml` is a file name under the resource path (or an absolute path), or
  // XML text when it starts with '<'. `type` is kept for callers and ignored.
  CControlUI* Create(LPCTSTR xml, LPCTSTR type = nullptr, IDialogBuilderCallback* callback = nullptr,
                     CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
  // Builds again from the document loaded by the last Create.
  CControlUI* Create(IDialogBuilderCallback* callback = nullptr, CPaintManagerUI* manager = nullptr,
                     CControlUI* parent = nullptr);

  CMarkup* GetMarkup();
  // The failures of the last Create, one line each (also written to the log).
  const std::vector<CDuiString>& GetErrors() const;
  void GetLastErrorMessage(LPTSTR message, SIZE_T max) const;
  void GetLastErrorLocation(LPTSTR source, SIZE_T max) const;

  // Builds a standard control by class name ("Button", "VerticalLayout", ...); null when unknown.
  static CControlUI* CreateStandardControl(LPCTSTR className);

  struct Impl;

 private:
  std::unique_ptr<Impl> d;
};

}  // namespace DuiLib
