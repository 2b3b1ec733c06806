// The main window's size between runs, and the exit of the terminal.
#include <cwchar>
#include <set>

#include "DialogFactory.h"
#include "DuidlgFactory.h"
#include "FrameHelpers.h"
#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "MissingPiece.h"
#include "SysDPI.h"
#include "TradeCmdExeProcessor.h"
#include "TradeCommandCenter.h"
#include "mfc/dialog.h"
#include "win/profile.h"
#include "win/windowpos.h"

namespace {

constexpr SIZE kDefaultRestoreSize{1440, 759};
constexpr int kExitDialogId = 10;
constexpr int kExitConfirmed = 6;  // IDYES

void NoteMissing(const wchar_t* what) { NoteMissingPiece(L"Relaydesk", what); }

std::wstring ReadKey(const wchar_t* section, const wchar_t* key, const std::wstring& file) {
  wchar_t buffer[1001] = {};
  GetPrivateProfileStringW(section, key, L"", buffer, 1000, file.c_str());
  return buffer;
}

// "w,h": exactly two numbers, both above 0.
bool ParseSize(const std::wstring& text, SIZE& size) {
  const size_t comma = text.find(L',');
  if (text.empty() || comma == std::wstring::npos || text.find(L',', comma + 1) != std::wstring::npos) return false;
  size.cx = static_cast<LONG>(std::wcstol(text.c_str(), nullptr, 10));
  size.cy = static_cast<LONG>(std::wcstol(text.c_str() + comma + 1, nullptr, 10));
  return size.cx > 0 && size.cy > 0;
}

SIZE ScaleByDpi(SIZE size) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
  if (!dpi) return size;
  return SIZE{dpi->Scale(size.cx), dpi->Scale(size.cy)};
}

bool Fits(const SIZE& size, const RECT& work) {
  return size.cx <= work.right - work.left && size.cy <= work.bottom - work.top;
}

// Sized and centred in the work area, so a restored window is never off-screen.
void PlaceInWorkArea(HWND window, const SIZE& size, const RECT& work) {
  const int x = work.left + (work.right - work.left - size.cx) / 2;
  const int y = work.top + (work.bottom - work.top - size.cy) / 2;
  SetWindowPos(window, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowMaximised(HWND window) {
  ShowWindow(window, SW_SHOWMINNOACTIVE);
  ShowWindow(window, SW_SHOWMAXIMIZED);
}

HWND MainWindow() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  HWND h = env ? env->m_hMainFrameWnd : nullptr;
  return IsWindow(h) ? h : nullptr;
}

}  // namespace

const PlacementKeys& PlacementKeysOf(int clientType) {
  static const PlacementKeys kKeys[] = {{L"WndSize", L"DlgClient", L"DlgClient"},
                                        {L"WndSizeCTP", L"DlgClientCTP", L"DlgClientCTP"},
                                        {L"WndSizeCTPSim", L"DlgClientCTPSim", L"DlgClientCTPSim"}};
  return kKeys[clientType == 1 || clientType == 2 ? clientType : 0];
}

std::wstring GetCommonConfigPath() {
  return CombinePath(CGlobalEnv::GetProgramFolder().c_str(), L"config\\user\\commonconfig.ini");
}

void CTradeCommandCenter::SavePlacement(int clientType, int width, int height) {
  const float factor = UpdateScaleFactor();
  if (factor != 0) {
    width = static_cast<int>(width / factor);
    height = static_cast<int>(height / factor);
  }
  const PlacementKeys& keys = PlacementKeysOf(clientType);
  const std::wstring value = std::to_wstring(width) + L"," + std::to_wstring(height);
  WritePrivateProfileStringW(keys.sizeSection, keys.sizeKey, value.c_str(), GetCommonConfigPath().c_str());
}

void CTradeCommandCenter::RestorePlacement(int clientType) {
  HWND window = MainWindow();
  if (!window) return;
  const std::wstring file = GetCommonConfigPath();
  const PlacementKeys& keys = PlacementKeysOf(clientType);
  SIZE size{};
  if (!ParseSize(ReadKey(keys.sizeSection, keys.sizeKey, file), size)) {
    ShowMaximised(window);
    return;
  }
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  if (static_cast<int>(GetPrivateProfileIntW(keys.stateSection, L"IsZoomed", 0, file.c_str())) <= 0) {
    size = ScaleByDpi(size);
    if (!Fits(size, work)) {
      ShowMaximised(window);
      return;
    }
    PlaceInWorkArea(window, size, work);
    ShowWindow(window, SW_SHOWMINNOACTIVE);
    ShowWindow(window, SW_SHOWNORMAL);
    return;
  }
  // A stored restore size that is not positive or does not fit falls back to the default, clamped too.
  SIZE restore{};
  if (!ParseSize(ReadKey(keys.stateSection, L"RestoreSize", file), restore)) restore = kDefaultRestoreSize;
  restore = ScaleByDpi(restore);
  restore.cx = std::min<LONG>(restore.cx, work.right - work.left);
  restore.cy = std::min<LONG>(restore.cy, work.bottom - work.top);
  PlaceInWorkArea(window, restore, work);
  ShowWindow(window, SW_HIDE);
  ShowMaximised(window);
}

int CTradeCommandCenter::OnFrameExit(int kind) {
  HWND window = MainWindow();
  RECT client{};
  if (window) GetClientRect(window, &client);
  const int clientType = ClientType();
  const std::wstring file = GetCommonConfigPath();
  const auto writeZoomed = [&](int type) {
    const bool zoomed = IsZoomed(window) || IsIconic(window);
    WritePrivateProfileStringW(PlacementKeysOf(type).stateSection, L"IsZoomed", zoomed ? L"1" : L"0", file.c_str());
  };
  if (clientType == 1 || clientType == 2) {
    if (window) {
      SavePlacement(clientType, client.right - client.left, client.bottom - client.top);
      writeZoomed(clientType);
    }
    // Saved before asking: a cancelled question keeps the frame and the placement written.
    if (kind != 3) NoteMissing(L"log-out question box DlgMessageBox");
    NoteMissing(L"session log-out upload (trade session core)");
    CTradeCmdExeProcessor::ReleaseInstance();
    m_pCmdProcessor = nullptr;
    return 1;
  }
  if (kind == 2) {
    CTradeCmdExeProcessor::ReleaseInstance();
    m_pCmdProcessor = nullptr;
    return 1;
  }
  SavePlacement(0, client.right - client.left, client.bottom - client.top);
  NoteMissing(L"screen layouts, watch-list upload, drawing-line batch and log-out upload on exit");
  if (!window) return 0;
  writeZoomed(0);

  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* dialogs = env ? dynamic_cast<IDialogFactory*>(env->m_pDialogFactory.p) : nullptr;
  if (kind != 1) {
    CDialog* exitDialog = dialogs ? dialogs->GetModalDialog(kExitDialogId, window, 0) : nullptr;
    if (exitDialog) {
      if (exitDialog->DoModal() != kExitConfirmed) return 0;
    } else {
      // Without the exit dialog the user's close is taken as confirmed rather than making the frame unclosable.
      NoteMissing(L"exit dialog CDlgExit");
    }
  }
  ShowWindow(window, SW_HIDE);
  if (dialogs) dialogs->HideAllDialogs();
  if (auto* duidlgs = env ? dynamic_cast<IDuidlgFactory*>(env->m_pDuidlgFactory.p) : nullptr) duidlgs->HideAllDialogs();
  NoteMissing(L"embedded browsers");
  CTradeCmdExeProcessor::ReleaseInstance();
  m_pCmdProcessor = nullptr;
  return 1;
}
