// The quote center reaches the page's elements through the view manager: packaged messages for element
// ids and broadcast commands. The element library brings the two together, and takes its code back out
// of the quote center when it is unloaded.
#include "QuoteCenterSeam.h"

#include "Marketcore/QuoteCenter.h"
#include "ViewManager.h"
#include "mfc/wnd.h"

namespace {

struct Seam {
  bool installed = false;
  ~Seam() {
    if (!installed) return;
    QuoteCenterNeighbours& n = GetQuoteCenterNeighbours();
    n.postExDataMessage = nullptr;
    n.postViewBroadcast = nullptr;
  }
};
Seam g_seam;

}  // namespace

void InstallQuoteCenterViewSeam() {
  QuoteCenterNeighbours& n = GetQuoteCenterNeighbours();
  // A host or test that wired its own keeps it.
  if (!n.postExDataMessage)
    n.postExDataMessage = [](HWND view, long id, int message, unsigned wParam, long lParam) {
      return CViewManager::PostExDataMessage(view, static_cast<DWORD>(id), static_cast<UINT>(message), wParam, lParam);
    };
  if (!n.postViewBroadcast)
    n.postViewBroadcast = [](HWND view, unsigned command, long param) {
      auto* manager = dynamic_cast<CViewManager*>(CWnd::FromHandlePermanent(view));
      return manager ? manager->PostBroadcastCommand(command, param) : 0;
    };
  g_seam.installed = true;
}
