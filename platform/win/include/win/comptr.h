// A reference-holding smart pointer for COM-style objects (AddRef/Release).
#pragma once

#include <memory>
#include <utility>

#include "win/types.h"

template <class T>
class CComPtr {
 public:
  CComPtr() noexcept = default;
  CComPtr(T* p) noexcept : p(p) {  // NOLINT: implicit as in the original
    if (p) p->AddRef();
  }
  CComPtr(const CComPtr& o) noexcept : CComPtr(o.p) {}
  CComPtr(CComPtr&& o) noexcept : p(std::exchange(o.p, nullptr)) {}
  ~CComPtr() { Release(); }

  CComPtr& operator=(T* q) noexcept {
    if (q) q->AddRef();
    T* old = std::exchange(p, q);
    if (old) old->Release();
    return *this;
  }
  CComPtr& operator=(const CComPtr& o) noexcept { return *this = o.p; }
  CComPtr& operator=(CComPtr&& o) noexcept {
    if (this != std::addressof(o)) {
      T* old = std::exchange(p, std::exchange(o.p, nullptr));
      if (old) old->Release();
    }
    return *this;
  }

  void Release() noexcept {
    if (T* old = std::exchange(p, nullptr)) old->Release();
  }
  // Takes over a reference the caller already owns.
  void Attach(T* q) noexcept {
    T* old = std::exchange(p, q);
    if (old) old->Release();
  }
  // Gives up the reference without releasing it.
  T* Detach() noexcept { return std::exchange(p, nullptr); }
  HRESULT CopyTo(T** out) const noexcept {
    if (!out) return E_POINTER;
    *out = p;
    if (p) p->AddRef();
    return S_OK;
  }

  T* operator->() const noexcept { return p; }
  T& operator*() const noexcept { return *p; }
  operator T*() const noexcept { return p; }  // NOLINT
  T** operator&() noexcept { return &p; }     // for out-parameters; must be empty
  bool operator!() const noexcept { return p == nullptr; }

  T* p = nullptr;
};
