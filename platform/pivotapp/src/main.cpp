// The host program. It logs each step to the console and to
// log/Pivotapp.log in its folder, and exits nonzero at the first step that
// fails: 1 for a failed step, 2 for a bad command line. It runs on the
// window system (the offscreen platform when there is no display), runs the
// start-up (the CTP client's with --ctp), then opens the terminal's main
// frame with the workspace's default page and runs the start-up passport
// login; without a display it saves a picture of the main window at once and
// another five seconds later, and prints where. A failed step is shown in a
// window of the host's own.
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "GlobalContext.h"
#include "GlobalEnv.h"
#include "MainFrame.h"
#include "StandInWindow.h"
#include "StartUpLogon.h"
#include "WorkspaceConfig.h"
#include "mfc/winapp.h"
#include "Lumberly/Logger.h"
#include "loadwell/ModuleLoaderManager.h"
#include "ui/app.h"
#include "win/codepage.h"
#include "win/comptr.h"
#include "win/module.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/path.h"
#include "win/thread.h"
#include "win/timer.h"

namespace {

constexpr const wchar_t* kEnvironmentModule = L"Contextor.dll";
constexpr const wchar_t* kEnvironmentClassId = L"{CF5BBBBB-0E5D-4794-9274-3C36986F9A79}";

std::wstring ProgramFolder() {
  wchar_t path[4096] = {};
  GetModuleFileNameW(nullptr, path, 4096);
  PathRemoveFileSpecW(path);
  return path;
}

bool IsFolder(const std::wstring& path) {
  struct stat st {};
  return stat(win::ToNativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void Log(int level, const std::wstring& text) {
  Lumberly::CLogger::GetLogger(L"Pivotapp")->WriteLogLine(text.c_str(), level);
}

int Fail(const std::wstring& step, const std::wstring& why) {
  Log(Lumberly::LOG_LEVEL_ERROR, L"Step " + step + L" failed: " + why + L"; the start-up stops here");
  return 1;
}

int Usage(const char* problem) {
  std::fprintf(stderr, "Pivotapp: %s\nusage: Pivotapp [--config <folder>] [--ctp]\n", problem);
  return 2;
}

// Ends the message loop on SIGINT or SIGTERM: a thread waits for the signal and posts WM_QUIT.
void QuitOnSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  const DWORD loopThread = GetCurrentThreadId();
  std::thread([signals, loopThread] {
    int received = 0;
    sigwait(&signals, &received);
    PostThreadMessage(loopThread, WM_QUIT, 0, 0);
  }).detach();
}

// Without a display nobody sees the window: a picture of it goes to
// <program folder>/screens/<name> and the console says where.
void SavePictureWhenOffscreen(HWND window, const std::wstring& folder, const wchar_t* name = L"Pivotapp-main-window.png") {
  if (!window || !pf::ui::IsOffscreen()) return;
  UpdateWindow(window);
  const std::wstring path = folder + L"/screens/" + name;
  CreateDirectoryW((folder + L"/screens").c_str(), nullptr);
  if (pf::ui::SaveWindowPicture(window, path)) {
    Log(Lumberly::LOG_LEVEL_INFO, L"No display: a picture of the main window is in " + path);
    std::printf("Pivotapp: no display; a picture of the main window is in %s\n", win::WideToMultiByte(path, CP_UTF8).c_str());
    std::fflush(stdout);
  } else {
    Log(Lumberly::LOG_LEVEL_WARNING, L"Cannot save a picture of the main window to " + path);
  }
}

// Offscreen, a second picture once the quotes have had a few seconds to arrive.
constexpr UINT kLivePictureDelayMs = 5000;
HWND g_pictureWindow = nullptr;
std::wstring g_pictureFolder;

void SaveLivePicture(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (g_pictureWindow && IsWindow(g_pictureWindow))
    SavePictureWhenOffscreen(g_pictureWindow, g_pictureFolder, L"Pivotapp-main-window-live.png");
}

// Runs the UI thread's loop until WM_QUIT.
void RunMessageLoop() {
  MSG msg{};
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Handles what is queued now (layout, paints), leaving a WM_QUIT for the loop.
void DrainMessages() {
  MSG msg{};
  while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
    PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// The workspace the configuration names as its default.
std::wstring DefaultWorkspaceName(CGlobalEnv* env) {
  auto* config = dynamic_cast<CConfigOperator*>(env->m_pConfigOperator.p);
  CComPtr<CWorkspaceNode> workspace = config ? config->GetDefaultWorkspace() : nullptr;
  return workspace ? workspace->GetWorkspaceName() : L"main";
}

}  // namespace

int main(int argc, char** argv) {
  const std::wstring folder = ProgramFolder();
  std::wstring config = win::MultiByteToWide(VZ_CONFIG_DIR, CP_UTF8);
  if (!IsFolder(config)) config = folder + L"/config";
  bool ctp = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ctp") == 0) {
      ctp = true;
      continue;
    }
    if (std::strcmp(argv[i], "--config") != 0) return Usage("unknown option");
    if (++i == argc) return Usage("--config needs a folder");
    // The start-up changes the working folder to the program folder, so a relative folder is fixed here.
    std::error_code ec;
    const std::filesystem::path given(argv[i]);
    const std::filesystem::path absolute = given.is_absolute() ? given : std::filesystem::absolute(given, ec);
    config = win::MultiByteToWide(ec ? argv[i] : absolute.lexically_normal().string().c_str(), CP_UTF8);
  }

  const std::wstring logFile = folder + L"/log/Pivotapp.log";
  if (!Lumberly::SetFileOutput(logFile.c_str()))
    Log(Lumberly::LOG_LEVEL_WARNING, L"Cannot open " + logFile + L"; logging to the console only");
  Log(Lumberly::LOG_LEVEL_INFO, L"Pivotapp starting; program folder " + folder + L", configuration folder " + config);
  if (!IsFolder(config)) Log(Lumberly::LOG_LEVEL_WARNING, L"The configuration folder " + config + L" does not exist");

  // Before the window system starts its threads, so they leave the signals to this one.
  QuitOnSignals();
  static int qtArgc = 1;
  static char* qtArgv[] = {argv[0], nullptr};
  if (!pf::ui::Start(qtArgc, qtArgv)) return Fail(L"WindowSystem", L"the window system could not start");
  struct StopUi {
    ~StopUi() { pf::ui::Stop(); }
  } stopUi;
  Log(Lumberly::LOG_LEVEL_INFO, std::wstring(L"Step WindowSystem: ") + (pf::ui::IsOffscreen() ? L"offscreen" : L"on the display"));
  CWinApp app(L"Pivotapp");
  // A failed step is shown in a window of the host's own; with a display it stays up until closed.
  auto failWithWindow = [&](const std::wstring& step, const std::wstring& why) {
    const int code = Fail(step, why);
    const HWND standIn = pivotapp::CreateStandInWindow();
    if (!standIn) Log(Lumberly::LOG_LEVEL_WARNING, L"The host window could not be made");
    if (standIn) {
      pivotapp::SetStandInStatus(standIn, L"Step " + step + L" failed: " + why);
      SavePictureWhenOffscreen(standIn, folder);
      if (!pf::ui::IsOffscreen()) RunMessageLoop();
    }
    return code;
  };

  CComPtr<IUnknown> loader(new CModuleLoaderManager);
  auto* manager = dynamic_cast<CModuleLoaderManager*>(loader.p);

  Log(Lumberly::LOG_LEVEL_INFO, L"Step LoadEnvironmentModule: " + std::wstring(kEnvironmentModule));
  if (!manager->AddMoudle(kEnvironmentModule))
    return failWithWindow(L"LoadEnvironmentModule",
                          std::wstring(kEnvironmentModule) + L" could not be loaded (error " + std::to_wstring(GetLastError()) + L")");

  Log(Lumberly::LOG_LEVEL_INFO, L"Step CreateEnvironment: " + std::wstring(kEnvironmentClassId));
  CComPtr<IUnknown> environment;
  if (!manager->GetClassObject(kEnvironmentClassId, reinterpret_cast<void**>(&environment)))
    return failWithWindow(L"CreateEnvironment", L"no module made the environment");

  // ---- Environment start-up ----
  CComPtr<CGlobalEnv> env(dynamic_cast<CGlobalEnv*>(environment.p));
  if (!env) return failWithWindow(L"CreateEnvironment", L"the object made is not the environment");
  // The frame finds its files under "<program folder>\config"; here the program folder is the one that
  // holds the configuration folder, and relative names resolve against it too.
  std::wstring root = config;
  while (root.size() > 1 && (root.back() == L'/' || root.back() == L'\\')) root.pop_back();
  root = root.substr(0, root.find_last_of(L"/\\") == std::wstring::npos ? 0 : root.find_last_of(L"/\\"));
  if (root.empty()) root = L"/";
  CGlobalEnv::SetProgramFolder(root.c_str());
  if (!SetCurrentDirectoryW(root.c_str())) Log(Lumberly::LOG_LEVEL_WARNING, L"Cannot make " + root + L" the current folder");
  env->m_pModuleLoader = loader;

  const std::wstring initName = ctp ? L"InitObjectCTP" : L"InitObject";
  Log(Lumberly::LOG_LEVEL_INFO, L"Step StartUp: " + initName + L" with the program folder " + root);
  if (ctp) {
    int* clientType = nullptr;
    if (GetContextClientType(&clientType)) *clientType = 1;
  }
  // A stopped start-up is not released: the last [CStartrelApp] start line stays the log's last word on it.
  if (!(ctp ? env->InitObjectCTP() : env->InitObject()))
    return failWithWindow(L"StartUp", initName + L" stopped at the step of the last CStartrelApp start line");

  const std::wstring workspace = DefaultWorkspaceName(env);
  Log(Lumberly::LOG_LEVEL_INFO, L"Step MainFrame: the main window with the workspace " + workspace);
  pivotapp::CMainFrame* mainFrame = pivotapp::CreateMainFrame(app, workspace, ctp);
  if (!mainFrame) {
    (ctp ? env->ReleaseObjectCTP() : env->ReleaseObject());
    return failWithWindow(L"MainFrame", L"the main window could not be made");
  }
  DrainMessages();
  SavePictureWhenOffscreen(mainFrame->m_hWnd, folder);
  // The CTP client logs on through its own trading front.
  if (!ctp) pivotapp::RunStartUpLogon(mainFrame->m_hWnd);
  if (pf::ui::IsOffscreen()) {
    g_pictureWindow = mainFrame->m_hWnd;
    g_pictureFolder = folder;
    SetTimer(nullptr, 0, kLivePictureDelayMs, SaveLivePicture);
  }
  Log(Lumberly::LOG_LEVEL_INFO, L"Step MessageLoop: running until the window closes, SIGINT or SIGTERM");
  RunMessageLoop();
  // Ended by a signal: the frame (and the elements of its page) go before the services they use.
  if (app.m_pMainWnd && IsWindow(app.m_pMainWnd->m_hWnd)) app.m_pMainWnd->DestroyWindow();
  app.m_pMainWnd = nullptr;
  DrainMessages();
  Log(Lumberly::LOG_LEVEL_INFO, L"Step Release: " + std::wstring(ctp ? L"ReleaseObjectCTP" : L"ReleaseObject"));
  if (!(ctp ? env->ReleaseObjectCTP() : env->ReleaseObject())) return Fail(L"Release", L"ReleaseObject stopped");
  Log(Lumberly::LOG_LEVEL_INFO, L"Pivotapp finished");
  return 0;
}
