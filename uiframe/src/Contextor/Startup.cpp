// Start-up and release sequences of the environment.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "ConfigOperator.h"
#include "FrameHelpers.h"
#include "FrameInterfaces.h"
#include "GlobalContext.h"
#include "GlobalEnvLite.h"
#include "Palette.h"
#include "SysDPI.h"
#include "loadwell/ModuleLoaderManager.h"
#include "markup/Markup.h"

void SetProcessEnvironment(CGlobalEnv* env);
bool IsProcessEnvironment(const CGlobalEnv* env);

namespace {

constexpr int kInfo = 20000;

constexpr wchar_t kArtbinClassId[] = L"{F0B0BFAB-E64F-4e34-5C6D-41D622C2441E}";
constexpr wchar_t kLayoutstoreClassId[] = L"{9CCE5CBC-4EBF-7bcb-1624-25714960156C}";
constexpr wchar_t kKeywardClassId[] = L"{67E50538-1126-769d-D90B-1EC3B70393F8}";
constexpr wchar_t kAddChoiceClassId[] = L"{C1926EEC-EEDC-2DB0-2E44-8318C482B2E1}";
constexpr wchar_t kSignalworksClassId[] = L"{A6A9C4BE-1AF9-8236-957F-1E0DC0575A54}";
constexpr wchar_t kWindowryClassId[] = L"{6A232C3A-87AA-0237-0402-DBAD9FCCE1E0}";
constexpr wchar_t kRelaydeskClassId[] = L"{7C1B3A8C-F12D-9fb2-CF8D-57E150CFADC9}";
constexpr wchar_t kPopbenchClassId[] = L"{ED71EFFC-197B-7d22-16B9-60538EFD16F5}";
constexpr wchar_t kPopdeckClassId[] = L"{B964E42A-6FCE-7FD3-DBCD-95BA001AD372}";
constexpr wchar_t kTransOperGetterClassId[] = L"{ACCE6A18-DAB3-4CAD-A64C-653D36E0552C}";
constexpr wchar_t kQuoteOperGetterClassId[] = L"{609CC115-19FC-962D-AE02-1CF28BFD9A72}";
constexpr wchar_t kTradeCoperationClassId[] = L"{55E195D8-94B4-21FA-A132-266124B91F4F}";
constexpr wchar_t kBarsmithClassId[] = L"{D07D8A0C-DBB5-58a6-0131-34C6590C7EB1}";

// A configured DPI outside this range is a broken setting, treated as unset.
constexpr int kMinConfiguredDpi = 96;
constexpr int kMaxConfiguredDpi = 480;

class StepLog {
 public:
  explicit StepLog(const wchar_t* logger) : m_logger(Lumberly::CLogger::GetLogger(logger)) {}
  void Line(const std::wstring& text) { m_logger->WriteLogLine(text.c_str(), kInfo); }
  // Writes "<open> <name><gap>**********" around the step and stops at a failure.
  template <class F>
  bool Step(const wchar_t* open, const std::wstring& name, const wchar_t* gap, F step) {
    Line(std::wstring(L"********** ") + open + L" " + name + gap + L"**********");
    if (!step()) return false;
    Line(L"********** Successed " + name + gap + L"**********");
    return true;
  }

