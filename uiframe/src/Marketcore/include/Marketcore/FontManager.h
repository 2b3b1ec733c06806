// Shared GDI fonts by height, weight and underline for the skinned controls: Microsoft YaHei when that
// face is available, else fonts derived from the default GUI font. The cache only grows; ReleaseInstance
// deletes every font it made.
// Thread: UI thread (made lazily without a lock).
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "gfx/afxgdi.h"

class FontManager {
 public:
  static FontManager* GetInstance();
  static void ReleaseInstance();

  // YaHei at height h when available, else the default GUI font at h - reduction; null (logged to the
  // trade log) when neither can be made.
  CFont* GetFont(int height, int weight, int underline, int reduction);
  int IsInstallYHFont() const { return m_nInstallYH; }
  void SetInstallYHFont(int installed) { m_nInstallYH = installed; }
  // For tests: fonts held in each table.
  size_t SettingFontCount() const { return m_mapYaHei.size(); }
  size_t DefaultFontCount() const { return m_mapDefault.size(); }

 private:
  using Key = std::tuple<int, int, int>;
  using Table = std::map<Key, std::unique_ptr<CFont>>;

  FontManager();
  CFont* GetSettingFont(int height, int weight, int underline);
  CFont* GetSystemDefaultFont(int height, int weight, int underline);
  void InitDefaultFont();
  void InitBackupDefaultFont();

  Table m_mapYaHei;
  Table m_mapDefault;
  int m_nInstallYH = 0;
  static FontManager* m_pInstance;
};
