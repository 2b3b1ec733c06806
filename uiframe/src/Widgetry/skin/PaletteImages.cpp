#include "PaletteImages.h"

#include <map>
#include <set>
#include <vector>

#include "Lumberly/Logger.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/FileHelpers.h"
#include "SkinServices.h"

namespace {

std::vector<CString> Split(const CString& text, const CString& separators) {
  std::vector<CString> tokens;
  CString current;
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    if (separators.Find(c) >= 0) {
      if (!current.IsEmpty()) tokens.push_back(current);
      current.Empty();
    } else {
      current += c;
    }
  }
  if (!current.IsEmpty()) tokens.push_back(current);
  return tokens;
}

// Leading blanks skipped, digits up to the first other character, 0 when there is none.
int Decimal(const CString& token) {
  int i = 0;
  while (i < token.GetLength() && (token[i] == L' ' || token[i] == L'\t')) ++i;
  long long value = 0;
  for (; i < token.GetLength() && token[i] >= L'0' && token[i] <= L'9'; ++i) {
    value = value * 10 + (token[i] - L'0');
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  }
  return static_cast<int>(value);
}

template <class T>
struct Entry {
  std::wstring path;
  std::shared_ptr<T> picture;
};

// The decoded pictures of one palette.
class SkinImageCache : public CUnknown {
 public:
  std::map<std::wstring, Entry<ATL::CImage>> pngs;
  std::map<std::wstring, Entry<Gdiplus::Image>> gdiplus;
  std::map<std::wstring, Entry<CBitmap>> bitmaps;
  std::set<std::wstring> logged;  // "operation\nkey" of failures already written
};

SkinImageCache& CacheOf(CComPtr<IUnknown>& slot) {
  auto* cache = dynamic_cast<SkinImageCache*>(slot.p);
  if (!cache) {
    slot = new SkinImageCache;
    cache = static_cast<SkinImageCache*>(slot.p);
  }
  return *cache;
}

void LogFailureOnce(SkinImageCache& cache, const wchar_t* operation, const std::wstring& key) {
  if (!cache.logged.insert(std::wstring(operation) + L"\n" + key).second) return;
  CString text;
  text.Format(L"ARPalette::%s(%s) 失败", operation, key.c_str());
  if (CComPtr<Lumberly::CLogger> logger = Lumberly::CLogger::GetLogger(L"ARPalette"))
    logger->WriteLogLine(text.GetString(), Lumberly::LOG_LEVEL_INFO);
}

std::wstring Absolute(const std::wstring& path) {
  if (path.empty() || path[0] == L'/') return path;
  return CombinePath(SkinProgramFolder().c_str(), path.c_str());
}

template <class T, class Load>
std::shared_ptr<T> Cached(std::map<std::wstring, Entry<T>>& table, SkinImageCache& cache, const wchar_t* operation,
                          const std::wstring& key, const std::wstring& path, Load load) {
  const auto it = table.find(key);
  if (it != table.end() && it->second.path == path) return it->second.picture;
  std::shared_ptr<T> picture = path.empty() ? nullptr : load(path);
  if (!picture) {
    LogFailureOnce(cache, operation, key);
    return nullptr;
  }
  table[key] = {path, picture};
  return picture;
}

}  // namespace

void ParseRectText(const CString& text, const CString& separators, RECT* out) {
  if (!out) return;
  const std::vector<CString> tokens = Split(text, separators);
  if (tokens.size() != 4) return;
  *out = {Decimal(tokens[0]), Decimal(tokens[1]), Decimal(tokens[2]), Decimal(tokens[3])};
}

void ParseImageDescription(const CString& description, StateImage* record) {
  if (!record) return;
  const std::vector<CString> tokens = Split(description, L" ");
  if (tokens.empty()) return;
  if (tokens.size() == 1) {
    record->key = description;
    return;
  }
  for (const CString& token : tokens) {
    const std::vector<CString> parts = Split(token, L"=");
    if (parts.size() != 2) continue;
    if (parts[0] == L"file") record->key = parts[1];
    else if (parts[0] == L"source") ParseRectText(parts[1], L",", &record->source);
    else if (parts[0] == L"dest") ParseRectText(parts[1], L",", &record->dest);
  }
}

