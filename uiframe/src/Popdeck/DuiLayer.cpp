// Joins the DuiLib windows of this library to the factory when the library loads: their makers by class
// name, and the two window operations the factory needs.
#include "DYesNoCancel.h"
#include "DuiWindowTable.h"

namespace {

struct DuiLayer {
  DuiLayer() {
    RegisterDuiWindowClass(L"DYesNoCancel", &MakeDuiDialog<DYesNoCancel>);
    SetDuiWindowOps({[](DuiLib::CWindowWnd* w) { return w->GetHWND(); },
                     [](DuiLib::CWindowWnd* w) {
                       // A created window deletes itself with its native window; a bare object is deleted here.
                       if (::IsWindow(w->GetHWND())) ::DestroyWindow(w->GetHWND());
                       else delete w;
                     }});
  }
};
const DuiLayer g_layer;

}  // namespace
