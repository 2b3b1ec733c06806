#include "ElementRouting.h"

#include <algorithm>

#include "win/paint.h"
#include "win/rect.h"

namespace windowry {

int AddToRoute(RouteTable& routes, UINT message, CElementContainer* element) {
  _MESSAGE_ROUTE_INFO& route = routes[message];
  route.elements.emplace_back(element);
  route.stamp = 0;
  return 1;
}

int RemoveFromRoute(RouteTable& routes, UINT message, CElementContainer* element) {
  auto it = routes.find(message);
  if (it == routes.end()) return 0;
  auto& v = it->second.elements;
  auto at = std::find_if(v.begin(), v.end(), [&](const auto& e) { return e.p == element; });
  if (at == v.end()) return 0;
  v.erase(at);
  return 1;
}

void RemoveFromAllRoutes(RouteTable& routes, CElementContainer* element) {
  for (auto& [message, route] : routes)
    std::erase_if(route.elements, [&](const auto& e) { return e.p == element; });
}

bool KeepsHover(CElementContainer* hover, POINT pt) {
  if (!hover->IsActive()) return false;
  if (CRgn* rgn = hover->GetContainerRgn()) return ::PtInRegion(*rgn, pt.x, pt.y) != 0;
  RECT rc{};
  hover->GetContainerRect(&rc);
  return ::PtInRect(&rc, pt) != 0;
}

int StartErase(CRgn& erase, CDC*& dc, HRGN update, HDC hdc) {
  ::CombineRgn(erase, update, nullptr, RGN_COPY);
  if (!dc) {
    auto* wrapper = new CDC;
    if (!hdc || !wrapper->Attach(hdc)) {
      delete wrapper;
      return 0;
    }
    dc = wrapper;
  }
  return 1;
}

int EndErase(CRgn& erase, CDC*& dc) {
  if (!dc) return 0;
  erase.SetRectRgn(0, 0, 0, 0);
  dc->Detach();
  delete dc;
  dc = nullptr;
  return 1;
}

int ValidateErase(CRgn& erase, const RECT* rc) {
  if (!rc) return 1;
  CRgn cut;
  cut.CreateRectRgnIndirect(rc);
  ::CombineRgn(erase, erase, cut, RGN_DIFF);
  return 1;
}

int UpdateIfAsked(int& asked, HWND hWnd) {
  if (asked) {
    asked = 0;
    if (hWnd) ::UpdateWindow(hWnd);
  }
  return 1;
}

}  // namespace windowry
