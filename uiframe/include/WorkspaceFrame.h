// The workspace's MDI child frame and its document. The frame opens a workspace of the page
// configuration, shows one page style at a time in the main view (creating the style's elements by class
// id, placing them in their panels, hiding the previous style's elements the new one does not use) and
// re-places them when the view's size changes. It owns the logic objects of the styles. UI thread.
#pragma once

#include <map>
#include <string>

#include "GlobalEnv.h"
#include "LogicalBase.h"
#include "WorkspaceConfig.h"
#include "mfc/document.h"
#include "mfc/frame.h"

class CViewManager;

enum : UINT { WM_FULL_PAGE_STYLE = 1294 };

class FRAME_EXPORT CWorkspaceFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CWorkspaceFrame)

 public:
  ~CWorkspaceFrame() override;

  int InitWorkspace(const wchar_t* name);
  std::wstring GetWorkspaceName() const { return m_strWorkspaceName; }
  int SetWorkspaceStyle(const wchar_t* name);
  int SetWorkspaceStyle(CComPtr<CWorkspaceStyleNode> style);
  CComPtr<CWorkspaceStyleNode> GetCurrentStyle() const { return m_spCurrentStyle; }
  int ResetClientSize(int width, int height);
  CViewManager* GetViewManager() const;

  CComPtr<ILogicalBase> GetLogical(const wchar_t* styleName);
  CComPtr<ILogicalBase> GetCurrentLogical() const { return m_spCurrentLogical; }
  // Makes a logic object current (null: none). The frame itself never picks one.
  void SetCurrentLogical(ILogicalBase* logic) { m_spCurrentLogical = logic; }
  std::wstring GetStyleNameByLogical(CComPtr<ILogicalBase> logic) const;
  int DoLogicalCommand(UINT message, WPARAM wParam, LPARAM lParam, int* handled);
  int DoLogicalSysCommand(UINT message, WPARAM wParam, LPARAM lParam, int* handled);
  // 0 while no logic object is current.
  int SetWorkspaceParam(IUnknown* param);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  CWorkspaceFrame();

  int OnCreate(LPCREATESTRUCT lpcs);
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  // Shows or creates and places one element of the new style; false ends the switch.
  bool PlaceElement(CViewManager* view, CElementNode* node, IUnknown* moduleLoader);

  CComPtr<CGlobalEnv> m_spEnv;
  std::wstring m_strWorkspaceName;
  CComPtr<CWorkspaceStyleNode> m_spCurrentStyle;
  CComPtr<CWorkspaceNode> m_spWorkspace;
  CComPtr<ILogicalBase> m_spCurrentLogical;
  std::map<std::wstring, CComPtr<ILogicalBase>> m_logicals;
};

class FRAME_EXPORT CWorkspaceDoc : public CDocument {
  DECLARE_DYNCREATE(CWorkspaceDoc)

 public:
  CWorkspaceDoc() = default;
  BOOL OnNewDocument() override { return CDocument::OnNewDocument() ? TRUE : FALSE; }
  void Serialize(void*) {}

 protected:
  DECLARE_MESSAGE_MAP()
};
