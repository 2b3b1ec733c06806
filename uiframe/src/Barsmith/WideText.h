// Splitting and trimming of wide text for the tool bars.
#pragma once

#include <string>
#include <vector>

#include "ModuleProtocol.h"

// Appends every piece between separators, empty ones included; an empty text gives one empty piece.
FRAME_EXPORT void SplitWideText(const std::wstring& text, wchar_t separator, bool trim,
                                std::vector<std::wstring>& pieces);
// Sides: bit 0 leading, bit 1 trailing. Returns the sides where something was removed.
FRAME_EXPORT int TrimWideText(const std::wstring& text, const std::wstring& set, int sides, std::wstring& result);
// The white space the splitter trims.
FRAME_EXPORT const std::wstring& WideTrimSet();
// Code page 936 to wide text; empty when the conversion fails.
FRAME_EXPORT std::wstring WideFromGbk(const std::string& text);
