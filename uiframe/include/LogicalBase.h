// The logic object of a page style: it may take the page's commands and input before the elements do,
// and reaches the page's elements through the main view. UI thread.
#pragma once

#include <string>

#include "ElementContainer.h"
#include "Unknown.h"
#include "win/comptr.h"

class CViewManager;

class ILogicalBase : public CUnknown {
 public:
  virtual int OnState(int state) = 0;
  virtual int OnSetParam(IUnknown* param) = 0;
  // *handled nonzero: the message is taken; result 0: the message is refused.
  virtual int ProcessCmd(UINT message, WPARAM wParam, LPARAM lParam, int* handled) = 0;
  virtual int ProcessSysCmd(UINT message, WPARAM wParam, LPARAM lParam, int* handled) = 0;
  virtual std::wstring GetStyleName() = 0;
};

class FRAME_EXPORT CLogicalBase : public ILogicalBase {
 public:
  CLogicalBase() = default;
  CLogicalBase(const CLogicalBase& other) = default;
  CLogicalBase& operator=(const CLogicalBase& other) = default;
  ~CLogicalBase() override = default;

  int OnState(int) override { return 1; }
  int OnSetParam(IUnknown*) override { return 1; }
  int ProcessCmd(UINT, WPARAM, LPARAM, int* handled) override;
  int ProcessSysCmd(UINT, WPARAM, LPARAM, int* handled) override;
  // The style this object was made for, as the workspace frame knows it; empty when it does not.
  std::wstring GetStyleName() override;

 protected:
  DWORD GetElementID(const wchar_t* name);
  CComPtr<CElementContainer> GetElement(DWORD id);
  CComPtr<CElementContainer> GetElement(const wchar_t* name);
  int PostMessageW(DWORD id, UINT message, WPARAM wParam, LPARAM lParam);
  int SendMessageW(DWORD id, UINT message, WPARAM wParam, LPARAM lParam);
  // Lays the current style out again at the workspace frame's own client size.
  int ResetScreenLayout();

 private:
  CViewManager* GetViewManager();
};