 private:
  CComPtr<Lumberly::CLogger> m_logger;
};

void CopyToBuffer(wchar_t (&to)[MAX_PATH], const std::wstring& from) {
  const size_t n = std::min(from.size(), static_cast<size_t>(MAX_PATH - 1));
  std::wmemcpy(to, from.data(), n);
  to[n] = 0;
}

double Seconds(const LARGE_INTEGER& start) {
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart ? static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart : 0.0;
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now;
}

// Headless there is no screen device context; the screen counts as 96 DPI.
int ScreenDpi() { return 96; }

// The user's DPI settings: scaling allowed unless "false"; the configured DPI, 0 when none.
void ReadDpiSettings(bool& allowed, int& configured) {
  allowed = true;
  configured = 0;
  std::wstring root;
  ReadUserConfigRoot(root);
  if (!PrepareUserConfigRoot(root)) root = CGlobalEnv::GetProgramFolder();
  CMarkup doc;
  if (!doc.Load(CombinePath(root.c_str(), L".\\config\\user\\appstyles.xml").c_str())) return;
  if (!doc.FindElem(L"style_root")) return;
  doc.IntoElem();
  while (doc.FindElem(L"style")) {
    if (doc.GetAttrib(L"name") != L"default") continue;
    allowed = doc.GetAttrib(L"client_dpi_use") != L"false";
    const std::string narrow = WStringToMultiByte(doc.GetAttrib(L"client_dpi_scale").GetString(), 936);
    configured = std::atoi(narrow.c_str());
    if (configured < kMinConfiguredDpi || configured > kMaxConfiguredDpi) configured = 0;
    return;
  }
}

}  // namespace

CModuleLoaderManager* CGlobalEnvLite::ModuleLoader() const {
  return dynamic_cast<CModuleLoaderManager*>(m_pModuleLoader.p);
}

bool CGlobalEnvLite::CreateService(const wchar_t* classId, CComPtr<IUnknown>& member) {
  CModuleLoaderManager* loader = ModuleLoader();
  if (!loader) return false;
  IUnknown* object = nullptr;
  if (!loader->GetClassObject(classId, reinterpret_cast<void**>(&object)) || !object) return false;
  member.Attach(object);  // the manager's reference becomes the member's
  return true;
}

bool CGlobalEnvLite::CreatePlain(const wchar_t* classId, void** member) {
  CModuleLoaderManager* loader = ModuleLoader();
  if (!loader) return false;
  void* object = nullptr;
  if (!loader->GetClassObject(classId, &object) || !object) return false;
  *member = object;
  return true;
}

bool CGlobalEnvLite::InitPathsAndStyle() {
  const std::wstring folder = GetProgramFolder();
  const std::wstring workspace = CombinePath(folder.c_str(), L"config\\Template\\free");
  if (workspace.empty() || workspace.size() + 10 > MAX_PATH) return false;
  CopyToBuffer(m_szWorkspaceDir, workspace);

  CMarkup styles;
  if (!styles.Load(CombinePath(folder.c_str(), L".\\config\\appstyles.xml").c_str())) return false;
  if (!styles.FindElem(L"style_root")) return false;
  const CString current = styles.GetAttrib(L"current_style");
  if (!styles.IntoElem()) return false;
  while (styles.FindElem(L"style")) {
    if (styles.GetAttrib(L"name") != current) continue;
    const std::wstring palette = CombinePath(folder.c_str(), styles.GetAttrib(L"path_palette").GetString());
    const std::wstring bitmap = CombinePath(folder.c_str(), styles.GetAttrib(L"path_bitmap").GetString());
    CopyToBuffer(m_szPalettePath, palette);
    CopyToBuffer(m_szBitmapPath, bitmap);
    m_strPalettePngPath = CombinePath(folder.c_str(), L".\\config\\palette_png.xml");
    return true;
  }
  return false;
}

bool CGlobalEnvLite::InitDPI() {
  m_pSysDPI = new CSysDPI;
  auto* dpi = dynamic_cast<CSysDPI*>(m_pSysDPI.p);
  if (!dpi) return false;

  bool allowed = true;
  int value = 0;
  ReadDpiSettings(allowed, value);
  int percent = 100;
  if (allowed) {
    // No version query, awareness call or per-monitor DPI here: the older-system path applies, where the
    // process is system-DPI aware and the screen's DPI is read from its device context.
    dpi->m_nScaleMode = 1;
    if (value == 0) value = std::clamp(ScreenDpi(), 96, 192);
    percent = MulDiv(value, 100, 96);
  }
  dpi->m_nScalePercent = percent;
  if (dpi->m_nFirstScalePercent == 0) dpi->m_nFirstScalePercent = percent;

  CComPtr<CPackager<ContextDPIInfo>> info(new CPackager<ContextDPIInfo>);
  info->m_data.m_bDpiUse = allowed ? 1 : 0;
  info->m_data.m_nDpi = dpi->m_nScaleMode == 0   ? 96
                        : dpi->m_nScaleMode == 1 ? MulDiv(dpi->m_nFirstScalePercent, 96, 100)
                                                 : MulDiv(dpi->m_nScalePercent, 96, 100);
  AccessContext(CONTEXT_DPI_INFO, CONTEXT_DPI_INFO, __FILE__, __LINE__, info);

  if (ContextLaunchTime* launch = FetchContextLaunchTime(this)) {
    {
      std::lock_guard<std::mutex> lock(launch->m_mtxDpiReady);
      launch->m_bDpiReady = true;
    }
    launch->m_cvDpiReady.notify_all();
  }
  return true;
}

