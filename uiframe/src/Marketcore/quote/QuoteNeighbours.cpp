#include "Marketcore/QuoteNeighbours.h"

#include <mutex>
#include <set>
#include <string>

#include "Marketcore/TradeLog.h"
#include "win/codepage.h"

namespace {

std::mutex g_notedMutex;
std::set<std::string>& Noted() {
  static std::set<std::string> noted;
  return noted;
}

}  // namespace

QuoteNeighbourHooks& GetQuoteNeighbourHooks() {
  static QuoteNeighbourHooks hooks;
  return hooks;
}

void NoteMissingNeighbour(const char* what) {
  {
    std::lock_guard lock(g_notedMutex);
    if (!Noted().insert(what).second) return;
  }
  const std::wstring line = L"[HqModule] " + win::MultiByteToWide(what, CP_UTF8) + L" is not available";
  CTradeLog::GetInstance()->TradeLog(line.c_str());
}

void NoteDroppedAnswer(int serverType, int packetType) {
  {
    std::lock_guard lock(g_notedMutex);
    if (!Noted().insert("drop " + std::to_string(serverType) + "/" + std::to_string(packetType)).second) return;
  }
  TradeLogF(L"[HqModule] answer %d of link %d dropped: its sizes do not fit its body", packetType, serverType);
}

void ResetMissingNeighbourNotes() {
  std::lock_guard lock(g_notedMutex);
  Noted().clear();
}
