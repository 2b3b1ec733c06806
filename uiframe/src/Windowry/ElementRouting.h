// Steps the two element hosts (the main view and the element container window) take alike: their
// message routes, the hover test and the erase cycle around the elements' own erasing. UI thread.
#pragma once

#include <map>

#include "ElementContainer.h"
#include "ElementContainerWnd.h"
#include "gfx/afxgdi.h"

namespace windowry {

using RouteTable = std::map<UINT, _MESSAGE_ROUTE_INFO>;

// Appends the element (a route may hold it more than once) and marks the route unsorted.
int AddToRoute(RouteTable& routes, UINT message, CElementContainer* element);
// The element's first place on the route; 0 when it has none.
int RemoveFromRoute(RouteTable& routes, UINT message, CElementContainer* element);
// Every place of the element on every route.
void RemoveFromAllRoutes(RouteTable& routes, CElementContainer* element);
// The hover element keeps the hover while it is shown and the point is in its region (or rectangle).
bool KeepsHover(CElementContainer* hover, POINT pt);

// The erase cycle: the update area to erase, and the host's DC wrapped while WM_ERASEBKGND runs.
int StartErase(CRgn& erase, CDC*& dc, HRGN update, HDC hdc);
int EndErase(CRgn& erase, CDC*& dc);
int ValidateErase(CRgn& erase, const RECT* rc);
// Updates the window now when an element asked for it while the last message ran.
int UpdateIfAsked(int& asked, HWND hWnd);

}  // namespace windowry