bool CGlobalEnvLite::InitTVPalette() {
  m_pPalette = new CTVPalette;
  return dynamic_cast<CTVPalette*>(m_pPalette.p) != nullptr;
}

bool CGlobalEnvLite::InitARPalette() {
  m_pARPalette = new CARPalette;
  return m_pARPalette.p != nullptr;
}

bool CGlobalEnvLite::LoadModules() {
  StepLog log(L"CGlobalEnvLite::LoadModules");
  CModuleLoaderManager* loader = ModuleLoader();
  if (!loader) {
    log.Line(L"NULL == spModuleLoaderManager");
    return false;
  }
  CMarkup config;
  if (!config.Load(CombinePath(m_szWorkspaceDir, L"modules.xml").c_str())) {
    log.Line(L"moduleCofing.Load( sConfigFilePath.c_str() )  == false");
    return false;
  }
  if (!config.FindElem(L"ModuleRoot")) {
    log.Line(L"moduleCofing.FindElem(ModuleRoot) == false");
    return false;
  }
  std::vector<std::wstring> files;
  while (config.FindChildElem(L"Module")) files.emplace_back(config.GetChildAttrib(L"File").GetString());

  for (const std::wstring& file : files) {
    CNanoTickCounter counter;
    log.Line(L"Load Module Start: " + file);
    if (loader->AddMoudle(file.c_str())) {
      std::wostringstream text;
      text << L"Load Module Successed: " << file << L", LoadTime: "
           << static_cast<float>(static_cast<double>(counter.GetElapsedNanoseconds()) / 1000000.0) << L" ms";
      log.Line(text.str());
    } else {
      const std::wstring text = L"Load Module Failed: " + std::to_wstring(GetLastError()) + file;
      log.Line(text);
      std::wcout << text << std::endl;
      std::wprintf(L"%ls\n", text.c_str());
      std::fflush(stdout);
    }
  }
  return true;
}

bool CGlobalEnvLite::InitArtbin() {
  if (!CreateService(kArtbinClassId, m_pBitmapFactory)) return false;
  auto* factory = dynamic_cast<IBitmapFactory*>(m_pBitmapFactory.p);
  return factory && factory->SetResourceDir(m_szBitmapPath);
}

bool CGlobalEnvLite::InitAppConfig(bool ctp) {
  if (!CreateService(kLayoutstoreClassId, m_pConfigOperator)) return false;
  auto* config = dynamic_cast<CConfigOperator*>(m_pConfigOperator.p);
  if (!config || !config->InitObject()) return false;
  if (ctp) config->SetDefaultPagePathFile(L"defaultpage_ctp.xml");
  return config->OpenWorkspaceConfig(CombinePath(m_szWorkspaceDir, L"workspace.xml").c_str(), nullptr) != 0;
}

// What these steps do with an object that lacks the interface is open; they refuse it, so that the
// release sequence never meets a member it cannot release.
bool CGlobalEnvLite::InitKeyward() {
  if (!CreateService(kKeywardClassId, m_pKeyward)) return false;
  auto* keyward = dynamic_cast<IKeyward*>(m_pKeyward.p);
  if (!keyward) return false;
  keyward->InitObject();
  return true;
}

