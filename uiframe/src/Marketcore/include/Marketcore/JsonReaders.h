// Typed member readers over RapidJSON objects. Each returns true when the object has a member of that name
// with the expected type and writes the output; otherwise false with the output untouched, so callers keep
// their defaults there. A value that is not an object simply has no members.
#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "mfc/cstring.h"

bool JsonGetBool(bool& out, const rapidjson::Value& obj, const std::string& name);
bool JsonGetInt(int& out, const rapidjson::Value& obj, const std::string& name);
bool JsonGetInt64(int64_t& out, const rapidjson::Value& obj, const std::string& name);
bool JsonGetByte(char& out, const rapidjson::Value& obj, const std::string& name);
bool JsonGetFloat(float& out, const rapidjson::Value& obj, const std::string& name);
bool JsonGetDouble(double& out, const rapidjson::Value& obj, const std::string& name);
bool JsonGetChar(char& out, const rapidjson::Value& obj, const std::string& name);
// `toGbk`: convert the UTF-8 text to code page 936.
bool JsonGetString(std::string& out, const rapidjson::Value& obj, const std::string& name, bool toGbk = false);
bool JsonGetCString(CString& out, const rapidjson::Value& obj, const std::string& name);
bool JsonGetWString(std::wstring& out, const rapidjson::Value& obj, const std::string& name);
// Move the member into `out`: the member in `obj` becomes null, and its storage stays the document's.
bool JsonGetArray(rapidjson::Value& out, rapidjson::Value& obj, const std::string& name);
bool JsonGetObject(rapidjson::Value& out, rapidjson::Value& obj, const std::string& name);

// Compact JSON text (UTF-8) of the value.
std::string JsonToString(const rapidjson::Value& value);
