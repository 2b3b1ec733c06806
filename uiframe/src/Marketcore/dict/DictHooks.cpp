#include "Marketcore/dict/DictHooks.h"

#include <cstdarg>
#include <mutex>
#include <set>
#include <string>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "win/crt.h"

DictHooks& GetDictHooks() {
  static DictHooks hooks;
  return hooks;
}

DictFolders& GetDictFolders() {
  static DictFolders folders;
  return folders;
}

std::wstring DictUserDir() {
  const DictFolders& f = GetDictFolders();
  return f.user.empty() ? ConfigCopyHelper::GetInstance()->GetModuleDir(false) : f.user;
}

std::wstring DictProgramDir() {
  const DictFolders& f = GetDictFolders();
  return f.program.empty() ? ConfigCopyHelper::GetInstance()->GetModuleDir(true) : f.program;
}

namespace dictlog {

void Trade(const std::wstring& text) { WriteServiceLog(L"TradeLog", text, 20000); }

void TradeF(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  wchar_t buffer[1024];
  const int n = vswprintf(buffer, sizeof buffer / sizeof buffer[0], format, args);
  va_end(args);
  if (n >= 0) Trade(buffer);
}

void MissingOnce(const char* what) {
  static std::mutex mutex;
  static std::set<std::string> said;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!said.insert(what).second) return;
  }
  Trade(L"StockDict-- not available: " + AsciiToWString(what));
}

}  // namespace dictlog
