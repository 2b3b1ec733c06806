#include "Marketcore/CaptionMsgNotify.h"

CaptionMsgNotify& CaptionMsgNotify::GetInstance() {
  static CaptionMsgNotify instance;
  return instance;
}

void CaptionMsgNotify::InsertFunction(CString name, Function function) { m_mapFunctions[name] = std::move(function); }

void CaptionMsgNotify::RemoveFunction(CString name) { m_mapFunctions.erase(name); }

void CaptionMsgNotify::CallBackFunction(unsigned int first, long second) {
  // Looked up afresh after each call, so a function that changes the map never leaves us on a dead node.
  for (auto it = m_mapFunctions.begin(); it != m_mapFunctions.end();) {
    const CString name = it->first;
    const Function function = it->second;
    if (function) function(first, second);
    it = m_mapFunctions.upper_bound(name);
  }
}
