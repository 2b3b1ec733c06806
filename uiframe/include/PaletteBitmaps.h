// The frame palette's named bitmaps: the first request loads the file the palette lists under the name
// (relative paths from the program folder) and keeps it in the palette; later requests get the same
// object. The palette owns every bitmap; callers borrow. UI thread only.
#pragma once

#include "ModuleProtocol.h"

class CBitmap;
class CTVPalette;

// Null without a palette, for a name the palette does not list, or when the file cannot be read (not
// remembered: a later request tries again).
FRAME_EXPORT CBitmap* GetPaletteBitmap(CTVPalette* palette, const wchar_t* name);
// The environment's frame palette (m_pPalette), or null.
FRAME_EXPORT CTVPalette* GetFramePalette();
