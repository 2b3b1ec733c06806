// The notices box of one contract (dialog 36): a drop-down under a quote or chart element listing the
// notices that apply to the contract now, each with an icon, its text and, where there is more, a detail
// button that asks the owning element to show it. Made once by its owner and refilled on each change.
#pragma once

#include <string>
#include <vector>

#include "DuiDialogBase.h"
#include "Marketcore/MarketCode.h"
#include "Marketcore/MessageBoxData.h"
#include "dui/UIButton.h"

// The parameter of the box (in a CPackager).
struct tagMessageMenu {
  int32_t target = 0;  // window or element container that gets detail requests
  int left = 0;        // screen position of the box
  int top = 0;
  MarketCode code;
};

// What the box asks of services built elsewhere; an empty function is noted once and answered false.
struct DMessageBoxNeighbours {
  std::function<bool(const MarketCode&)> isOpenSpecialAuthVarietyRight;  // InvestorTradeRight
  std::function<bool(const MarketCode&)> isDepthVirtualOption;           // RiskWarning
};
DMessageBoxNeighbours& GetDMessageBoxNeighbours();

// Sent to the detail target: wParam the notice's id, lParam its kind.
inline constexpr UINT WM_MESSAGE_BOX_DETAIL = 12587;
inline constexpr UINT WM_MESSAGE_BOX_DATA_READY = 12624;

class DMessageBoxIcon : public DuiLib::CButtonUI {
 public:
  LPCTSTR GetClass() const override { return L"DMessageBoxIcon"; }
  LPVOID GetInterface(LPCTSTR name) override;
  // An image file drawn scaled into the control; empty paints a plain button.
  void SetImagePath(const std::wstring& path) { m_strImagePath = path; Invalidate(); }
  const std::wstring& GetImagePath() const { return m_strImagePath; }
  void PaintStatusImage(HDC hDC) override;

 private:
  std::wstring m_strImagePath;
};

class DMessageBox : public DuiDialogBase {
 public:
  static constexpr int kRows = 16;
  // Creates its pop-up window at once, without parent.
  DMessageBox();

  BOOL SetParam(IUnknown* param) override;
  const std::vector<MessageBoxItem>& Items() const { return m_vecItems; }
  float DpiFactor() const { return m_fDpi; }

 protected:
  LPCTSTR GetWindowClassName() const override { return L"DMessageBox"; }
  DuiLib::CDuiString GetSkinFile() override { return L"DMessageBox.xml"; }
  DuiLib::CControlUI* CreateControl(LPCTSTR className) override;
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

 private:
  void FillRows();
  void FillRow(int row, const MessageBoxItem& item);

  int32_t m_nTarget = 0;
  int m_nLeft = 0;
  int m_nTop = 0;
  MarketCode m_code;
  std::vector<MessageBoxItem> m_vecItems;
  float m_fDpi = 1.0f;
};
