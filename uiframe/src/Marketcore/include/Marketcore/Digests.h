// Base64, AES (ECB, PKCS#7) with the "RequestBody" wrapping of the web services, the stored-string block
// decryptor and the reader of scrambled text files. Callers bring their own AES keys; nothing here logs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/Md5.h"
#include "Marketcore/StringPiece.h"

// Padded standard Base64 (RFC 4648), replacing `output`.
void Base64Encode(StringPiece input, std::string& output);
// Strict: false, output unchanged, for an empty input, a length not a multiple of 4, a character outside
// the alphabet, or "=" anywhere but in the last two places.
bool Base64Decode(StringPiece input, std::string& output);
// Lenient (the AES wrapping's codec): decodes up to the first "=" or other non-alphabet character.
std::string Base64DecodeLenient(StringPiece input);

// AES-128 (keyBits 128) or AES-256 (256) in ECB mode with PKCS#7 padding. 1 on success, 0 on failure,
// including a key shorter than the cipher's key. `output` holds the input length rounded down to a
// multiple of 128, plus 128 bytes.
int AesEncryptBuffer(const unsigned char* input, int inputLength, unsigned char* output, int* outputLength,
                     const unsigned char* key, int keyLength, int keyBits);
int AesDecryptBuffer(const unsigned char* input, int inputLength, unsigned char* output, int* outputLength,
                     const unsigned char* key, int keyLength, int keyBits);

class AESEncrypt {
 public:
  // The key's first 16 bytes are the AES-128 key; a shorter key fails.
  static std::string EncryptJsonData(const std::string& json, const std::string& key);
  static std::string EncryptStringData(const std::string& text, const std::string& key);
  static std::vector<unsigned char> EncryptBufferData(const std::string& data, const std::string& key);
  static std::vector<unsigned char> EncryptBufferData(const std::string& data, const std::vector<unsigned char>& key);
  static std::string DecryptJsonData(const std::string& text, const std::string& key);
};

// ECB decryption of each whole 16-byte block with a key of 16, 24 or 32 bytes; no padding removed.
std::string AesDecryptBlocks(const std::string& key, const std::string& data);

// The key text (a braced GUID of 38 characters) and check value of scrambled files. They are settings:
// whoever makes such files and whoever reads them must agree.
struct ScrambleSettings {
  std::string keyText;
  uint32_t checkValue;
};
ScrambleSettings DefaultScrambleSettings();
ScrambleSettings GetScrambleSettings();
// False, changing nothing, for a key text that is not 38 characters.
bool SetScrambleSettings(const ScrambleSettings& settings);

// Length of the plain text (input length - 8), or a negative value on any failure: -1 for a wrong check
// value, -2 for a missing or too small output or an input of 7 bytes or fewer.
int DescrambleBuffer(char* output, int outputSize, const char* input, int inputLength);
// Reads, deciphers and converts (UTF-8 to wide) a whole scrambled file.
bool ReadScrambledTextFile(const wchar_t* path, std::wstring& text);
