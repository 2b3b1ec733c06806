// Reading the parameter XML of element events by a slash-separated path from the document root.
#pragma once

#include "ModuleProtocol.h"
#include "markup/Markup.h"
#include "mfc/cstring.h"

// "params/tradeparams/type": the first step names the root, each further step a child of the one before;
// the last element's data, or an empty text when any step is missing. Steps split at "/" or "\".
FRAME_EXPORT CString GetXmlTextByPath(CMarkup doc, const CString& path);

// The usual parameters of a code event, written with the XML writer so that "<" and "&" in a code or name
// survive: <params><code>..</code><market>..</market><activeby>..</activeby></params>.
FRAME_EXPORT CString MakeCodeEventParams(const CString& code, int market, const CString& activeBy);
