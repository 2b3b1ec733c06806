// Recolouring for the client skins: each control gets the attribute list
// stored for the skin, from its own skin1/skin2/skin3 attribute (gray,
// white, black) or else from the window's <Default name="Class" skin="n"
// value="..."/>, and is repainted. Colours set by code afterwards stay.
#pragma once

#include "dui/UIBase.h"

namespace DuiLib {

class CControlUI;
class CWindowWnd;
class WindowImplBase;
class CPaintManagerUI;

class ResLoadColor {
 public:
  static ResLoadColor* GetInstance();

  // Client skin values: 2 white, 3 black, anything else gray.
  static int SkinSlot(int clientSkin);  // 1 gray, 2 white, 3 black

  // The whole tree of a kit window (a WindowImplBase), or of one control.
  static void SetControlColor(CWindowWnd* window, int clientSkin);
  static void SetControlColor(CPaintManagerUI* manager, int clientSkin);
  static void SetControlColor(CControlUI* control, int clientSkin);
};

}  // namespace DuiLib
