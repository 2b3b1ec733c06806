// MD5 text digest, shared with the libraries that decide the configuration root themselves.
#pragma once

#include <string>

#include "Marketcore/StringPiece.h"

// RFC 1321 digest of the bytes as 32 lower-case hexadecimal characters.
std::string GetMd5String(StringPiece bytes);
