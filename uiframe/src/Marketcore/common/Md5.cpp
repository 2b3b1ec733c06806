#include "Marketcore/Md5.h"

#include <openssl/evp.h>

#include <cwctype>

namespace {

// One fetched method for the process: an implicit fetch on every digest would cost more than hashing a
// short text.
const EVP_MD* Md5Method() {
  static const EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  return md;
}

// Without surrounding blanks, in lower case.
std::wstring NormalDigest(const std::wstring& d) {
  const wchar_t* blanks = L" \t\r\n\v\f";
  const size_t b = d.find_first_not_of(blanks);
  if (b == std::wstring::npos) return std::wstring();
  std::wstring out = d.substr(b, d.find_last_not_of(blanks) - b + 1);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}

}  // namespace

bool SameDigestText(const std::wstring& a, const std::wstring& b) {
  const std::wstring x = NormalDigest(a);
  return !x.empty() && x == NormalDigest(b);
}

std::string GetMd5String(StringPiece bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  const EVP_MD* md = Md5Method();
  static const char empty = 0;
  const char* data = bytes.data() ? bytes.data() : &empty;
  if (md == nullptr || EVP_Digest(data, static_cast<size_t>(bytes.size()), digest, &len, md, nullptr) != 1 ||
      len != 16)
    return std::string();
  static const char kHex[] = "0123456789abcdef";
  std::string out(32, '0');
  for (unsigned i = 0; i < 16; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 15];
  }
  return out;
}
