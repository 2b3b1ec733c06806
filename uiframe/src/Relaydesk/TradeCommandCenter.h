// The command center: the main frame's message handler for everything that is not drawing. UI thread,
// except the initialisation body, which runs on a short-lived worker thread guarded by m_hIdleEvent.
#pragma once

#include <atomic>
#include <string>

#include "FrameInterfaces.h"
#include "win/rect.h"

class CTradeCmdExeProcessor;
class CGlobalEnv;

// Messages the main frame hands over.
inline constexpr UINT WM_RUN_COMMAND = 1300;
inline constexpr UINT WM_COMMAND_CENTER_PREPARE = 1303;
inline constexpr UINT WM_FRAME_LOADED = 1306;
inline constexpr UINT WM_FRAME_READY = 1307;
inline constexpr UINT WM_EXECUTE_NAMED_FUNCTION = 1313;
inline constexpr UINT WM_REGISTER_BOSS_KEY = 1319;
inline constexpr UINT WM_REINITIALISE = 1320;
inline constexpr UINT WM_CHECK_CONFIG_RIGHTS = 1321;
inline constexpr UINT WM_FRAME_EXIT = 1325;
inline constexpr UINT WM_RELOAD_COMMANDS = 1412;

// The three clients keep separate placements in commonconfig.ini.
struct PlacementKeys {
  const wchar_t* sizeSection;
  const wchar_t* sizeKey;
  const wchar_t* stateSection;
};
const PlacementKeys& PlacementKeysOf(int clientType);

class CTradeCommandCenter : public ICommandCenter {
 public:
  CTradeCommandCenter();
  CTradeCommandCenter(const CTradeCommandCenter&) = delete;
  CTradeCommandCenter& operator=(const CTradeCommandCenter&) = delete;
  ~CTradeCommandCenter() override;

  int HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, int* result) override;
  int RegisterBusinessFunctions() override;

  // Window placement and exit.
  void SavePlacement(int clientType, int width, int height);
  void RestorePlacement(int clientType);
  int OnFrameExit(int kind);

  // Starts the initialisation on a worker thread (on this thread when none can be made); false when one is
  // already running.
  void StartInitialisation();
  // Waits until no initialisation runs (tests and the end).
  void WaitIdle();

 private:
  int Prepare();
  int FrameReady(WPARAM wParam);
  int Reinitialise();
  int RunCommand(WPARAM wParam, LPARAM lParam);
  void LoadCommandTable();
  float UpdateScaleFactor();
  static void InitialisationBody(CTradeCommandCenter* self);
  static int ClientType();

  CTradeCmdExeProcessor* m_pCmdProcessor = nullptr;
  IUnknown* m_pFuncroster = nullptr;  // the business-function registry, not built yet
  float m_fScale = 1.0f;
  HANDLE m_hIdleEvent = nullptr;
  std::atomic<int> m_nRunning{0};
};

// The user's commonconfig.ini under the program folder.
std::wstring GetCommonConfigPath();
