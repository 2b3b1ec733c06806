// The bitmap factory: pictures loaded from files once and then handed out by name for the rest of the run.
// UI thread only; GDI+ must be started by the host first.
#include "BitmapFactory.h"

#include <string>

#include "win/path.h"

namespace {

// Only A-Z are lowered, so two spellings of one name fold to one key whatever else they hold.
std::wstring LowerAscii(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return text;
}

}  // namespace

int CBitmapFactory::SetResourceDir(const wchar_t* folder) {
  m_strResourceDir = folder ? folder : L"";
  return 1;
}

std::wstring CBitmapFactory::ResourcePath(const std::wstring& name) const {
  wchar_t path[MAX_PATH] = {};
  if (!PathCombineW(path, m_strResourceDir.c_str(), name.c_str())) return {};
  return path;
}

CBitmap* CBitmapFactory::GetBitmap(const wchar_t* name) {
  if (!name) return nullptr;
  const std::wstring key = LowerAscii(name);
  if (const auto it = m_bitmaps.find(key); it != m_bitmaps.end()) return it->second.get();
  const std::wstring path = ResourcePath(name);
  if (path.empty()) return nullptr;
  HANDLE loaded = LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE);
  if (!loaded) return nullptr;  // not cached: the next request tries again
  auto bitmap = std::make_unique<CBitmap>();
  bitmap->Attach(loaded);
  return m_bitmaps.emplace(key, std::move(bitmap)).first->second.get();
}

CBitmap* CBitmapFactory::GetDirBitmap(const wchar_t* folder, const wchar_t* name) {
  if (!folder || !name) return nullptr;
  return GetBitmap((std::wstring(folder) + L"\\" + name).c_str());
}

Gdiplus::Bitmap* CBitmapFactory::GetDirImage(const wchar_t* folder, const wchar_t* name) {
  if (!folder || !name) return nullptr;
  const std::wstring name2 = std::wstring(folder) + L"\\" + name;
  const std::wstring key = LowerAscii(name2);
  if (const auto it = m_dirImages.find(key); it != m_dirImages.end()) return it->second.get();
  const std::wstring path = ResourcePath(name2);
  if (path.empty()) return nullptr;
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(path.c_str(), FALSE);
  if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return m_dirImages.emplace(key, std::move(bitmap)).first->second.get();
}

Gdiplus::Image* CBitmapFactory::LoadImageFile(const wchar_t* path, bool cache) {
  if (path) {
    if (const auto it = m_images.find(path); it != m_images.end()) return it->second.get();
  }
  if (!path) return nullptr;
  std::string bytes;
  if (!win::ReadWholeFile(win::ToNativePath(path), bytes)) return nullptr;
  std::unique_ptr<Gdiplus::Image> image(
      Gdiplus::Image::FromMemory(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
  if (!image || image->GetLastStatus() != Gdiplus::Ok) return nullptr;
  if (!cache) return image.release();  // the caller owns an uncached image
  auto& slot = m_images[path];
  slot = std::move(image);
  return slot.get();
}