namespace PaletteImages {

std::wstring GetImagePath(const CARPalette& palette, const std::wstring& key) {
  const auto it = palette.m_mapImagePaths.find(key);
  return it == palette.m_mapImagePaths.end() ? std::wstring() : Absolute(it->second);
}

std::shared_ptr<ATL::CImage> LoadImageFromFile(const wchar_t* path) {
  if (!path || !*path) return nullptr;
  auto image = std::make_shared<ATL::CImage>();
  if (FAILED(image->Load(path)) || image->IsNull()) return nullptr;
  if (image->GetBPP() == 32) {
    // Premultiplied once here so that drawing can blend directly.
    for (int y = 0; y < image->GetHeight(); ++y) {
      auto* row = static_cast<BYTE*>(image->GetPixelAddress(0, y));
      for (int x = 0; x < image->GetWidth(); ++x) {
        BYTE* p = row + 4 * x;
        const unsigned alpha = p[3];
        p[0] = static_cast<BYTE>(p[0] * alpha / 255);
        p[1] = static_cast<BYTE>(p[1] * alpha / 255);
        p[2] = static_cast<BYTE>(p[2] * alpha / 255);
      }
    }
  }
  return image;
}

std::shared_ptr<Gdiplus::Image> LoadGdiPlusImage(const wchar_t* path) {
  if (!path || !*path) return nullptr;
  auto image = std::make_shared<Gdiplus::Image>(path);
  if (image->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return image;
}

std::shared_ptr<ATL::CImage> GetPng(CARPalette& palette, const std::wstring& key) {
  SkinImageCache& cache = CacheOf(palette.m_spSkinImages);
  return Cached(cache.pngs, cache, L"GetPng", key, GetImagePath(palette, key),
                [](const std::wstring& path) { return LoadImageFromFile(path.c_str()); });
}

std::shared_ptr<Gdiplus::Image> GetPngGdiPlus(CARPalette& palette, const std::wstring& key) {
  SkinImageCache& cache = CacheOf(palette.m_spSkinImages);
  return Cached(cache.gdiplus, cache, L"GetPngGdiPlus", key, GetImagePath(palette, key),
                [](const std::wstring& path) { return LoadGdiPlusImage(path.c_str()); });
}

std::shared_ptr<CBitmap> GetBitmap(CTVPalette& palette, const std::wstring& key) {
  SkinImageCache& cache = CacheOf(palette.m_spSkinImages);
  std::wstring file;
  if (!palette.GetBitmapFile(key, file)) return nullptr;  // no entry: nothing to load, nothing to say
  return Cached(cache.bitmaps, cache, L"GetBitmap", key, Absolute(file), [](const std::wstring& path) {
    auto bitmap = std::make_shared<CBitmap>();
    return bitmap->LoadBitmapFile(path.c_str()) ? bitmap : nullptr;
  });
}

void DropCaches(CARPalette& palette) {
  SkinImageCache& cache = CacheOf(palette.m_spSkinImages);
  cache.pngs.clear();
  cache.gdiplus.clear();
}

std::shared_ptr<ATL::CImage> GetPng(const std::wstring& key) {
  CComPtr<CARPalette> palette = SkinServices::ImagePalette();
  return palette ? GetPng(*palette, key) : nullptr;
}

std::shared_ptr<Gdiplus::Image> GetPngGdiPlus(const std::wstring& key) {
  CComPtr<CARPalette> palette = SkinServices::ImagePalette();
  return palette ? GetPngGdiPlus(*palette, key) : nullptr;
}

std::shared_ptr<CBitmap> GetBitmap(const std::wstring& key) {
  CComPtr<CTVPalette> palette = SkinServices::ColorPalette();
  return palette ? GetBitmap(*palette, key) : nullptr;
}

}  // namespace PaletteImages
