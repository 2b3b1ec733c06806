// CDialog: templates from code, creation with WM_INITDIALOG, the modal loop
// and the dialog keys.
#include "mfc/dialog.h"

#include <map>
#include <mutex>
#include <string>

#include "gfx/gdi.h"
#include "mfc/winthread.h"

namespace {

struct StoredTemplate {
  DLGTEMPLATE head;
  std::wstring caption;
  bool hasCaption;
  std::wstring face;
  WORD pointSize;
  PfDialogTemplate View() const {
    return PfDialogTemplate{head, hasCaption ? caption.c_str() : nullptr, face.c_str(), pointSize};
  }
};

struct TemplateTable {
  std::mutex m;
  std::map<UINT, StoredTemplate> byId;
};

TemplateTable& Templates() {
  static TemplateTable* t = new TemplateTable;
  return *t;
}

bool SameTemplate(const StoredTemplate& a, const StoredTemplate& b) {
  return a.head.style == b.head.style && a.head.dwExtendedStyle == b.head.dwExtendedStyle && a.head.x == b.head.x &&
         a.head.y == b.head.y && a.head.cx == b.head.cx && a.head.cy == b.head.cy && a.caption == b.caption &&
         a.hasCaption == b.hasCaption && a.face == b.face && a.pointSize == b.pointSize;
}

bool FindTemplate(UINT id, StoredTemplate* out) {
  TemplateTable& t = Templates();
  std::lock_guard lock(t.m);
  auto it = t.byId.find(id);
  if (it == t.byId.end()) return false;
  *out = it->second;
  return true;
}

constexpr wchar_t kDialogClass[] = L"PfDialog";
constexpr DWORD kErrorResourceNotFound = 1814;  // ERROR_RESOURCE_NAME_NOT_FOUND

bool EnsureDialogClass() {
  static const bool ok = [] {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kDialogClass;
    return ::RegisterClass(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return ok;
}

// The first enabled, visible WS_TABSTOP child, in z-order.
HWND FirstTabStop(HWND dlg) {
  for (HWND c = ::GetTopWindow(dlg); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    const auto style = static_cast<DWORD>(::GetWindowLong(c, GWL_STYLE));
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return c;
  }
  return nullptr;
}

// The next (or previous) tab stop after `from` among the dialog's children, wrapping.
HWND NextTabStop(HWND dlg, HWND from, bool previous) {
  std::vector<HWND> stops;
  for (HWND c = ::GetTopWindow(dlg); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    const auto style = static_cast<DWORD>(::GetWindowLong(c, GWL_STYLE));
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) stops.push_back(c);
  }
  if (stops.empty()) return nullptr;
  HWND top = from;
  while (top && ::GetParent(top) != dlg) top = ::GetParent(top);
  size_t i = 0;
  while (i < stops.size() && stops[i] != top) ++i;
  if (i == stops.size()) return previous ? stops.back() : stops.front();
  return previous ? stops[(i + stops.size() - 1) % stops.size()] : stops[(i + 1) % stops.size()];
}

}  // namespace

namespace pf {

BOOL RegisterDialogTemplate(UINT id, const PfDialogTemplate& tmpl) {
  StoredTemplate s{tmpl.head, tmpl.caption ? tmpl.caption : L"", tmpl.caption != nullptr,
                   tmpl.faceName ? tmpl.faceName : L"MS Shell Dlg", tmpl.pointSize ? tmpl.pointSize : WORD{8}};
  TemplateTable& t = Templates();
  std::lock_guard lock(t.m);
  auto [it, added] = t.byId.emplace(id, s);
  if (added || SameTemplate(it->second, s)) return TRUE;
  SetLastError(ERROR_ALREADY_EXISTS);
  return FALSE;
}

SIZE DialogBaseUnits(WORD pointSize) {
  const int height = MulDiv(pointSize ? pointSize : 8, 96, 72);  // the font's pixel height at 96 DPI
  return SIZE{(height * 6 + 5) / 11, height + 2};                  // 8 pt: 6 x 13
}

}  // namespace pf

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {
  m_nIDHelp = nIDTemplate;
}

CDialog::~CDialog() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

BOOL CDialog::CreateFromTemplate(const PfDialogTemplate& tmpl, HWND hWndOwner) {
  if (!EnsureDialogClass()) return FALSE;
  const SIZE base = pf::DialogBaseUnits(tmpl.pointSize);
  const DWORD style = tmpl.head.style & 0xFFFF0000u;  // the low word holds dialog styles
  const bool visible = (style & WS_VISIBLE) != 0;
  const int x = MulDiv(tmpl.head.x, base.cx, 4);
  const int y = MulDiv(tmpl.head.y, base.cy, 8);
  const int cx = MulDiv(tmpl.head.cx, base.cx, 4);
  const int cy = MulDiv(tmpl.head.cy, base.cy, 8);
  if (!CreateEx(tmpl.head.dwExtendedStyle, kDialogClass, tmpl.caption, style & ~WS_VISIBLE, x, y, cx, cy, hWndOwner,
                nullptr, nullptr))
    return FALSE;
  HWND self = m_hWnd;
  const LRESULT focusDefault = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(FirstTabStop(self)), 0);
  if (!::IsWindow(self) || m_hWnd != self) return FALSE;  // destroyed by its own OnInitDialog
  if (tmpl.head.style & DS_CENTER) CenterWindow();
  if (visible) {
    ShowWindow(SW_SHOWNORMAL);
    if (focusDefault) {
      HWND first = FirstTabStop(self);
      ::SetFocus(first ? first : self);
    }
  }
  return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_nIDTemplate = nIDTemplate;
  if (pParentWnd) m_pParentWnd = pParentWnd;
  StoredTemplate t;
  if (!FindTemplate(nIDTemplate, &t)) {
    SetLastError(kErrorResourceNotFound);
    return FALSE;
  }
  return CreateFromTemplate(t.View(), SafeHwnd(m_pParentWnd));
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  if (!lpDialogTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (pParentWnd) m_pParentWnd = pParentWnd;
  return CreateFromTemplate(PfDialogTemplate{*lpDialogTemplate}, SafeHwnd(m_pParentWnd));
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  m_lpDialogTemplate = lpDialogTemplate;
  if (pParentWnd) m_pParentWnd = pParentWnd;
  return lpDialogTemplate != nullptr;
}

INT_PTR CDialog::DoModal() {
  if (m_hWnd || m_bModalLoop) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return -1;
  }
  PfDialogTemplate tmpl{};
  StoredTemplate stored;
  if (m_lpDialogTemplate) {
    tmpl = PfDialogTemplate{*m_lpDialogTemplate};
  } else if (FindTemplate(m_nIDTemplate, &stored)) {
    tmpl = stored.View();
  } else {
    SetLastError(kErrorResourceNotFound);
    return -1;
  }
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND owner = parent && ::IsWindow(parent->m_hWnd) ? ::GetAncestor(parent->m_hWnd, GA_ROOT) : nullptr;
  if (owner && ::GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) owner = nullptr;
  tmpl.head.style |= WS_VISIBLE;  // shown when the loop starts, whatever the template says
  tmpl.head.style &= ~static_cast<DWORD>(WS_CHILD);
  // the owner is disabled before the dialog exists, as the original does
  const bool enableOwner = owner && ::IsWindowEnabled(owner);
  if (enableOwner) ::EnableWindow(owner, FALSE);
  m_nModalResult = -1;
  m_bModalLoop = true;
  HWND self = nullptr;
  if (CreateFromTemplate(tmpl, owner)) {
    self = m_hWnd;
    if (m_bModalLoop) {  // EndDialog in OnInitDialog ends it before the loop
      pf::RunModalLoop(
          nullptr, [this, self] { return !m_bModalLoop || !::IsWindow(self); },
          [](MSG& msg) -> bool {
            CWinThread* thread = AfxGetThread();
            return thread ? thread->PreTranslateMessage(&msg) != FALSE : WalkPreTranslateTree(nullptr, &msg) != FALSE;
          });
    }
  }
  m_bModalLoop = false;
  if (enableOwner && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
  if (self && ::IsWindow(self) && m_hWnd == self) {
    if (owner && ::IsWindow(owner) && ::GetActiveWindow() == self) ::SetActiveWindow(owner);
    ::SetWindowPos(self, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    DestroyWindow();
  }
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  if (m_bModalLoop) {
    m_bModalLoop = false;
    if (m_hWnd) PostMessage(WM_NULL);  // wakes a loop waiting for input
  } else if (m_hWnd) {
    ShowWindow(SW_HIDE);
  }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL) { return TRUE; }  // no data exchange objects: DoDataExchange binds nothing
void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE: {
      HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
      if (cancel && !::IsWindowEnabled(cancel)) return 0;  // a disabled Cancel keeps the dialog
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case DM_GETDEFID:
      return GetDefID();
    case DM_SETDEFID:
      m_nDefID = static_cast<UINT>(wParam);
      return TRUE;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message != WM_KEYDOWN || !m_hWnd) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  const WPARAM key = pMsg->wParam;
  if (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB) return FALSE;
  if (pMsg->hwnd != m_hWnd) {
    const auto code = static_cast<UINT>(::SendMessage(pMsg->hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(pMsg)));
    if (code & DLGC_WANTALLKEYS) return FALSE;
    if (key == VK_TAB && (code & DLGC_WANTTAB)) return FALSE;
  }
  HWND self = m_hWnd;
  switch (key) {
    case VK_ESCAPE:
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), reinterpret_cast<LPARAM>(::GetDlgItem(self, IDCANCEL)));
      return TRUE;
    case VK_RETURN: {
      const UINT id = LOWORD(static_cast<DWORD>(SendMessage(DM_GETDEFID)));
      HWND button = ::GetDlgItem(self, static_cast<int>(id));
      if (button && !::IsWindowEnabled(button)) return TRUE;
      SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), reinterpret_cast<LPARAM>(button));
      return TRUE;
    }
    default:
      if (GetKeyState(VK_SHIFT) < 0) PrevDlgCtrl();
      else NextDlgCtrl();
      return TRUE;
  }
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
  if (!lpRect) return;
  const SIZE base = pf::DialogBaseUnits(8);
  lpRect->left = MulDiv(lpRect->left, base.cx, 4);
  lpRect->right = MulDiv(lpRect->right, base.cx, 4);
  lpRect->top = MulDiv(lpRect->top, base.cy, 8);
  lpRect->bottom = MulDiv(lpRect->bottom, base.cy, 8);
}

void CDialog::NextDlgCtrl() const {
  if (HWND next = NextTabStop(m_hWnd, ::GetFocus(), false)) ::SetFocus(next);
}
void CDialog::PrevDlgCtrl() const {
  if (HWND prev = NextTabStop(m_hWnd, ::GetFocus(), true)) ::SetFocus(prev);
}
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl) ::SetFocus(pWndCtrl->m_hWnd);
}
