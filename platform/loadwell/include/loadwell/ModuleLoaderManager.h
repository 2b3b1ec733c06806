// The module manager: loads the terminal's libraries by file name from one
// folder and makes objects by class id through each library's exported
//   extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId)
// (0 on success). It travels as an IUnknown and is cast back with
// dynamic_cast. Libraries stay loaded for the life of the process: objects
// they made may outlive the manager, and their code must stay behind them.
#pragma once

#include <memory>

#include "win/types.h"

class CModuleLoaderManager : public IUnknown {
 public:
  // Modules are loaded only from `moduleFolder`; null: the folder of the
  // running program. Made with a count of 0; the maker takes the first
  // reference.
  explicit CModuleLoaderManager(const wchar_t* moduleFolder = nullptr);
  virtual ~CModuleLoaderManager();

  // `file` is a plain file name in the module folder: "Name.dll" stands for
  // "libName.so"; any other name ("libName.so", "Name.so") is taken as
  // written; letter case need not match. Nonzero when the library is loaded
  // (also when it already was: it is not loaded twice). Zero with the last
  // error set: ERROR_ACCESS_DENIED for a name with a path separator, ".."
  // or a drive, ERROR_MOD_NOT_FOUND for a missing or unloadable file,
  // ERROR_INVALID_PARAMETER for an empty name.
  int AddMoudle(const wchar_t* file);

  // Asks the loaded libraries in load order; the first that makes an object
  // wins. Nonzero: *out holds a new object with one reference for the
  // caller. Zero: *out is untouched (also when it was not empty, which is
  // refused).
  int GetClassObject(const wchar_t* classId, void** out);

  HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG AddRef() override;
  ULONG Release() override;

  CModuleLoaderManager(const CModuleLoaderManager&) = delete;
  CModuleLoaderManager& operator=(const CModuleLoaderManager&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  volatile LONG m_refs = 0;
};
