// The MFC dialog base whose modal loop runs inside the modal bracket (SkinnedDialogs.h), so the main frames
// stay disabled and the environment counts the dialog while it is open. UI thread only.
#pragma once

#include "BaseWindows.h"

class CTVXNewDialog : public CTVXDialog {
  DECLARE_DYNAMIC(CTVXNewDialog)

 public:
  CTVXNewDialog(UINT templateId, CWnd* parent);
  ~CTVXNewDialog() override;

  // The dialog's end code, also -1 when its window could not be made.
  INT_PTR DoModal() override;

 protected:
  DECLARE_MESSAGE_MAP()
};
