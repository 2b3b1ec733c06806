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
  virtual int ProcessKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

class IAddChoiceKeyBoardManager : public CUnknown {
 public:
  virtual int InitObject() = 0;
  virtual int ReleaseObject() = 0;
};

class ICommandCenter : public CUnknown {
 public:
  // Sets *result to 1 first; for key-downs, nonzero when a hot key took the key.
  virtual int HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, int* result) = 0;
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

// A dialog of the common dialogs library made by id through its factory.
class IDuiDialog : public CUnknown {
 public:
  // The dialog takes its own reference on the parameter.
  virtual void SetParam(IUnknown* param) = 0;
  // Shows the dialog modally and returns when it closes.
  virtual int DoModal() = 0;
};

// The dialog factory of the common dialogs library (environment slot 17, m_pDuidlgFactory).
class IDuidlgFactory : public CUnknown {
 public:
  // Null when the id is unknown or the dialog cannot be made.
  virtual CComPtr<IDuiDialog> CreateModalDialog(int id, HWND owner) = 0;
};
