// Joins the DuiLib windows of this library to the factory when the library loads: their makers by class
// name, the two window operations the factory needs, and the parameter and modal operations other
// libraries run on the windows they get.
#include "DAbout.h"
#include "DChartSettingMenus.h"
#include "DCommonMenu.h"
#include "DKlinePeriodMenu.h"
#include "DMLineMenu.h"
#include "DMessageBox.h"
#include "DOptionMarkMenu.h"
#include "DYesNoCancel.h"
#include "DuiWindowTable.h"
#include "Marketcore/DuiDialogOps.h"

namespace {

// The chart drop-downs exist hidden from the start.
template <class T>
DuiLib::CWindowWnd* MakeDropDown(bool, HWND) {
  auto* menu = new T;
  if (menu->MakeWindow()) return menu;
  delete menu;
  return nullptr;
}

struct DuiLayer {
  DuiLayer() {
    RegisterDuiWindowClass(L"DYesNoCancel", &MakeDuiDialog<DYesNoCancel>);
    RegisterDuiWindowClass(L"DAbout", &MakeDuiDialog<DAbout>);
    RegisterDuiWindowClass(L"DFuquanMenu", &MakeDropDown<DFuquanMenu>);
    RegisterDuiWindowClass(L"DJhjjMenu", &MakeDropDown<DJhjjMenu>);
    RegisterDuiWindowClass(L"DOptionMarkMenu", [](bool, HWND) -> DuiLib::CWindowWnd* { return new DOptionMarkMenu; });
    // The box makes its own window when constructed.
    RegisterDuiWindowClass(L"DMessageBox", [](bool, HWND) -> DuiLib::CWindowWnd* { return new DMessageBox; });
    // The menus make their own windows when constructed.
    RegisterDuiWindowClass(L"Menu::DCommonMenu", [](bool, HWND) -> DuiLib::CWindowWnd* { return new Menu::DCommonMenu; });
    RegisterDuiWindowClass(L"DMLineMenu", [](bool, HWND) -> DuiLib::CWindowWnd* { return new DMLineMenu; });
    RegisterDuiWindowClass(L"DKlinePeriodMenu", [](bool, HWND) -> DuiLib::CWindowWnd* { return new DKlinePeriodMenu; });
    SetDuiWindowOps({[](DuiLib::CWindowWnd* w) { return w->GetHWND(); },
                     [](DuiLib::CWindowWnd* w) {
                       // A created window deletes itself with its native window; a bare object is deleted here.
                       if (::IsWindow(w->GetHWND())) ::DestroyWindow(w->GetHWND());
                       else delete w;
                     }});
    SetDuiDialogOps({[](DuiLib::CWindowWnd* w, IUnknown* param) { w->SetParam(param); },
                     [](DuiLib::CWindowWnd* w) { return int(w->ShowModal()); }});
  }
};
const DuiLayer g_layer;

}  // namespace
