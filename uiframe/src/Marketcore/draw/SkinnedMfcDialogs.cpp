#include "Marketcore/SkinnedMfcDialogs.h"

#include "Marketcore/ModalBracket.h"

IMPLEMENT_DYNAMIC(CTVXNewDialog, CTVXDialog)
BEGIN_MESSAGE_MAP(CTVXNewDialog, CTVXDialog)
END_MESSAGE_MAP()

CTVXNewDialog::CTVXNewDialog(UINT templateId, CWnd* parent) : CTVXDialog(templateId, parent) {}

CTVXNewDialog::~CTVXNewDialog() = default;

INT_PTR CTVXNewDialog::DoModal() {
  return INT_PTR(int(RunInModalBracket([this] { return UINT(int(CTVXDialog::DoModal())); })));
}
