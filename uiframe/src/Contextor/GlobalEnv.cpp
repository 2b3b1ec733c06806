#include "GlobalEnv.h"

#include <mutex>

#include "Marketcore/ConfigRoot.h"

namespace {

// The process-wide environment: the pointer owns one reference. Guarded so that a reader on any thread
// gets its own reference or nothing, never a dying object.
std::mutex g_envMutex;
CGlobalEnv* g_env = nullptr;
std::wstring g_programFolder;

// Drops the process-wide reference when the library goes away with the environment still set.
struct EnvironmentReleaser {
  ~EnvironmentReleaser() {
    CGlobalEnv* env = nullptr;
    {
      std::lock_guard<std::mutex> lock(g_envMutex);
      env = std::exchange(g_env, nullptr);
    }
    if (env) env->Release();
  }
} g_releaser;

void CopyPath(wchar_t (&to)[MAX_PATH], const wchar_t (&from)[MAX_PATH]) { std::wmemcpy(to, from, MAX_PATH); }

}  // namespace

// Used by the environment's constructor and release sequence.
void SetProcessEnvironment(CGlobalEnv* env) {
  CGlobalEnv* old = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_envMutex);
    if (g_env == env) return;
    if (env) env->AddRef();
    old = std::exchange(g_env, env);
  }
  if (old) old->Release();
}

bool IsProcessEnvironment(const CGlobalEnv* env) {
  std::lock_guard<std::mutex> lock(g_envMutex);
  return g_env == env;
}

CComPtr<CGlobalEnv> CGlobalEnv::GetGlobalEnv() {
  std::lock_guard<std::mutex> lock(g_envMutex);
  return CComPtr<CGlobalEnv>(g_env);
}

void CGlobalEnv::SetProgramFolder(const wchar_t* folder) {
  std::lock_guard<std::mutex> lock(g_envMutex);
  g_programFolder = folder ? folder : L"";
}

std::wstring CGlobalEnv::GetProgramFolder() {
  {
    std::lock_guard<std::mutex> lock(g_envMutex);
    if (!g_programFolder.empty()) return g_programFolder;
  }
  return GetExeDirectory();
}

CGlobalEnv::CGlobalEnv() = default;
CGlobalEnv::~CGlobalEnv() = default;

CGlobalEnv::CGlobalEnv(const CGlobalEnv& o) : CUnknown(o) { *this = o; }

CGlobalEnv::CGlobalEnv(CGlobalEnv&& o) noexcept : CUnknown(o) { *this = std::move(o); }

CGlobalEnv& CGlobalEnv::operator=(const CGlobalEnv& o) {
  if (this == &o) return *this;
  m_pModuleLoader = o.m_pModuleLoader;
  m_pConfigOperator = o.m_pConfigOperator;
  m_pPalette = o.m_pPalette;
  m_pPGPalette = o.m_pPGPalette;
  m_pARPalette = o.m_pARPalette;
  m_pSysDPI = o.m_pSysDPI;
  m_pMainCommandCenter = o.m_pMainCommandCenter;
  m_pCommandCenter = o.m_pCommandCenter;
  m_pBitmapFactory = o.m_pBitmapFactory;
  m_pWindowToolFactory = o.m_pWindowToolFactory;
  m_pDialogFactory = o.m_pDialogFactory;
  m_pDuidlgFactory = o.m_pDuidlgFactory;
  m_pKeyward = o.m_pKeyward;
  m_pAddChoiceKeyBoardManager = o.m_pAddChoiceKeyBoardManager;
  m_pCustomLayoutBed = o.m_pCustomLayoutBed;
  m_pEventProcessor = o.m_pEventProcessor;
  m_pTransOperGetter = o.m_pTransOperGetter;
  m_pQuoteOperGetter = o.m_pQuoteOperGetter;
  m_pTradeCoperation = o.m_pTradeCoperation;
  m_hMainFrameWnd = o.m_hMainFrameWnd;
  m_hWorkspaceFrameWnd = o.m_hWorkspaceFrameWnd;
  m_hMainViewWnd = o.m_hMainViewWnd;
  m_hWizardOwnerWnd = o.m_hWizardOwnerWnd;
  CopyPath(m_szWorkspaceDir, o.m_szWorkspaceDir);
  CopyPath(m_szPalettePath, o.m_szPalettePath);
  m_strPalettePngPath = o.m_strPalettePngPath;
  CopyPath(m_szBitmapPath, o.m_szBitmapPath);
  m_nModalNoticeCount = o.m_nModalNoticeCount;
  return *this;
}

CGlobalEnv& CGlobalEnv::operator=(CGlobalEnv&& o) noexcept {
  if (this == &o) return *this;
  m_pModuleLoader.Attach(o.m_pModuleLoader.Detach());
  m_pConfigOperator.Attach(o.m_pConfigOperator.Detach());
  m_pPalette.Attach(o.m_pPalette.Detach());
  m_pPGPalette.Attach(o.m_pPGPalette.Detach());
  m_pARPalette.Attach(o.m_pARPalette.Detach());
  m_pSysDPI.Attach(o.m_pSysDPI.Detach());
  m_pMainCommandCenter.Attach(o.m_pMainCommandCenter.Detach());
  m_pCommandCenter.Attach(o.m_pCommandCenter.Detach());
  m_pBitmapFactory.Attach(o.m_pBitmapFactory.Detach());
  m_pWindowToolFactory.Attach(o.m_pWindowToolFactory.Detach());
  m_pDialogFactory.Attach(o.m_pDialogFactory.Detach());
  m_pDuidlgFactory.Attach(o.m_pDuidlgFactory.Detach());
  m_pKeyward.Attach(o.m_pKeyward.Detach());
  m_pAddChoiceKeyBoardManager.Attach(o.m_pAddChoiceKeyBoardManager.Detach());
  m_pCustomLayoutBed.Attach(o.m_pCustomLayoutBed.Detach());
  m_pEventProcessor.Attach(o.m_pEventProcessor.Detach());
  m_pTransOperGetter = o.m_pTransOperGetter;
  m_pQuoteOperGetter = o.m_pQuoteOperGetter;
  m_pTradeCoperation = o.m_pTradeCoperation;
  m_hMainFrameWnd = o.m_hMainFrameWnd;
  m_hWorkspaceFrameWnd = o.m_hWorkspaceFrameWnd;
  m_hMainViewWnd = o.m_hMainViewWnd;
  m_hWizardOwnerWnd = o.m_hWizardOwnerWnd;
  CopyPath(m_szWorkspaceDir, o.m_szWorkspaceDir);
  CopyPath(m_szPalettePath, o.m_szPalettePath);
  m_strPalettePngPath = std::move(o.m_strPalettePngPath);
  o.m_strPalettePngPath.clear();
  CopyPath(m_szBitmapPath, o.m_szBitmapPath);
  m_nModalNoticeCount = o.m_nModalNoticeCount;
  return *this;
}