bool CGlobalEnvLite::InitAddChoiceKeyBoardManager() {
  if (!CreateService(kAddChoiceClassId, m_pAddChoiceKeyBoardManager)) return false;
  auto* manager = dynamic_cast<IAddChoiceKeyBoardManager*>(m_pAddChoiceKeyBoardManager.p);
  if (!manager) return false;
  manager->InitObject();
  return true;
}

bool CGlobalEnvLite::InitElementEventProcessor() {
  if (!CreateService(kSignalworksClassId, m_pEventProcessor) && !CreateService(kWindowryClassId, m_pEventProcessor))
    return false;
  auto* processor = dynamic_cast<IElementEventProcessor*>(m_pEventProcessor.p);
  if (!processor) return false;
  processor->InitObject();
  return true;
}

int CGlobalEnvLite::InitObject() { return Startup(false); }
int CGlobalEnvLite::InitObjectCTP() { return Startup(true); }

int CGlobalEnvLite::Startup(bool ctp) {
  m_hMainFrameWnd = nullptr;
  m_hWorkspaceFrameWnd = nullptr;
  m_hMainViewWnd = nullptr;
  StepLog log(L"CStartrelApp");
  if (!InitPathsAndStyle()) return FALSE;

  const LARGE_INTEGER watch1 = Now();
  ContextLaunchTime* launch = FetchContextLaunchTime(this);
  if (launch) launch->m_nStage.exchange(1);

  if (!log.Step(L"Start", L"InitDPI", L"", [&] { return InitDPI(); })) return FALSE;
  if (!log.Step(L"Start", L"InitTVPalette", L" ", [&] { return InitTVPalette(); })) return FALSE;
  log.Step(L"Start", L"InitPGPalette", L" ", [] { return true; });
  if (!log.Step(L"Start", L"InitARPalette", L" ", [&] { return InitARPalette(); })) return FALSE;
  if (launch) launch->m_dTimes[1] = Seconds(watch1);

  if (!m_pModuleLoader) return FALSE;
  const LARGE_INTEGER watch2 = Now();
  if (launch) launch->m_nStage.exchange(2);

  if (!log.Step(L"Start", L"LoadModules", L" ", [&] { return LoadModules(); })) return FALSE;
  if (!log.Step(L"Start", L"InitArtbin", L" ", [&] { return InitArtbin(); })) return FALSE;
  if (!log.Step(L"Start", L"InitAppConfig", L" ", [&] { return InitAppConfig(ctp); })) return FALSE;
  if (!log.Step(L"Start", L"InitKeyward", L" ", [&] { return InitKeyward(); })) return FALSE;
  if (!log.Step(L"Start", L"InitAddChoiceKeyBoardManager", L" ", [&] { return InitAddChoiceKeyBoardManager(); }))
    return FALSE;
  if (!log.Step(L"Start", L"InitElementEventProcessor", L" ", [&] { return InitElementEventProcessor(); }))
    return FALSE;
  if (!log.Step(L"Start", L"InitTradeCommandCenter", L" ",
                [&] { return CreateService(kRelaydeskClassId, m_pCommandCenter); }))
    return FALSE;
  if (!log.Step(L"Start", L"InitTradeDialogManager", L" ",
                [&] { return CreateService(kPopbenchClassId, m_pDialogFactory); }))
    return FALSE;
  if (!log.Step(L"Start", L"InitDuidlgManager", L" ",
                [&] { return CreateService(kPopdeckClassId, m_pDuidlgFactory); }))
    return FALSE;
  if (!ModuleLoader()) return FALSE;
  if (ctp) {
    if (!log.Step(L"Start", L"Init Trade Net", L" ", [&] {
          return CreatePlain(kTransOperGetterClassId, reinterpret_cast<void**>(&m_pTransOperGetter));
        }))
      return FALSE;
    if (!log.Step(L"Start", L"Init Quote Net", L" ", [&] {
          return CreatePlain(kQuoteOperGetterClassId, reinterpret_cast<void**>(&m_pQuoteOperGetter));
        }))
      return FALSE;
  }
  if (launch) launch->m_dTimes[2] = Seconds(watch2);
  if (!log.Step(L"Start", L"Init Stock Dict", L" ", [&] {
        return CreatePlain(kTradeCoperationClassId, reinterpret_cast<void**>(&m_pTradeCoperation));
      }))
    return FALSE;
  if (!log.Step(L"Start", L"InitWindowManager", L" ",
                [&] { return CreateService(kBarsmithClassId, m_pWindowToolFactory); }))
    return FALSE;
  return TRUE;
}

