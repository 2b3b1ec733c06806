// The reference-counted object base every service, element and packaged value of the terminal derives
// from, and two small helpers built on it. Header-only so that libraries outside the frame (the
// transports) compile it in unchanged; objects still cross libraries only as IUnknown pointers and are
// cast back with dynamic_cast.
#pragma once

#include <cstring>
#include <cwchar>
#include <new>

#include "win/handle.h"
#include "win/sync.h"
#include "win/types.h"
#include "win/wintime.h"

template <class Base>
class CUnknownTmp : public Base {
 public:
  CUnknownTmp() = default;
  // A copy is a new object: it starts unreferenced like any other.
  CUnknownTmp(const CUnknownTmp&) : Base() {}
  CUnknownTmp& operator=(const CUnknownTmp&) { return *this; }

  // Only IID_IUnknown is answered; everything else is E_FAIL (not E_NOINTERFACE).
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!IsEqualGUID(iid, IID_IUnknown)) return E_FAIL;
    if (!out) return E_POINTER;
    AddRef();
    *out = static_cast<IUnknown*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_nRefCount)); }
  ULONG Release() override {
    const LONG n = InterlockedDecrement(&m_nRefCount);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }
  virtual ~CUnknownTmp() = default;
  virtual HRESULT GetSelf(IUnknown** out) {
    AddRef();
    *out = static_cast<IUnknown*>(this);
    return S_OK;
  }

 protected:
  volatile LONG m_nRefCount = 0;
};

class CUnknown : public CUnknownTmp<IUnknown> {
 public:
  CUnknown() = default;
  CUnknown(const CUnknown& o) : CUnknownTmp<IUnknown>(o) { CopyUUID(o.m_pszUUID); }
  CUnknown& operator=(const CUnknown& o) {
    if (this != &o) {
      delete[] m_pszUUID;
      m_pszUUID = nullptr;
      CopyUUID(o.m_pszUUID);
    }
    return *this;
  }
  ~CUnknown() override { delete[] m_pszUUID; }

  virtual const wchar_t* GetUUID() { return m_pszUUID; }
  virtual int SetUUID(const wchar_t* text) {
    delete[] m_pszUUID;
    m_pszUUID = nullptr;
    CopyUUID(text);
    return 1;
  }

 private:
  void CopyUUID(const wchar_t* text) {
    if (!text) return;
    const size_t n = std::wcslen(text) + 1;
    m_pszUUID = new wchar_t[n];
    std::wmemcpy(m_pszUUID, text, n);
  }

  wchar_t* m_pszUUID = nullptr;
};

// One plain value travelling between libraries as a counted object.
template <class T>
class CPackager : public CUnknown {
 public:
  T m_data{};
};

// A counted Win32 mutex; take it with CLockerGuard so every way out unlocks.
class CLocker : public CUnknown {
 public:
  CLocker() : m_hMutex(CreateMutexW(nullptr, FALSE, nullptr)) {}
  ~CLocker() override {
    if (m_hMutex) CloseHandle(m_hMutex);
  }
  CLocker(const CLocker&) = delete;
  CLocker& operator=(const CLocker&) = delete;

  void Lock() { WaitForSingleObject(m_hMutex, INFINITE); }
  BOOL Unlock() { return ReleaseMutex(m_hMutex); }

 private:
  HANDLE m_hMutex;
};

class CLockerGuard {
 public:
  explicit CLockerGuard(CLocker& locker) : m_locker(locker) { m_locker.Lock(); }
  ~CLockerGuard() { m_locker.Unlock(); }
  CLockerGuard(const CLockerGuard&) = delete;
  CLockerGuard& operator=(const CLockerGuard&) = delete;

 private:
  CLocker& m_locker;
};

// Measures one interval with the performance counter. Reading it resets it.
class CNanoTickCounter : public CUnknown {
 public:
  CNanoTickCounter() {
    LARGE_INTEGER f{};
    if (QueryPerformanceFrequency(&f) && f.QuadPart > 0) {
      m_nFrequency = static_cast<ULONGLONG>(f.QuadPart);
      LARGE_INTEGER now{};
      if (QueryPerformanceCounter(&now)) m_nStart = static_cast<ULONGLONG>(now.QuadPart);
    }
  }
  // Nanoseconds since making; 0 when the counter cannot be read.
  ULONGLONG GetElapsedNanoseconds() {
    LARGE_INTEGER now{};
    ULONGLONG result = 0;
    if (QueryPerformanceCounter(&now)) {
      // Split so that intervals longer than half an hour do not wrap.
      const ULONGLONG d = static_cast<ULONGLONG>(now.QuadPart) - m_nStart;
      result = d / m_nFrequency * 1000000000ull + d % m_nFrequency * 1000000000ull / m_nFrequency;
    }
    m_nStart = 0;
    m_nFrequency = 1;
    return result;
  }

 protected:
  ULONGLONG m_nFrequency = 1;
  ULONGLONG m_nStart = 0;
};
