#include "Marketcore/FontManager.h"

#include <cwchar>

#include "Marketcore/TradeLog.h"
#include "gfx/gdi.h"
#include "mfc/cstring.h"

#ifndef OUT_TT_PRECIS
#define OUT_TT_PRECIS 4
#endif
#ifndef CLIP_TT_ALWAYS
#define CLIP_TT_ALWAYS 32
#endif
#ifndef PROOF_QUALITY
#define PROOF_QUALITY 2
#endif

FontManager* FontManager::m_pInstance = nullptr;

namespace {

constexpr wchar_t kYaHei[] = L"Microsoft YaHei";

bool Live(const std::unique_ptr<CFont>& font) { return font && font->GetSafeHandle(); }

LOGFONTW DefaultGuiLogFont() {
  LOGFONTW lf{};
  GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  return lf;
}

// The drawing layer maps the face names the terminal uses to installed fonts; YaHei counts as present when a
// font of that face (or its Chinese name) can be made.
bool YaHeiAvailable() {
  for (const wchar_t* face : {L"微软雅黑", kYaHei}) {
    HFONT font = CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
    if (font) {
      DeleteObject(font);
      return true;
    }
  }
  return false;
}

}  // namespace

FontManager* FontManager::GetInstance() {
  if (!m_pInstance) {
    m_pInstance = new FontManager;
    if (m_pInstance->m_nInstallYH) m_pInstance->InitDefaultFont();
    else m_pInstance->InitBackupDefaultFont();
  }
  return m_pInstance;
}

void FontManager::ReleaseInstance() {
  delete m_pInstance;  // the tables delete their fonts
  m_pInstance = nullptr;
}

FontManager::FontManager() : m_nInstallYH(YaHeiAvailable() ? 1 : 0) {}

CFont* FontManager::GetFont(int height, int weight, int underline, int reduction) {
  CFont* font = nullptr;
  if (m_nInstallYH) font = GetSettingFont(height, weight, underline);
  if (!font) font = GetSystemDefaultFont(height - reduction, weight, underline);
  if (font) return font;
  CString line;
  line.Format(L"[Create Font Failed] Height %d, Weight %d, UnderLine %d", height, weight, underline != 0 ? 1 : 0);
  CTradeLog::GetInstance()->TradeLog(line.GetString());
  return nullptr;
}

CFont* FontManager::GetSettingFont(int height, int weight, int underline) {
  std::unique_ptr<CFont>& slot = m_mapYaHei[{height, weight, underline != 0}];
  if (Live(slot)) return slot.get();
  auto font = std::make_unique<CFont>();
  if (!font->CreateFont(height, 0, 0, 0, weight, FALSE, underline != 0, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                        CLIP_TT_ALWAYS, PROOF_QUALITY, 4, kYaHei)) {
    m_mapYaHei.erase({height, weight, underline != 0});
    return nullptr;
  }
  slot = std::move(font);
  return slot.get();
}

CFont* FontManager::GetSystemDefaultFont(int height, int weight, int underline) {
  const Key key{height, weight, underline != 0};
  std::unique_ptr<CFont>& slot = m_mapDefault[key];
  if (Live(slot)) return slot.get();
  LOGFONTW lf = DefaultGuiLogFont();
  const LOGFONTW original = lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfUnderline = underline != 0;
  auto font = std::make_unique<CFont>();
  if (!font->CreateFontIndirect(&lf) && !font->CreateFontIndirect(&original)) {
    m_mapDefault.erase(key);
    return nullptr;
  }
  slot = std::move(font);
  return slot.get();
}

void FontManager::InitDefaultFont() {
  for (int height = 12; height <= 23; ++height) GetSettingFont(height, 0, 0);
}

void FontManager::InitBackupDefaultFont() {
  for (int height = 12; height <= 23; ++height) GetSystemDefaultFont(height, 0, 0);
}
