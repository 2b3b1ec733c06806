// The process-wide environment through which the terminal's libraries find each other: service members,
// frame windows and paths, named context values and two hand-off tables. Made by the host through
// Contextor's class id; every library reaches it with CGlobalEnv::GetGlobalEnv().
#pragma once

#include <map>
#include <string>

#include "MarketcoreObjects.h"
#include "ModuleProtocol.h"
#include "Unknown.h"
#include "win/comptr.h"

struct _GLOBAL_CONTEXT_INFO {
  std::wstring m_strModule;  // executable of the writer's process
  std::wstring m_strFile;    // writer's source file
  int m_nLine = 0;
  CComPtr<IUnknown> m_spObject;
};

using GlobalContextMap = std::map<std::wstring, _GLOBAL_CONTEXT_INFO>;

class FRAME_EXPORT CGlobalEnv : public CUnknown {
 public:
  CGlobalEnv();
  CGlobalEnv(const CGlobalEnv& other);
  CGlobalEnv(CGlobalEnv&& other) noexcept;
  CGlobalEnv& operator=(const CGlobalEnv& other);
  CGlobalEnv& operator=(CGlobalEnv&& other) noexcept;
  ~CGlobalEnv() override;

  // The process-wide environment; empty before the host made it and after the release sequence.
  static CComPtr<CGlobalEnv> GetGlobalEnv();
  // The folder the start-up treats as the program folder; empty (the default) means the folder of the
  // running executable. For hosts whose configuration lies elsewhere, and for tests.
  static void SetProgramFolder(const wchar_t* folder);
  static std::wstring GetProgramFolder();

  virtual int InitObject() = 0;
  virtual int InitObjectCTP() = 0;
  virtual int ReleaseObject() = 0;
  virtual int ReleaseObjectCTP() = 0;
  // Hand-off tables: a deposit returns a ticket from 1; a take gives the object once.
  virtual int DepositObject(IUnknown* object) = 0;
  virtual CComPtr<IUnknown> TakeObject(int ticket) = 0;
  virtual int DepositObjectEx(IUnknown* object) = 0;
  virtual CComPtr<IUnknown> TakeObjectEx(int ticket) = 0;
  // Reads (value null) or writes a context value; a write returns the value held before.
  virtual CComPtr<IUnknown> AccessContext(const wchar_t* group, const wchar_t* name, const char* sourceFile, int line,
                                          IUnknown* value) = 0;
  virtual BOOL PostMainMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Takes the context lock and keeps it until UnlockContextMap; returns a copy of the map.
  virtual CComPtr<CPackager<GlobalContextMap>> LockContextMap() = 0;
  virtual BOOL UnlockContextMap() = 0;

  CComPtr<IUnknown> m_pModuleLoader;
  CComPtr<IUnknown> m_pConfigOperator;
  CComPtr<IUnknown> m_pPalette;
  CComPtr<IUnknown> m_pPGPalette;
  CComPtr<IUnknown> m_pARPalette;
  CComPtr<IUnknown> m_pSysDPI;
  CComPtr<IUnknown> m_pMainCommandCenter;
  CComPtr<IUnknown> m_pCommandCenter;
  CComPtr<IUnknown> m_pBitmapFactory;
  CComPtr<IUnknown> m_pWindowToolFactory;
  CComPtr<IUnknown> m_pDialogFactory;
  CComPtr<IUnknown> m_pDuidlgFactory;
  CComPtr<IUnknown> m_pKeyward;
  CComPtr<IUnknown> m_pAddChoiceKeyBoardManager;
  CComPtr<IUnknown> m_pCustomLayoutBed;
  CComPtr<IUnknown> m_pEventProcessor;
  CTransOperGetter* m_pTransOperGetter = nullptr;
  CQuoteOperGetter* m_pQuoteOperGetter = nullptr;
  CTradeCoperation* m_pTradeCoperation = nullptr;
  HWND m_hMainFrameWnd = nullptr;
  HWND m_hWorkspaceFrameWnd = nullptr;
  HWND m_hMainViewWnd = nullptr;
  HWND m_hWizardOwnerWnd = nullptr;  // owns the keyboard wizards; set by the host
  wchar_t m_szWorkspaceDir[MAX_PATH] = {};
  wchar_t m_szPalettePath[MAX_PATH] = {};
  std::wstring m_strPalettePngPath;
  wchar_t m_szBitmapPath[MAX_PATH] = {};
  int m_nModalNoticeCount = 0;
};
