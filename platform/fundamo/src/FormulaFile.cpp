// The formula file's JSON, written and read with RapidJSON's default rules.
#include "fundamo/FormulaFile.h"

#include <iconv.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace fundamo {

namespace {

std::string Convert(const std::string& text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  std::string out(text.size() * 3 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) break;
    ++in;  // a byte the other side cannot hold is dropped
    --inLeft;
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

std::string Text(const char* p) { return p ? std::string(p) : std::string(); }

std::string Field(const char* p, size_t size) { return std::string(p, strnlen(p, size)); }

}  // namespace

std::string Cp936ToUtf8(const std::string& text) { return Convert(text, "UTF-8", "CP936"); }
std::string Utf8ToCp936(const std::string& text) { return Convert(text, "CP936", "UTF-8"); }

std::string Base64Encode(const std::string& bytes) {
  static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned a = static_cast<unsigned char>(bytes[i]);
    const unsigned b = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const unsigned c = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
    const unsigned v = (a << 16) | (b << 8) | c;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

bool Base64Decode(const std::string& text, std::string& bytes) {
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  auto value = [](char ch) -> int {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    if (ch == '+') return 62;
    if (ch == '/') return 63;
    return -1;
  };
  for (size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char ch = text[i + static_cast<size_t>(k)];
      if (ch == '=' && i + 4 == text.size() && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad) return false;
      v[k] = value(ch);
      if (v[k] < 0) return false;
    }
    const unsigned n = (static_cast<unsigned>(v[0]) << 18) | (static_cast<unsigned>(v[1]) << 12) |
                       (static_cast<unsigned>(v[2]) << 6) | static_cast<unsigned>(v[3]);
    bytes += static_cast<char>((n >> 16) & 0xFF);
    if (pad < 2) bytes += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) bytes += static_cast<char>(n & 0xFF);
  }
  return true;
}

