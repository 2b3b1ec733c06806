// The framework's default element event processor: it accepts every event and does nothing, and offers
// the lookups and the page-style switch the full processor builds on (elements by name through the
// custom-layout service, element container windows through the main view). UI thread only.
#pragma once

#include "ElementContainer.h"
#include "ElementContainerWnd.h"
#include "ElementEvents.h"
#include "FrameInterfaces.h"
#include "WorkspaceConfig.h"
#include "win/comptr.h"

class FRAME_EXPORT CElementEventProcessorBase : public IElementEventProcessor {
 public:
  CElementEventProcessorBase() = default;
  CElementEventProcessorBase(const CElementEventProcessorBase& other) = default;
  CElementEventProcessorBase& operator=(const CElementEventProcessorBase& other) = default;
  ~CElementEventProcessorBase() override = default;

  int InitObject() override { return 1; }
  int ReleaseObject() override { return 1; }
  int EventProcessor(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*) override {
    return 1;
  }
  int EventProcessorEx(_EVENT_DATA_*, const wchar_t*) override { return 1; }
  int SetDefaultFocusForCurrentStyle() override { return 1; }
  void SetExtOperDelegate(IEventProcessorExtOper*) override {}
  int ExcuteBackSpace() override { return 1; }

  // The container window hosting the element of that name; null for a null or empty name or without a
  // main view.
  static CElementContainerWnd* GetContainerWnd(const wchar_t* name);
  // The container window registered last for a window kind (2 to 4); null otherwise.
  static CElementContainerWnd* GetContainerWndByType(int kind);
  // The element of that name as the custom-layout service knows it; empty when it has none.
  CComPtr<CElementContainer> GetElement(const wchar_t* name);
  CComPtr<CElementNode> GetElementNode(const wchar_t*, const wchar_t*) { return nullptr; }
  // Switches a workspace window (kinds 2 to 4) or, for kind 1, the main custom page layout, to `style`.
  int ChangeStyle(const wchar_t* style, const wchar_t* windowName, int& changed, int kind);
};
