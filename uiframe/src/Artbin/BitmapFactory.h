// The process-wide picture cache served by Artbin. The factory owns every cached object (each held once,
// by its map) and frees them when it goes; callers get borrowed pointers. UI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "FrameInterfaces.h"
#include "gfx/afxgdi.h"
#include "gfx/gdiplus.h"

class CBitmapFactory : public IBitmapFactory {
 public:
  int SetResourceDir(const wchar_t* folder) override;
  CBitmap* GetBitmap(const wchar_t* name) override;
  CBitmap* GetDirBitmap(const wchar_t* folder, const wchar_t* name) override;
  Gdiplus::Bitmap* GetDirImage(const wchar_t* folder, const wchar_t* name) override;
  Gdiplus::Image* LoadImageFile(const wchar_t* path, bool cache) override;

 private:
  std::wstring ResourcePath(const std::wstring& name) const;

  std::map<std::wstring, std::unique_ptr<CBitmap>> m_bitmaps;          // key: relative name, A-Z lowered
  std::map<std::wstring, std::unique_ptr<Gdiplus::Bitmap>> m_dirImages;  // key: folder\name, A-Z lowered
  std::map<std::wstring, std::unique_ptr<Gdiplus::Image>> m_images;      // key: the path as given
  std::wstring m_strResourceDir;
};
