// Page-style names and their variety-navigation variants ("<style>_导航", command "<style>.导航"), and the
// switch between them.
//
// Thread affinity: UI thread only; no lock.
#pragma once

#include "mfc/cstring.h"

#define REFDATA_API __attribute__((visibility("default")))

class REFDATA_API QuoteVarietyConvert {
 public:
  static QuoteVarietyConvert& GetInstance();

  void SetShowVarietyFlag(bool show) { m_bShowVariety = show; }
  CString GetInvokeEvent(CString name) const;
  CString GetInvokeStyle(CString name) const;
  void SwitchVarietyNaviStyle(bool show);

 private:
  static bool IsExistCharacter(const CString& text, const CString& suffix);
  bool m_bShowVariety = false;
};
