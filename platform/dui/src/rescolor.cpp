// Recolouring of control trees for the client skins.
#include "dui/ResLoadColor.h"

#include <vector>

#include "dui/UIControl.h"
#include "dui/UIManager.h"
#include "dui/WinImplBase.h"
#include "internal.h"

namespace DuiLib {

ResLoadColor* ResLoadColor::GetInstance() {
  static ResLoadColor instance;
  return &instance;
}

int ResLoadColor::SkinSlot(int clientSkin) {
  if (clientSkin == 2) return 2;
  if (clientSkin == 3) return 3;
  return 1;
}

void ResLoadColor::SetControlColor(CWindowWnd* window, int clientSkin) {
  if (auto* w = dynamic_cast<WindowImplBase*>(window)) SetControlColor(w->GetPaintManager(), clientSkin);
}

void ResLoadColor::SetControlColor(CPaintManagerUI* manager, int clientSkin) {
  if (manager && manager->GetRoot()) SetControlColor(manager->GetRoot(), clientSkin);
}

void ResLoadColor::SetControlColor(CControlUI* control, int clientSkin) {
  if (!control) return;
  const int slot = SkinSlot(clientSkin);
  std::vector<CControlUI*> all;
  control->FindControl(
      [](CControlUI* c, LPVOID data) -> CControlUI* {
        static_cast<std::vector<CControlUI*>*>(data)->push_back(c);
        return nullptr;
      },
      &all, UIFIND_ALL);
  for (CControlUI* c : all) {
    LPCTSTR own = c->GetSkinAttributeList(slot);
    if (own && *own) {
      c->ApplyAttributeList(own);
    } else if (CPaintManagerUI* pm = c->GetManager()) {
      // The skin's <Default> names classes as skins do: "Button" for ButtonUI.
      CDuiString cls = c->GetClass();
      if (cls.GetLength() > 2 && cls.Right(2).CompareNoCase(L"UI") == 0) cls = cls.Left(cls.GetLength() - 2);
      if (LPCTSTR list = pm->GetSkinAttributeList(slot, cls)) c->ApplyAttributeList(list);
    }
    c->Invalidate();
  }
}

}  // namespace DuiLib
