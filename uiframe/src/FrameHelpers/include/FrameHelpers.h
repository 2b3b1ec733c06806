// The common-infrastructure helpers the frame uses: paths, text splitting, the configuration root,
// text conversions and the configuration unscrambler.
#pragma once

#include <string>
#include <vector>

#include "Marketcore/ConfigRoot.h"
#include "Marketcore/Digests.h"
#include "Marketcore/TextConv.h"

// folder + "\" + file through the shell's path join in a buffer of MAX_PATH characters.
std::wstring CombinePath(const wchar_t* folder, const wchar_t* file);

// The non-empty pieces of a text between delimiter characters.
class CWStringList : public std::vector<std::wstring> {
 public:
  // False, leaving the list untouched, when either argument is null.
  bool SplitWString(const wchar_t* text, const wchar_t* delimiters);
};

// The element at the index, or empty text when out of range.
std::wstring GetStringAt(const std::vector<std::wstring>& list, int index);
