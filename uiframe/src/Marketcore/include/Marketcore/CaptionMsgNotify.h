// Functions called, by name, whenever a caption bar of the frame moves, so that small floating windows of
// page elements can move along. Thread: UI thread only (no lock).
#pragma once

#include <functional>
#include <map>

#include "mfc/cstring.h"

class CaptionMsgNotify {
 public:
  using Function = std::function<void(unsigned int, long)>;

  static CaptionMsgNotify& GetInstance();

  // Replaces a function stored earlier under the same name.
  void InsertFunction(CString name, Function function);
  void RemoveFunction(CString name);
  // Calls every stored function in ascending order of names. A function may insert or remove names while
  // it runs: the walk goes on after the name it just called. Empty functions are passed over.
  void CallBackFunction(unsigned int first, long second);

 private:
  struct Ordinal {
    bool operator()(const CString& a, const CString& b) const { return a.Compare(b) < 0; }
  };
  std::map<CString, Function, Ordinal> m_mapFunctions;
};
