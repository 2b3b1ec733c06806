// UTF-8 <-> wide text for file names and arguments handed to the system.
// Interim helpers of the module, process and logging code; the code-page
// layer replaces them once it exists.
#pragma once

#include <string>
#include <string_view>

namespace pf::detail {

// Code points that are not valid Unicode scalar values become U+FFFD.
std::string WideToUtf8(std::wstring_view text);
// Malformed byte sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view text);

}  // namespace pf::detail
