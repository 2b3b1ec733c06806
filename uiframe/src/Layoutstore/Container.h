#pragma once

#include "markup/Markup.h"

// Steps into the entries' container: the top-level "xml" or, found after it, the file's own root name;
// with neither, the document's top level stays the level.
inline void EnterContainer(CMarkup& doc, const wchar_t* rootName) {
  doc.ResetPos();
  doc.FindElem(L"xml");
  doc.FindElem(rootName);
  doc.IntoElem();
}
