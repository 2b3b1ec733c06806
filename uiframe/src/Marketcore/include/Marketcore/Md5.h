// MD5 text digest, shared with the libraries that decide the configuration root themselves.
#pragma once

#include <string>

#include "Marketcore/StringPiece.h"

// RFC 1321 digest of the bytes as 32 lower-case hexadecimal characters.
std::string GetMd5String(StringPiece bytes);
// Digest texts are hexadecimal: equal without regard to case or surrounding blanks. A blank text matches
// nothing, so an unreadable digest never passes for a verified one.
bool SameDigestText(const std::wstring& a, const std::wstring& b);
