// A page for the event processor: a private copy of the configuration with test page styles, the
// environment with the real configuration operator, a custom-layout service over those styles, and
// elements hosted by message-only windows that record every 1283 package they take.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ElementEvents.h"
#include "FrameFixture.h"
#include "FrameInterfaces.h"
#include "GlobalEnv.h"
#include "WorkspaceConfig.h"
#include "win/window.h"

namespace eventtest {

struct Delivery {
  std::wstring element;
  DWORD id = 0;
  std::wstring command, argument, param, addition, source, target;
};

class TestElement : public IElementEventTarget {
 public:
  // `windowed` false gives a framework element id that no window answers.
  TestElement(std::wstring name, bool windowed, std::vector<Delivery>* log);
  ~TestElement() override;
  DWORD GetID() override { return m_id; }
  int SetFocus() override;
  int SetValue(const wchar_t* key, const wchar_t* value) override;

  std::wstring m_name;
  DWORD m_id = 0;
  HWND m_window = nullptr;
  std::vector<Delivery>* m_log;
  std::vector<std::pair<std::wstring, std::wstring>> m_values;
  int m_focus = 0;
};

class TestLayoutBed : public ICustomLayoutBed<IElementEventTarget> {
 public:
  int GetCurrentStyle(CWorkspaceStyleNode** out, int) override;
  int GetStyleByName(const wchar_t* name, CWorkspaceStyleNode** out) override;
  int GetElementByName(const wchar_t* name, IElementEventTarget** out) override;
  int ChangeStyle(const wchar_t* style, const wchar_t*, int* changed, int) override;

  CComPtr<CWorkspaceNode> m_workspace;
  CComPtr<CWorkspaceStyleNode> m_current;
  std::map<std::wstring, CComPtr<TestElement>> m_elements;
  std::vector<std::wstring> m_switches;
};

class EventPage : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new processor made by class id, initialised and installed in the environment.
  void MakeProcessor();
  void ReleaseProcessor();
  void Show(const wchar_t* style);
  TestElement* Element(const std::wstring& name) { return m_bed->m_elements[name]; }
  std::wstring VisitedFile() const;

  frametest::ShippedConfigCopy m_config;
  CComPtr<CGlobalEnv> m_env;
  CComPtr<CConfigOperator> m_operator;
  CComPtr<TestLayoutBed> m_bed;
  CComPtr<IElementEventProcessor> m_processor;
  std::vector<Delivery> m_deliveries;
};

}  // namespace eventtest
