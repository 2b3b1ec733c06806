// The element event processor: turns an element's named event, or a configured command, into a page
// style switch and 1283 messages to the target elements of the shown page. UI thread only; no locks.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ElementEventProcessorBase.h"
#include "ElementEvents.h"
#include "FrameInterfaces.h"
#include "GlobalEnv.h"
#include "WorkspaceConfig.h"
#include "markup/Markup.h"

class FRAME_EXPORT CEventProcessor : public CElementEventProcessorBase {
 public:
  // Element name -> (element node, tab element whose tab page holds it; none on the page itself).
  using PageElementMap = std::map<std::wstring, std::pair<CComPtr<CElementNode>, CComPtr<CElementNode>>>;
  using NodeList = std::vector<CComPtr<CElementNode>>;

  int InitObject() override;
  int ReleaseObject() override;
  int EventProcessor(const wchar_t* source, const wchar_t* event, const wchar_t* param, const wchar_t* kind,
                     const wchar_t* addition) override;
  int EventProcessorEx(_EVENT_DATA_* data, const wchar_t* param) override;
  int SetDefaultFocusForCurrentStyle() override;
  void SetExtOperDelegate(IEventProcessorExtOper* delegate) override;
  int ExcuteBackSpace() override;

  // Shared lookups.
  CComPtr<CWorkspaceStyleNode> GetCurrentStyle();
  CComPtr<IElementEventTarget> FindElementContainer(CElementNode* node, const std::wstring& name);
  bool IsCustomPageStyle(const std::wstring& name);
  PageElementMap* GetPageElementMap(CWorkspaceStyleNode* style, NodeList* nodes);
  std::vector<std::pair<CComPtr<CElementNode>, CComPtr<CElementNode>>> ExpandTabElement(CWorkspaceStyleNode* style,
                                                                                         const std::wstring& tab);

  std::wstring ResolveTargetStyle(const std::wstring& current, const std::wstring& target);
  bool LoadVisitedStyles();
  int SaveVisitedStyles();
  // The file the visited styles are kept in between runs.
  std::wstring VisitedStylesPath() const;

  const std::vector<std::wstring>& VisitedStyles() const { return m_visited; }

 private:
  // What the framework's base processor offers; reached through the custom-layout service.
  CComPtr<IElementEventTarget> GetElement(const std::wstring& name);
  int ChangeStyle(const std::wstring& style, const wchar_t* window, int* changed, int kind);

  int DeliverElementEvent(CElementNode* node, const std::wstring& name, const std::wstring& commandItem,
                          const std::wstring& param, const std::wstring& addition, const std::wstring& sourceStyle,
                          const std::wstring& targetStyle);
  int SendElementMessage(DWORD id, UINT message, WPARAM wParam, LPARAM lParam);
  std::wstring MakeTabParameter(CElementNode* node, const std::wstring& param);
  void ApplyElementProperties(CElementNode* node);
  CConfigOperator* ConfigOperator();

  std::vector<std::wstring> m_visited;  // full style names, oldest first
  CMarkup m_visitedDoc;
  std::wstring m_strUser;
};

constexpr wchar_t kTabStyleElementClassId[] = L"{65724182-A1C7-2761-15F5-95CBA4C3AAD2}";
