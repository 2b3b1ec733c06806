// The notification-area icon window.
#include "NotifyIconWnd.h"

#include <cwchar>
#include <string>

#include "MissingPiece.h"

BEGIN_MESSAGE_MAP(CNotifyIconWnd, CWnd)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_NOTIFY_ICON_CALLBACK, OnInnerIconNotify)
END_MESSAGE_MAP()

namespace {

void CopyCut(wchar_t* out, size_t size, const wchar_t* text) {
  const size_t n = std::min(std::wcslen(text), size - 1);
  std::wmemcpy(out, text, n);
  out[n] = 0;
}

}  // namespace

CNotifyIconWnd::CNotifyIconWnd() = default;

int CNotifyIconWnd::CreateNotifyIconWnd(CWnd* parent, UINT iconId, const wchar_t* tip, const wchar_t* balloon) {
  // This build has no resource modules to find an icon group in; the icon is added without a picture.
  NoteMissingPiece(L"CNotifyIconWnd", L"Loading icon " + std::to_wstring(iconId) + L" from module resources");
  return CreateNotifyIconWnd(parent, static_cast<HICON>(nullptr), tip, balloon);
}

int CNotifyIconWnd::CreateNotifyIconWnd(CWnd* parent, HICON icon, const wchar_t* tip, const wchar_t* balloon) {
  if (!Create(nullptr, L"", WS_CHILD, RECT{0, 0, 0, 0}, parent, 0)) return 0;
  m_nid = NOTIFYICONDATAW{};
  m_nid.cbSize = 956;
  m_nid.hWnd = m_hWnd;
  m_nid.uID = 0;
  m_nid.uCallbackMessage = WM_NOTIFY_ICON_CALLBACK;
  m_nid.uFlags = NIF_ICON | NIF_MESSAGE;
  m_nid.hIcon = icon;
  if (tip) {
    CopyCut(m_nid.szTip, std::size(m_nid.szTip), tip);
    m_nid.uFlags |= NIF_TIP;
  }
  if (balloon) {
    CopyCut(m_nid.szInfo, std::size(m_nid.szInfo), balloon);
    m_nid.uFlags |= NIF_INFO;
  }
  Shell_NotifyIconW(NIM_ADD, &m_nid);
  return 1;
}

void CNotifyIconWnd::OnDestroy() {
  CWnd::OnDestroy();
  Shell_NotifyIconW(NIM_DELETE, &m_nid);
}
