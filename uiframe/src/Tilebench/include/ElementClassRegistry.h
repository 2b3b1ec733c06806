// The element library's class-id factory: an ordered map from class-id text to creator, filled from one
// explicit table the first time it is used (no static registrars, which the linker may drop). Ids are
// matched exactly, letter case included. Written while the library loads or a test registers, read on the
// UI thread afterwards; no lock.
#pragma once

#include <map>

#include "ModuleProtocol.h"
#include "Unknown.h"
#include "mfc/cstring.h"

// Makes one new element (reference count 0) as its object base, or null.
using ElementCreator = CUnknown* (*)();

struct ElementClassEntry {
  const wchar_t* classId;
  const wchar_t* className;
  ElementCreator creator;  // null while the class is not built
};

// The 21 top-level element classes served by class id, in registration order.
const ElementClassEntry* ElementClassTable(size_t* count);

// Sets the creator of an id; a later registration of the same id wins.
FRAME_EXPORT void RegisterElementClass(const CString& classId, ElementCreator creator);
// A new element of the id, or null when the id is unknown or its creator is missing or yields null.
FRAME_EXPORT CUnknown* CreateElementByClassId(const CString& classId);