std::string WriteFormulaFile(int groups, const std::vector<const FORMULA*>& formulas) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  auto str = [&w](const std::string& s) { w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size())); };
  w.StartObject();
  w.Key("num");
  w.Int(groups);
  w.Key("formulaArray");
  w.StartArray();
  for (const FORMULA* f : formulas) {
    if (!f) continue;
    const int paracount = f->paraArray ? f->paracount : 0;
    w.StartObject();
    w.Key("name");
    str(Cp936ToUtf8(Field(f->name, sizeof f->name)));
    w.Key("fid");
    w.Int(f->fid);
    w.Key("type");
    w.Int(f->type);
    w.Key("subtype");
    w.Int(f->subtype);
    w.Key("drawtype");
    w.Int(f->drawtype);
    w.Key("paracount");
    w.Int(paracount);
    w.Key("paraArray");
    w.StartArray();
    for (int i = 0; i < paracount; ++i) {
      FORMULA_PARA p;
      std::memcpy(&p, &f->paraArray[i], sizeof p);
      w.StartObject();
      w.Key("name");
      str(Cp936ToUtf8(Field(p.name, sizeof p.name)));
      // Not finite values cannot be written as JSON numbers: 0 stands for them.
      const double values[4] = {p.minvalue, p.maxvalue, p.defvalue, p.step};  // packed: copied out first
      const char* const keys[4] = {"minvalue", "maxvalue", "defvalue", "step"};
      for (int k = 0; k < 4; ++k) {
        const char* key = keys[k];
        const double v = values[k];
        w.Key(key);
        w.Double(std::isfinite(v) ? v : 0.0);
      }
      w.EndObject();
    }
    w.EndArray();
    w.Key("des");
    str(Base64Encode(Field(f->des, sizeof f->des)));
    w.Key("src");
    str(Base64Encode(Text(f->src)));
    w.Key("paramtip");
    str(Base64Encode(Text(f->paramtip)));
    w.Key("help");
    str(Base64Encode(Text(f->help)));
    w.Key("flag");
    str(Cp936ToUtf8(Text(f->flag)));
    w.Key("paracount");
    w.Int(paracount);
    const int ynum = std::max(0, std::min(14, static_cast<int>(f->ynum)));
    w.Key("ynum");
    w.Int(ynum);
    w.Key("yArray");
    w.StartArray();
    for (int i = 0; i < ynum; ++i) {
      const double y = f->yArray[i];
      w.Double(std::isfinite(y) ? y : 0.0);
    }
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

bool ReadFormulaFile(const std::string& text, std::vector<FormulaFileEntry>& out) {
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError()) return false;
  std::vector<FormulaFileEntry> read;
  if (doc.IsObject() && doc.HasMember("formulaArray") && doc["formulaArray"].IsArray()) {
    for (const auto& e : doc["formulaArray"].GetArray()) {
      if (!e.IsObject()) continue;
      auto str = [&e](const char* key) {
        auto it = e.FindMember(key);
        return (it != e.MemberEnd() && it->value.IsString())
                   ? std::string(it->value.GetString(), it->value.GetStringLength())
                   : std::string();
      };
      auto num = [](const rapidjson::Value& obj, const char* key, int fallback) {
        auto it = obj.FindMember(key);
        if (it == obj.MemberEnd()) return fallback;
        if (it->value.IsInt()) return it->value.GetInt();
        if (it->value.IsNumber()) {
          const double d = it->value.GetDouble();
          return std::isfinite(d) && std::fabs(d) < 2e9 ? static_cast<int>(d) : fallback;
        }
        return fallback;
      };
      auto real = [](const rapidjson::Value& obj, const char* key) {
        auto it = obj.FindMember(key);
        return (it != obj.MemberEnd() && it->value.IsNumber()) ? it->value.GetDouble() : 0.0;
      };
      auto decoded = [&](const char* key) {
        std::string bytes;
        return Base64Decode(Utf8ToCp936(str(key)), bytes) ? bytes.substr(0, bytes.find('\0')) : std::string();
      };
      FormulaFileEntry f;
      f.name = Utf8ToCp936(str("name"));
      f.des = decoded("des");
      f.src = decoded("src");
      f.paramtip = decoded("paramtip");
      f.help = decoded("help");
      f.flag = Utf8ToCp936(str("flag"));
      f.fid = num(e, "fid", -1);
      f.type = num(e, "type", 0);
      f.subtype = num(e, "subtype", 0);
      f.drawtype = num(e, "drawtype", 0);
      auto ys = e.FindMember("yArray");
      if (ys != e.MemberEnd() && ys->value.IsArray())
        for (const auto& y : ys->value.GetArray())
          if (y.IsNumber() && f.yArray.size() < 14) f.yArray.push_back(y.GetDouble());
      const int paracount = std::max(0, std::min(num(e, "paracount", 0), 64));
      auto ps = e.FindMember("paraArray");
      if (ps != e.MemberEnd() && ps->value.IsArray()) {
        const auto& array = ps->value;
        for (rapidjson::SizeType i = 0; i < array.Size() && static_cast<int>(i) < paracount; ++i) {
          if (!array[i].IsObject()) continue;
          FORMULA_PARA p{};
          auto pn = array[i].FindMember("name");
          if (pn != array[i].MemberEnd() && pn->value.IsString()) {
            const std::string name = Utf8ToCp936(std::string(pn->value.GetString(), pn->value.GetStringLength()));
            std::strncpy(p.name, name.c_str(), sizeof p.name - 1);
          }
          p.minvalue = real(array[i], "minvalue");
          p.maxvalue = real(array[i], "maxvalue");
          p.defvalue = real(array[i], "defvalue");
          p.step = real(array[i], "step");
          f.params.push_back(p);
        }
      }
      read.push_back(std::move(f));
    }
  }
  out.insert(out.end(), read.begin(), read.end());
  return true;
}

}  // namespace fundamo
