// The drop-down grid from which the option quote picks its variety (dialog 54): groups of choices, four a
// row, under the caller's button (above it when there is no room); a click answers through the caller's
// callback and hides the grid. Escape and losing the focus hide it too. UI thread only.
#pragma once

#include <functional>
#include <vector>

#include "DuiDialogBase.h"
#include "mfc/cstring.h"

namespace Option {

struct tagOptionMarkChoice {
  CString text;
  int16_t market = 0;
  int32_t id = 0;
};
struct tagOptionMarkGroup {
  CString title;
  std::vector<tagOptionMarkChoice> choices;
};
struct tagOptionMarkMenu {
  int32_t anchorHeight = 0;
  int32_t x = 0;
  int32_t y = 0;  // the button's top
  int32_t lightStyle = 0;
  CString currentText;
  int16_t currentMarket = 0;
  int32_t currentId = 0;
  std::vector<tagOptionMarkGroup> groups;
  std::function<void(uint16_t market, int32_t id, const CString& text)> onSelect;
};

}  // namespace Option

class DOptionMarkMenu : public DuiDialogBase {
 public:
  static constexpr int kPerRow = 4;
  // Creates its hidden pop-up window at once.
  DOptionMarkMenu();
  BOOL SetParam(IUnknown* param) override;
  // The menu height for the groups at scale s, before fitting on the screen.
  static int MenuHeight(const std::vector<Option::tagOptionMarkGroup>& groups, double s);

 protected:
  LPCTSTR GetWindowClassName() const override { return L"OptionMarkMenu"; }
  DuiLib::CDuiString GetSkinFile() override { return L"OptionMarkMenu.xml"; }
  void InitWindow() override {}
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT ResponseDefaultKeyEvent(WPARAM key) override;
  LRESULT OnKillFocus(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

 private:
  void BuildGrid(double s);
  Option::tagOptionMarkMenu m_param;
};
