// The one implementation of the environment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GlobalEnv.h"
#include "Lumberly/Logger.h"

class CModuleLoaderManager;

class CGlobalEnvLite : public CGlobalEnv {
 public:
  CGlobalEnvLite();
  ~CGlobalEnvLite() override;

  int InitObject() override;
  int InitObjectCTP() override;
  int ReleaseObject() override;
  int ReleaseObjectCTP() override;
  int DepositObject(IUnknown* object) override;
  CComPtr<IUnknown> TakeObject(int ticket) override;
  int DepositObjectEx(IUnknown* object) override;
  CComPtr<IUnknown> TakeObjectEx(int ticket) override;
  CComPtr<IUnknown> AccessContext(const wchar_t* group, const wchar_t* name, const char* sourceFile, int line,
                                  IUnknown* value) override;
  BOOL PostMainMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  CComPtr<CPackager<GlobalContextMap>> LockContextMap() override;
  BOOL UnlockContextMap() override;

  // Start-up steps shared by both variants and by the tests.
  bool InitPathsAndStyle();
  bool InitDPI();
  bool InitTVPalette();
  bool InitARPalette();
  bool LoadModules();

 private:
  struct Table {
    CLocker lock;
    std::vector<IUnknown*> entries;  // each holds one reference or is null
  };

  int Startup(bool ctp);
  int Release(bool ctp);
  CModuleLoaderManager* ModuleLoader() const;
  bool CreateService(const wchar_t* classId, CComPtr<IUnknown>& member);
  bool CreatePlain(const wchar_t* classId, void** member);
  bool InitArtbin();
  bool InitAppConfig(bool ctp);
  bool InitKeyward();
  bool InitAddChoiceKeyBoardManager();
  bool InitElementEventProcessor();
  void ReleaseTable(Table& table);
  void ClearContextMap();

  static int Deposit(Table& table, IUnknown* object);
  static CComPtr<IUnknown> Take(Table& table, int ticket);

  Table m_table1;
  Table m_table2;
  CLocker m_contextLock;
  GlobalContextMap m_contexts;
};
