// Named bitmaps of the frame palette, decoded through CImage and cached in the palette.
#include "PaletteBitmaps.h"

#include <map>
#include <memory>
#include <string>

#include "GlobalEnv.h"
#include "Palette.h"
#include "gfx/afxgdi.h"
#include "gfx/atlimage.h"
#include "win/path.h"

namespace {

class CBitmapCache : public CUnknown {
 public:
  std::map<std::wstring, std::unique_ptr<CBitmap>> bitmaps;
};

std::wstring ResolvePath(const std::wstring& file) {
  if (!PathIsRelativeW(file.c_str())) return file;
  wchar_t path[MAX_PATH] = {};
  if (!PathCombineW(path, CGlobalEnv::GetProgramFolder().c_str(), file.c_str())) return {};
  return path;
}

}  // namespace

CBitmap* GetPaletteBitmap(CTVPalette* palette, const wchar_t* name) {
  if (!palette || !name || !*name) return nullptr;
  auto* cache = dynamic_cast<CBitmapCache*>(palette->m_spBitmapCache.p);
  if (!cache) {
    cache = new CBitmapCache;
    palette->m_spBitmapCache = cache;
  }
  if (const auto it = cache->bitmaps.find(name); it != cache->bitmaps.end()) return it->second.get();
  std::wstring file;
  if (!palette->GetBitmapFile(name, file)) return nullptr;
  const std::wstring path = ResolvePath(file);
  ATL::CImage image;
  if (path.empty() || FAILED(image.Load(path.c_str()))) return nullptr;
  auto bitmap = std::make_unique<CBitmap>();
  bitmap->Attach(image.Detach());
  return cache->bitmaps.emplace(name, std::move(bitmap)).first->second.get();
}

CTVPalette* GetFramePalette() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? dynamic_cast<CTVPalette*>(env->m_pPalette.p) : nullptr;
}
