// Interfaces through which the frame reaches services of other libraries. Each begins with the seven
// operations of CUnknown; the operations listed here are the leading ones, in order; a library that
// implements one may append further operations after them.
#pragma once

#include <string>

#include "Unknown.h"
#include "win/comptr.h"

class CBitmap;
namespace Gdiplus {
class Bitmap;
class Image;
}  // namespace Gdiplus
struct _EVENT_DATA_;
class IEventProcessorExtOper;

class IKeyward : public CUnknown {
 public:
  // Discards the keyboard mapping table and makes a new one; nonzero when made.
  virtual int InitObject() = 0;
  // Destroys the wizard window and frees the table; 1.
  virtual int ReleaseObject() = 0;
  // Hands a keyboard message another window did not use to the wizard; 0 when the wizard cannot be made.
  virtual int ProcessKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Opens the wizard (show is ignored: it always shows); 0 when it cannot be made.
  virtual int ShowWizard(int show, int anchored, int x, int y) = 0;
  virtual int ShowWizardInAddMode(int show, int anchored, int x, int y, HWND reference) = 0;
};

class IAddChoiceKeyBoardManager : public CUnknown {
 public:
  virtual int InitObject() = 0;
  virtual int ReleaseObject() = 0;
  virtual int ProcessKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Owner null means the environment's wizard owner; another owner than last time rebuilds the wizard.
  virtual int ShowWizard(RECT rect, int centre, int groupIndex, bool tempMode, HWND owner) = 0;
  virtual int IsWizardVisible() = 0;
};

class ICommandCenter : public CUnknown {
 public:
  // Sets *result to 1 first; for key-downs, nonzero when a hot key took the key.
  virtual int HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, int* result) = 0;
  // Registers the business-function registry's items; 1.
  virtual int RegisterBusinessFunctions() = 0;
};

// A counted wide string: names of commands and business functions travel in it through the hand-off table.
class CSmartString : public CUnknown {
 public:
  CSmartString() = default;
  explicit CSmartString(std::wstring text) : m_strText(std::move(text)) {}
  std::wstring m_strText;
};

class IElementEventProcessor : public CUnknown {
 public:
  virtual int InitObject() = 0;
  virtual int ReleaseObject() = 0;
  virtual int EventProcessor(const wchar_t* source, const wchar_t* event, const wchar_t* param, const wchar_t* kind,
                             const wchar_t* addition) = 0;
  virtual int EventProcessorEx(_EVENT_DATA_* data, const wchar_t* param) = 0;
  virtual int SetDefaultFocusForCurrentStyle() = 0;
  virtual void SetExtOperDelegate(IEventProcessorExtOper* delegate) = 0;
  virtual int ExcuteBackSpace() = 0;
};

class IBitmapFactory : public CUnknown {
 public:
  virtual int SetResourceDir(const wchar_t* folder) = 0;
  virtual CBitmap* GetBitmap(const wchar_t* name) = 0;
  virtual CBitmap* GetDirBitmap(const wchar_t* folder, const wchar_t* name) = 0;
  virtual Gdiplus::Bitmap* GetDirImage(const wchar_t* folder, const wchar_t* name) = 0;
  virtual Gdiplus::Image* LoadImageFile(const wchar_t* path, bool cache) = 0;
};

class IKeyStore : public CUnknown {
 public:
  virtual int GetKeyValue(const std::wstring& key, std::wstring* value) = 0;
  virtual int SetKeyValue(const std::wstring& key, const std::wstring& value) = 0;
  virtual int SaveKeyFile() = 0;
};
