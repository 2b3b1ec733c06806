#include "mfc/cstring.h"

#include "win/codepage.h"

namespace mfc_detail {

std::wstring Widen(const char* s, size_t n) { return s ? win::MultiByteToWide(std::string_view(s, n), CP_ACP) : std::wstring(); }
std::string Narrow(const wchar_t* s, size_t n) { return s ? win::WideToMultiByte(std::wstring_view(s, n), CP_ACP) : std::string(); }

}  // namespace mfc_detail

// The two instantiations every library uses, compiled once here.
template class CStringT<wchar_t>;
template class CStringT<char>;
