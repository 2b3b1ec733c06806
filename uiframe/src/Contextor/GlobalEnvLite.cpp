#include "GlobalEnvLite.h"

#include "win/codepage.h"
#include "win/message.h"
#include "win/module.h"

void SetProcessEnvironment(CGlobalEnv* env);

CGlobalEnvLite::CGlobalEnvLite() { SetProcessEnvironment(this); }

CGlobalEnvLite::~CGlobalEnvLite() {
  ReleaseTable(m_table1);
  ReleaseTable(m_table2);
}

int CGlobalEnvLite::Deposit(Table& table, IUnknown* object) {
  if (!object) return 0;  // a null object would make a ticket that gives nothing back
  CLockerGuard guard(table.lock);
  object->AddRef();
  for (size_t i = 0; i < table.entries.size(); ++i) {
    if (!table.entries[i]) {
      table.entries[i] = object;
      return static_cast<int>(i + 1);
    }
  }
  table.entries.push_back(object);
  return static_cast<int>(table.entries.size());
}

CComPtr<IUnknown> CGlobalEnvLite::Take(Table& table, int ticket) {
  CComPtr<IUnknown> result;
  CLockerGuard guard(table.lock);
  if (ticket <= 0 || static_cast<size_t>(ticket) > table.entries.size()) return result;
  result.Attach(std::exchange(table.entries[ticket - 1], nullptr));
  return result;
}

void CGlobalEnvLite::ReleaseTable(Table& table) {
  std::vector<IUnknown*> taken;
  {
    CLockerGuard guard(table.lock);
    for (IUnknown*& entry : table.entries) taken.push_back(std::exchange(entry, nullptr));
  }
  // Released outside the lock: a dying object may deposit or take.
  for (IUnknown* object : taken)
    if (object) object->Release();
}

int CGlobalEnvLite::DepositObject(IUnknown* object) { return Deposit(m_table1, object); }
CComPtr<IUnknown> CGlobalEnvLite::TakeObject(int ticket) { return Take(m_table1, ticket); }
int CGlobalEnvLite::DepositObjectEx(IUnknown* object) { return Deposit(m_table2, object); }
CComPtr<IUnknown> CGlobalEnvLite::TakeObjectEx(int ticket) { return Take(m_table2, ticket); }

namespace {

std::wstring ContextKey(const wchar_t* group, const wchar_t* name) {
  std::wstring key = std::wstring(group) + L"." + name;
  for (wchar_t& c : key)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return key;
}

// Bytes below 0x80 stand for themselves; a byte with the high bit starts a two-byte ANSI character.
std::wstring SourceFileText(const char* file) {
  std::wstring out;
  if (!file) return out;
  for (const char* p = file; *p; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    if (b < 0x80 || !p[1]) {
      out += static_cast<wchar_t>(b);
      continue;
    }
    wchar_t wc = 0;
    if (MultiByteToWideChar(GetACP(), MB_PRECOMPOSED, p, 2, &wc, 1) == 1) out += wc;
    ++p;
  }
  return out;
}

std::wstring ExecutablePath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

}  // namespace

CComPtr<IUnknown> CGlobalEnvLite::AccessContext(const wchar_t* group, const wchar_t* name, const char* sourceFile,
                                                int line, IUnknown* value) {
  CComPtr<IUnknown> result;
  if (!group || !name) return result;
  const std::wstring key = ContextKey(group, name);
  CComPtr<IUnknown> replaced;  // released after the lock is given back
  CLockerGuard guard(m_contextLock);
  auto it = m_contexts.find(key);
  if (it != m_contexts.end()) result = it->second.m_spObject;
  if (!value) return result;
  _GLOBAL_CONTEXT_INFO& info = m_contexts[key];
  info.m_strModule = ExecutablePath();
  info.m_strFile = SourceFileText(sourceFile);
  info.m_nLine = line;
  replaced.Attach(info.m_spObject.Detach());
  info.m_spObject = value;
  return result;
}

BOOL CGlobalEnvLite::PostMainMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessage(m_hMainFrameWnd, message, wParam, lParam);
}

CComPtr<CPackager<GlobalContextMap>> CGlobalEnvLite::LockContextMap() {
  m_contextLock.Lock();
  CComPtr<CPackager<GlobalContextMap>> copy(new CPackager<GlobalContextMap>);
  copy->m_data = m_contexts;
  return copy;
}

BOOL CGlobalEnvLite::UnlockContextMap() { return m_contextLock.Unlock(); }

void CGlobalEnvLite::ClearContextMap() {
  GlobalContextMap old;
  {
    CLockerGuard guard(m_contextLock);
    old.swap(m_contexts);
  }
}

// ---- module protocol

static constexpr wchar_t kEnvironmentClassId[] = L"{CF5BBBBB-0E5D-4794-9274-3C36986F9A79}";

DECLARE_MODULE_PROTOCOL()

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId)) return E_FAIL;
  if (IsClassId(classId, kEnvironmentClassId)) return ServeClassObject<CGlobalEnvLite>(out);
  return E_FAIL;
}

extern "C" int Init() { return 0; }
extern "C" int Release() { return 0; }
