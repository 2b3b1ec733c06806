// The stored "data" objects of the common configuration's parts: read whole and parsed, written whole
// through a temporary file and a rename so a failed write never leaves half a file.
#pragma once

#include <string>

#include <rapidjson/document.h>

namespace refdata {

// The holder's file under the configuration root ("%s\Data\<name>").
std::wstring ConfigDataPath(const wchar_t* name);
// False for a missing, empty or malformed file (one JSON value with blanks around it).
bool LoadJsonFile(const std::wstring& path, rapidjson::Document& doc);
// Replaces the file's content; false when it could not be written (the old file then stays).
bool SaveTextFile(const std::wstring& path, const std::string& text);
int IntOr(const rapidjson::Value& obj, const char* name, int preset);
std::string GbkOf(const rapidjson::Value& obj, const char* name);

}  // namespace refdata
