#include "Marketcore/LogonHelper.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/Md5.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeCoperation.h"
#include "win/codepage.h"
#include "win/netinfo.h"
#include "win/path.h"
#include "win/registry.h"

LogonHelperHooks& GetLogonHelperHooks() {
  static LogonHelperHooks hooks;
  return hooks;
}

std::string LogonHelper::MakeMachineIdText(const GUID& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08X%04X%04x%02X%02X%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

std::string LogonHelper::TransformId(const std::string& s) {
  if (s.size() < 2) return s;
  const std::string d = GetMd5String(StringPiece(s.data(), s.size()));
  return s.substr(0, 1) + d.substr(0, 4) + s.substr(1, s.size() - 2) + d.substr(d.size() - 4) + s.substr(s.size() - 1);
}

int LogonHelper::ReadUniqueID(std::string& out, bool transform) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\VZ", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    out = "-";
    return 0;
  }
  wchar_t buf[512] = {};
  DWORD size = sizeof buf - sizeof(wchar_t);
  DWORD type = 0;
  std::wstring id;
  if (RegQueryValueExW(key, L"Unique_ID", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) == ERROR_SUCCESS)
    id = buf;
  if (id.empty()) {
    GUID guid{};
    CoCreateGuid(&guid);
    const std::wstring made = GbkToWString(MakeMachineIdText(guid).c_str());
    if (RegSetValueExW(key, L"Unique_ID", 0, REG_SZ, reinterpret_cast<const BYTE*>(made.c_str()),
                       static_cast<DWORD>((made.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS)
      id = made;
  }
  RegCloseKey(key);
  if (id.empty()) {
    out = "-";
    return 0;
  }
  const std::string s = WideToGbk(id.c_str());
  out = transform ? TransformId(s) : s;
  return 1;
}

int LogonHelper::ReadUniqueID(CString& out, bool transform) {
  std::string narrow;
  const int r = ReadUniqueID(narrow, transform);
  out = GbkToWString(narrow.c_str()).c_str();
  return r;
}

int LogonHelper::SetStringForKey(rapidjson::Document& doc, const std::string& key, const std::string& value) {
  auto& a = doc.GetAllocator();
  doc.AddMember(rapidjson::Value(key.c_str(), static_cast<rapidjson::SizeType>(key.size()), a),
                rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), a), a);
  return 1;
}

int LogonHelper::GenerateCommonPostData(rapidjson::Document& doc, CString& header) {
  std::string id;
  ReadUniqueID(id, true);
  SetStringForKey(doc, "UniqueID", id);
  SetStringForKey(doc, "ProductType", "pcvz");
  CString version;
  CTradeCoperationImpl::GetTradeVersion(version, false);
  SetStringForKey(doc, "Version", WideToGbk(version.GetString()));
  const LogonHelperHooks& h = GetLogonHelperHooks();
  SetStringForKey(doc, "DeviceType", h.osDescription ? h.osDescription() : std::string());
  SetStringForKey(doc, "DeviceModel", h.hardDiskSerial ? h.hardDiskSerial() : std::string());
  SetStringForKey(doc, "DomainName", "NorwindPC");
  GetCommonPostDataHeader(header);
  return 1;
}

int LogonHelper::GetCommonPostDataHeader(CString& header) {
  CString id;
  const int r = ReadUniqueID(id, true);
  CString version;
  CTradeCoperationImpl::GetTradeVersion(version, true);
  header = L"qv-clt-uiid: " + id + L"\r\nContent-Type: application/json; charset=utf-8" + L"\r\nplatForm:pc\r\n" +
           L"appVersion: " + version + L"\r\n" + L"products: vz" + L"\r\n";
  return r;
}

std::string LogonHelper::GetStringSAFE(const rapidjson::Value& value, const std::string& key) {
  if (!value.IsObject()) return {};
  auto it = value.FindMember(key.c_str());
  if (it == value.MemberEnd() || !it->value.IsString()) return {};
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

int LogonHelper::GetIntSAFE(const rapidjson::Value& value, const std::string& key) {
  return std::atoi(GetStringSAFE(value, key).c_str());
}

double LogonHelper::GetFloatSAFE(const rapidjson::Value& value, const std::string& key) {
  return std::atof(GetStringSAFE(value, key).c_str());
}

std::string LogonHelper::ToSimpleStream(const rapidjson::Value& value) {
  rapidjson::StringBuffer sb;
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  value.Accept(w);
  return win::WideToMultiByte(win::MultiByteToWide(std::string(sb.GetString(), sb.GetSize()), 936), CP_UTF8);
}

const std::string LogonHelper::ToHexString(const unsigned char* data, int len) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  if (!data || len <= 0) return out;
  if (len > 127) len = 127;
  for (int i = 0; i < len; ++i) {
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 0xF]);
  }
  return out;
}

unsigned char LogonHelper::Hex2Char(unsigned char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned char>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned char>(c - 'a' + 10);
  return 255;
}

CString LogonHelper::URLEncode(const wchar_t* text) {
  const std::string utf8 = win::WideToMultiByte(text ? text : L"", CP_UTF8);
  static const char kKeep[] = "!'()*-./:_~%";
  std::string out;
  for (unsigned char c : utf8) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        (c != 0 && std::strchr(kKeep, c) != nullptr)) {
      out.push_back(static_cast<char>(c));
    } else {
      char esc[4];
      std::snprintf(esc, sizeof esc, "%%%02x", c);
      out += esc;
    }
    if (out.size() + 1 > 10240) return CString();
  }
  return CString(win::MultiByteToWide(out, CP_UTF8).c_str());
}

CString LogonHelper::URLDecode(const wchar_t* text) {
  const std::string utf8 = win::WideToMultiByte(text ? text : L"", CP_UTF8);
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '%') {
      out.push_back(utf8[i]);
    } else {
      if (i + 2 >= utf8.size()) return CString();  // fewer than two characters follow
      const unsigned char hi = Hex2Char(static_cast<unsigned char>(utf8[i + 1]));
      const unsigned char lo = Hex2Char(static_cast<unsigned char>(utf8[i + 2]));
      if (hi == 255 || lo == 255) return CString();
      const unsigned char byte = static_cast<unsigned char>(hi << 4 | lo);
      if (byte == 0) return CString();
      out.push_back(static_cast<char>(byte));
      i += 2;
    }
    if (out.size() + 1 > 1024) return CString();
  }
  return CString(win::MultiByteToWide(out, CP_ACP).c_str());
}

int LogonHelper::SplitString(const std::string& text, std::string delimiters, std::vector<std::string>& out) {
  size_t start = 0;
  if (!delimiters.empty()) {
    for (size_t at; (at = text.find_first_of(delimiters, start)) != std::string::npos; start = at + 1)
      out.push_back(text.substr(start, at - start));
  }
  if (start < text.size()) out.push_back(text.substr(start));
  return 1;
}

CString LogonHelper::GetConfigFileCompletePath(CString& path, bool allowMissing) {
  if (PathIsRelativeW(path.GetString())) {
    ConfigCopyHelper* helper = ConfigCopyHelper::GetInstance();
    const std::wstring dir = helper ? helper->GetModuleDir(false) : std::wstring();
    wchar_t combined[1024] = {};
    if (PathCombineW(combined, dir.c_str(), path.GetString())) path = combined;
  }
  if (!allowMissing && !PathFileExistsW(path.GetString())) return CString();
  return path;
}
