// Text helpers shared by the element library's elements. Any thread.
#pragma once

#include <string>

#include "ModuleProtocol.h"

// The number in fixed notation with `decimals` digits, grouped and marked as the user's locale says.
FRAME_EXPORT std::string DoubleToString(double value, int decimals);
// Replaces `find` at or after `start` (-1: no position) by `replacement`, the first occurrence or, with
// `all`, every one; the search goes on behind each inserted replacement. An empty `find` replaces nothing
// in the all form (it would match the same place forever).
FRAME_EXPORT void ReplaceInText(std::string& text, int start, const std::string& find, const std::string& replacement,
                                bool all);
FRAME_EXPORT void ReplaceFirstInText(std::string& text, int start, const std::string& find,
                                     const std::string& replacement);
