// One field of a CSV line as a spreadsheet reads it safely: quoted when it holds a comma, a quote or a line
// break (quotes doubled), and a text cell that a spreadsheet would take for a formula (it begins with
// "=", "+", "-" or "@") gets a leading apostrophe. Numbers are never touched.
#pragma once

#include <string>

#include "ModuleProtocol.h"

FRAME_EXPORT std::wstring CsvField(const std::wstring& value, bool textCell);
