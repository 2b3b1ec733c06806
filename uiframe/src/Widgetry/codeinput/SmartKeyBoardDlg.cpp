// The code-input dialog: its edit reports every change of text, the suggestion list below it follows the
// text, Up and Down move in the list and Enter picks or is reported.
#include <cstring>

#include "GlobalEnv.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/dict/StockDictCenter.h"
#include "SmartKeyBoard.h"
#include "Unknown.h"
#include "Lumberly/Logger.h"
#include "win/input.h"
#include "win/message.h"

namespace {

constexpr UINT kEditId = 1001;
constexpr int kListHeight = 186;

void Narrow(char (&out)[32], const wchar_t* text) {
  const std::string s = WideToGbk(text);
  std::memset(out, 0, sizeof out);
  std::memcpy(out, s.data(), std::min(s.size(), sizeof out - 1));
}

tagTradeStockName RecordOf(const DictKeyboardItem& item) {
  tagTradeStockName r{};
  r.market = static_cast<int16_t>(item.market);
  Narrow(r.code, item.code);
  Narrow(r.name, item.name);
  Narrow(r.pinyin, item.pinyin);
  return r;
}

}  // namespace

LRESULT CInputEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    m_nLastKey = static_cast<UINT>(wParam);
    CSuggestListWnd& list = m_pDlg->List();
    const bool open = list.m_hWnd && list.IsWindowVisible();
    if (wParam == VK_UP || wParam == VK_DOWN) {
      if (open) list.MoveSel(wParam == VK_UP ? -1 : 1);
      return 0;
    }
    if (wParam == VK_RETURN) {
      m_pDlg->OnEnter();
      return 0;
    }
  }
  return CEditCtrl::WindowProc(message, wParam, lParam);
}

CSmartKeyBoardDlg::CSmartKeyBoardDlg() : m_edit(this) {
  m_list.onPick = [this](const DictKeyboardItem& item) { Pick(item); };
}

CSmartKeyBoardDlg::~CSmartKeyBoardDlg() {
  // the list is a pop-up of its own: it goes with the dialog even when it is open
  if (m_list.m_hWnd) m_list.DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

BOOL CSmartKeyBoardDlg::Create(CWnd* parent, std::function<void(UINT, LPARAM)> toElement) {
  m_toElement = std::move(toElement);
  if (!CWnd::Create(AfxRegisterWndClass(0), nullptr, WS_CHILD, {0, 0, 0, 0}, parent, 0)) return FALSE;
  if (!m_edit.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, {0, 0, 0, 0}, this, kEditId)) return FALSE;
  if (!m_list.CreateList(this)) return FALSE;
  std::vector<DictKeyboardItem> items;
  StockDictCenter::GetInstance()->BuildKeyboardItems(items);
  m_list.SetItems(std::move(items));
  return TRUE;
}

bool CSmartKeyBoardDlg::OnEnEditChanged(const std::wstring& text, tagTradeStockName* matched) {
  DictKeyboardItem exact;
  const bool complete = m_list.Match(text, &exact);
  if (matched) *matched = complete ? RecordOf(exact) : tagTradeStockName{};
  return complete;
}

void CSmartKeyBoardDlg::SetEditText(const std::wstring& text) {
  m_bSilent = true;
  m_edit.SetText(CString(text.c_str()));
  m_bSilent = false;
}

void CSmartKeyBoardDlg::HideList() {
  if (m_list.m_hWnd) m_list.ShowWindow(SW_HIDE);
}

void CSmartKeyBoardDlg::PlaceList() {
  RECT rc;
  GetWindowRect(&rc);
  if (m_list.Proposals().empty()) {
    HideList();
    return;
  }
  m_list.SetWindowPos(nullptr, rc.left - 1, rc.bottom, rc.right - rc.left + 20, kListHeight,
                      SWP_NOACTIVATE | SWP_NOZORDER);
  m_list.ShowWindow(SW_SHOWNOACTIVATE);
  m_list.Invalidate(FALSE);
}

void CSmartKeyBoardDlg::Pick(const DictKeyboardItem& item) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) {
    static bool logged = false;
    if (!logged)
      if (CComPtr<Lumberly::CLogger> logger = Lumberly::CLogger::GetLogger(L"Widgetry"))
        logger->WriteLogLine(L"code input: no environment to hand the picked instrument over",
                             Lumberly::LOG_LEVEL_INFO);
    logged = true;
    return;
  }
  CPackager<tagTradeStockName>* package = new CPackager<tagTradeStockName>;
  package->m_data = RecordOf(item);
  const int ticket = env->DepositObject(package);
  if (m_toElement) m_toElement(kSmartStockSelected, ticket);
}

void CSmartKeyBoardDlg::OnEnter() {
  const bool open = m_list.m_hWnd && m_list.IsWindowVisible();
  if (open && m_list.GetCurSel() >= 0) {
    const DictKeyboardItem item = m_list.Proposals()[static_cast<size_t>(m_list.GetCurSel())];
    Pick(item);
  } else if (m_toElement) {
    m_toElement(WM_NOTIFY, kSmartEnter);
  }
}

LRESULT CSmartKeyBoardDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == EN_CHANGE && LOWORD(wParam) == kEditId && !m_bSilent) {
        std::wstring text;
        m_edit.GetText(text);
        OnEnEditChanged(text, nullptr);
        if (text.empty()) HideList();
        else PlaceList();
        if (m_toElement) m_toElement(kSmartEditChanged, 0);
        return 0;
      }
      break;
    case WM_SIZE: {
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      RECT client;
      GetClientRect(&client);
      m_edit.MoveWindow(&client);
      return r;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