int CGlobalEnvLite::ReleaseObject() { return Release(false); }
int CGlobalEnvLite::ReleaseObjectCTP() { return Release(true); }

int CGlobalEnvLite::Release(bool ctp) {
  StepLog log(ctp ? L"CGlobalEnvLiteCTP::ReleaseObject" : L"CGlobalEnvLite::ReleaseObject");
  auto empty = [](CComPtr<IUnknown>& member) {
    return [&member] {
      member.Release();
      return true;
    };
  };
  log.Step(L"start", L"ReleaseTradeDialogManager", L" ", empty(m_pDialogFactory));
  log.Step(L"start", L"ReleaseTVPalette", L" ", empty(m_pPalette));
  log.Step(L"start", L"ReleasePGPalette", L" ", empty(m_pPGPalette));
  log.Step(L"start", L"ReleaseARPalette", L" ", empty(m_pARPalette));
  log.Step(L"start", L"ReleaseDPI", L"", empty(m_pSysDPI));
  if (!log.Step(L"start", L"ReleaseArtbin", L" ", [&] {
        if (!m_pBitmapFactory) return false;
        m_pBitmapFactory.Release();
        return true;
      }))
    return FALSE;
  m_pConfigOperator.Release();
  ReleaseTable(m_table1);
  ClearContextMap();
  log.Step(L"Start", L"ReleaseWindowManager", L" ", empty(m_pWindowToolFactory));
  log.Step(L"Start", L"ReleaseTradeCommandCenter", L" ", empty(m_pCommandCenter));
  log.Step(L"Start", L"ReleaseCommandCenter", L" ", empty(m_pMainCommandCenter));
  if (!log.Step(L"Start", L"ReleaseElementEventProcessor", L" ", [&] {
        auto* processor = dynamic_cast<IElementEventProcessor*>(m_pEventProcessor.p);
        if (!processor) return false;
        processor->ReleaseObject();
        m_pEventProcessor.Release();
        return true;
      }))
    return FALSE;
  if (!log.Step(L"Start", L"ReleaseKeyward", L" ", [&] {
        auto* keyward = dynamic_cast<IKeyward*>(m_pKeyward.p);
        if (!keyward) return false;
        keyward->ReleaseObject();
        m_pKeyward.Release();
        return true;
      }))
    return FALSE;
  if (!ctp && !log.Step(L"Start", L"ReleaseAddChoiceKeyBoardManager", L" ", [&] {
        auto* manager = dynamic_cast<IAddChoiceKeyBoardManager*>(m_pAddChoiceKeyBoardManager.p);
        if (!manager) return false;
        manager->ReleaseObject();
        m_pAddChoiceKeyBoardManager.Release();
        return true;
      }))
    return FALSE;
  log.Step(L"Start", L"ReleaseDuidlgManager", L" ", empty(m_pDuidlgFactory));
  log.Step(L"Start", L"ReleaseAppConfig", L" ", empty(m_pConfigOperator));
  if (auto* p = std::exchange(m_pQuoteOperGetter, nullptr)) p->Release();
  if (auto* p = std::exchange(m_pTransOperGetter, nullptr)) p->Release();
  if (auto* p = std::exchange(m_pTradeCoperation, nullptr)) p->Release();
  log.Step(L"Start", L"UnloadModules", L" ", empty(m_pModuleLoader));
  // Last: this may drop the environment's own last reference.
  if (IsProcessEnvironment(this)) SetProcessEnvironment(nullptr);
  return TRUE;
}
