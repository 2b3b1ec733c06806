// Static helpers of the passport login requests: the machine's unique id (kept in the registry), the common
// members and header block of the login bodies, safe JSON readers, hex and URL escaping, splitting, and
// the completion of a configuration path. No state besides the registry; any thread.
#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

#include "mfc/cstring.h"

#define MARKETCORE_API __attribute__((visibility("default")))

// The machine-information reader's texts (monitoring records); empty without one.
struct LogonHelperHooks {
  std::function<std::string()> osDescription;     // CGetPCInfo: the operating-system description
  std::function<std::string()> hardDiskSerial;    // GetHardDiskSerial
};
MARKETCORE_API LogonHelperHooks& GetLogonHelperHooks();

class MARKETCORE_API LogonHelper {
 public:
  static int ReadUniqueID(std::string& out, bool transform);
  static int ReadUniqueID(CString& out, bool transform);
  static int GenerateCommonPostData(rapidjson::Document& doc, CString& header);
  static int GetCommonPostDataHeader(CString& header);
  static int SetStringForKey(rapidjson::Document& doc, const std::string& key, const std::string& value);
  static std::string GetStringSAFE(const rapidjson::Value& value, const std::string& key);
  static int GetIntSAFE(const rapidjson::Value& value, const std::string& key);
  static double GetFloatSAFE(const rapidjson::Value& value, const std::string& key);
  static std::string ToSimpleStream(const rapidjson::Value& value);
  static const std::string ToHexString(const unsigned char* data, int len);
  static unsigned char Hex2Char(unsigned char c);
  static CString URLEncode(const wchar_t* text);
  static CString URLDecode(const wchar_t* text);
  static int SplitString(const std::string& text, std::string delimiters, std::vector<std::string>& out);
  static CString GetConfigFileCompletePath(CString& path, bool allowMissing);
  // The 40-character sent form of a stored id.
  static std::string TransformId(const std::string& id);
  // A new machine id from a GUID: 32 hexadecimal characters.
  static std::string MakeMachineIdText(const GUID& guid);
};
