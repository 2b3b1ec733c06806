#include "DDuidlgFactory.h"

#include <algorithm>

#include "DialogFactory.h"
#include "DuiWindowTable.h"
#include "Lumberly/Logger.h"
#include "win/message.h"
#include "win/window.h"
#include "win/windowpos.h"
#include "win/input.h"

namespace {

void TradeLog(const std::wstring& text) {
  Lumberly::CLogger::GetLogger(L"TradeLog")->WriteLogLine(text.c_str(), Lumberly::LOG_LEVEL_INFO);
}

HWND LiveWindow(DuiLib::CWindowWnd* window) {
  HWND hwnd = DuiWindowHandle(window);
  return hwnd && ::IsWindow(hwnd) ? hwnd : nullptr;
}

}  // namespace

int DDuidlgFactory::Close(Registry& registry, UINT id) {
  const auto it = registry.find(id);
  if (it == registry.end()) return 0;
  DuiLib::CWindowWnd* window = it->second;
  registry.erase(it);  // first: the window may forget itself while it closes
  if (HWND hwnd = LiveWindow(window)) ::SendMessage(hwnd, WM_CLOSE, 0, 0);
  return 0;
}

int DDuidlgFactory::CloseModalDialog(UINT id, int) { return Close(m_mapModalDlg, id); }
int DDuidlgFactory::CloseModelessDialog(UINT id, int) { return Close(m_mapModelessDlg, id); }
int DDuidlgFactory::CloseSingleDialog(UINT id, int) { return Close(m_mapSingleDlg, id); }

DuiLib::CWindowWnd* DDuidlgFactory::GetModalDialog(UINT id, HWND parent, bool notifySkin) {
  TradeLog(L"[dialog factory]:modal dialog " + std::to_wstring(id));
  DuiLib::CWindowWnd* window = CreateDuiWindowById(id, false, parent);
  m_mapModalDlg[id] = window;
  if (notifySkin && window) m_vecSkinNotifyDlg.push_back(window);
  return window;
}

DuiLib::CWindowWnd* DDuidlgFactory::CreateModelessDialog(UINT id, int, bool notifySkin) {
  TradeLog(L"[dialog factory]:create dialog " + std::to_wstring(id));
  DuiLib::CWindowWnd* window = CreateDuiWindowById(id, true, nullptr);
  if (notifySkin && window) m_vecSkinNotifyDlg.push_back(window);
  return window;
}

DuiLib::CWindowWnd* DDuidlgFactory::GetSingleDialog(UINT id, int reserved) {
  if (DuiLib::CWindowWnd* found = FindSingleDialog(id, reserved)) return found;
  DuiLib::CWindowWnd* window = CreateDuiWindowById(id, true, nullptr);
  m_mapSingleDlg[id] = window;
  return window;
}

int DDuidlgFactory::DestroyModelessDialog(UINT id, int) {
  const auto it = m_mapModelessDlg.find(id);
  if (it == m_mapModelessDlg.end()) return 0;
  DuiLib::CWindowWnd* window = it->second;
  m_mapModelessDlg.erase(it);
  DestroyDuiWindowObject(window);
  return 0;
}

DuiLib::CWindowWnd* DDuidlgFactory::FindSingleDialog(UINT id, int) {
  const auto it = m_mapSingleDlg.find(id);
  return it == m_mapSingleDlg.end() ? nullptr : it->second;
}

int DDuidlgFactory::IsModalDialogAlive(UINT id) {
  const auto it = m_mapModalDlg.find(id);
  if (it == m_mapModalDlg.end()) return 0;
  if (LiveWindow(it->second)) return 1;
  m_mapModalDlg.erase(it);
  return 0;
}

void DDuidlgFactory::NotifyClientSkinChange() {
  for (DuiLib::CWindowWnd* window : m_vecSkinNotifyDlg)
    if (HWND hwnd = LiveWindow(window)) ::PostMessage(hwnd, WM_CLIENT_SKIN_CHANGED, 0, 0);
}

void DDuidlgFactory::HideAllDialogs() {
  for (Registry* registry : {&m_mapModelessDlg, &m_mapSingleDlg})
    for (auto& [id, window] : *registry)
      if (HWND hwnd = LiveWindow(window)) ::ShowWindow(hwnd, SW_HIDE);
}

void DDuidlgFactory::EnableAllDialogs(bool enable) {
  for (Registry* registry : {&m_mapModalDlg, &m_mapModelessDlg, &m_mapSingleDlg})
    for (auto& [id, window] : *registry)
      if (HWND hwnd = LiveWindow(window)) ::EnableWindow(hwnd, enable ? TRUE : FALSE);
}

void DDuidlgFactory::ForgetDialog(DuiLib::CWindowWnd* window) {
  if (!window) return;
  for (Registry* registry : {&m_mapModalDlg, &m_mapModelessDlg, &m_mapSingleDlg})
    std::erase_if(*registry, [&](const auto& entry) { return entry.second == window; });
  std::erase(m_vecSkinNotifyDlg, window);
}
