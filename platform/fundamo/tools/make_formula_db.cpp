// Builds the shipped formula database from the text sources: make_formula_db OUT.dat SOURCE...
// Every formula must compile; the build fails otherwise.
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fundamo/FormulaDb.h"
#include "fundamo/Fundamo.h"

namespace {

std::string Gbk(const std::string& utf8) {
  iconv_t cd = iconv_open("CP936", "UTF-8");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) {
    std::fprintf(stderr, "make_formula_db: text not convertible to code page 936: %s\n", utf8.c_str());
    std::exit(1);
  }
  out.resize(out.size() - outLeft);
  return out;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

struct Source {
  std::string name, des, src, help, flag = "[S]";
  int type = 0, subtype = 0, drawtype = 1;
  std::vector<double> ylines;
  std::vector<fundamo::FORMULA_PARA> params;
};

[[noreturn]] void Die(const std::string& file, const std::string& what) {
  std::fprintf(stderr, "make_formula_db: %s: %s\n", file.c_str(), what.c_str());
  std::exit(1);
}

fundamo::FORMULA_PARA Param(const std::string& file, const std::string& line) {
  std::istringstream words(line);
  std::string name;
  fundamo::FORMULA_PARA p{};
  double lo = 0, hi = 0, def = 0;  // the record is packed: read into aligned values
  if (!(words >> name >> lo >> hi >> def)) Die(file, "bad parameter: " + line);
  p.minvalue = lo;
  p.maxvalue = hi;
  p.defvalue = def;
  std::snprintf(p.name, sizeof p.name, "%s", Gbk(name).c_str());
  fundamo::SetUserParaToDefault(&p);
  return p;
}

void ReadBlocks(const std::string& file, std::vector<Source>& out) {
  std::ifstream in(file);
  if (!in) Die(file, "cannot read");
  std::string line, block;
  while (std::getline(in, line)) {
    if (line.rfind("=== ", 0) == 0) {
      out.emplace_back();
      out.back().name = Trim(line.substr(4));
      block.clear();
      continue;
    }
    if (out.empty()) continue;
    Source& s = out.back();
    if (line == "src:" || line == "help:") {
      block = line;
      continue;
    }
    if (!block.empty()) {
      std::string& text = block == "src:" ? s.src : s.help;
      if (Trim(line).empty() && block == "src:") continue;
      text += line + "\n";
      continue;
    }
    const size_t colon = line.find(':');
    if (Trim(line).empty()) continue;
    if (colon == std::string::npos) Die(file, "bad line: " + line);
    const std::string key = Trim(line.substr(0, colon)), value = Trim(line.substr(colon + 1));
    if (key == "des") s.des = value;
    else if (key == "type") s.type = std::atoi(value.c_str());
    else if (key == "subtype") s.subtype = std::atoi(value.c_str());
    else if (key == "drawtype") s.drawtype = std::atoi(value.c_str());
    else if (key == "flag") s.flag = value;
    else if (key == "param") s.params.push_back(Param(file, value));
    else if (key == "ylines") {
      std::stringstream list(value);
      std::string item;
      while (std::getline(list, item, ',')) s.ylines.push_back(std::atof(item.c_str()));
    } else Die(file, "unknown key: " + key);
  }
  for (auto& s : out)
    while (!s.help.empty() && s.help.back() == '\n') s.help.pop_back();
}

void ReadNameList(const std::string& file, std::vector<Source>& out) {
  std::ifstream in(file);
  if (!in) Die(file, "cannot read");
  std::string line;
  while (std::getline(in, line)) {
    if (Trim(line).empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream fields(line);
    std::string item;
    while (std::getline(fields, item, '|')) f.push_back(item);
    if (f.size() != 6) Die(file, "bad line: " + line);
    Source s;
    s.type = std::atoi(f[0].c_str());
    s.name = f[1];
    s.des = f[2];
    s.subtype = std::atoi(f[3].c_str());
    s.drawtype = std::atoi(f[4].c_str());
    s.src = f[5];
    out.push_back(s);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_formula_db OUT.dat SOURCE...\n");
    return 2;
  }
  std::vector<Source> sources;
  for (int i = 2; i < argc; ++i) {
    const std::string file = argv[i];
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".txt") != 0) continue;
    if (file.find("names") != std::string::npos) ReadNameList(file, sources);
    else ReadBlocks(file, sources);
  }
  const std::string out = argv[1];
  const std::string temp = out + ".part";
  std::filesystem::remove(temp);
  std::string err;
  if (!fundamo::CreateFormulaDatabase(temp, 20, err)) Die(temp, err);
  char message[1024] = {};
  const intptr_t h = FORMULA_DB_OpenDatabaseByFullpath(message, temp.c_str());
  if (!h) Die(temp, message);
  FORMULA_DB_Trans_exec(h, "BEGIN;");
  for (const auto& s : sources) {
    fundamo::FORMULA* f = fundamo::NewFormulaRecord();
    f->fid = -1;
    f->type = s.type;
    std::snprintf(f->name, sizeof f->name, "%s", Gbk(s.name).c_str());
    std::snprintf(f->des, sizeof f->des, "%s", Gbk(s.des).c_str());
    f->subtype = s.subtype;
    f->drawtype = s.drawtype;
    f->src = fundamo::DupText(Gbk(s.src).c_str());
    f->etext = fundamo::DupText(f->src);
    f->help = fundamo::DupText(Gbk(s.help).c_str());
    f->paramtip = fundamo::DupText("");
    f->flag = fundamo::DupText(s.flag.c_str());
    f->ynum = static_cast<int>(std::min<size_t>(s.ylines.size(), 14));
    for (int k = 0; k < f->ynum; ++k) f->yArray[k] = s.ylines[static_cast<size_t>(k)];
    f->paracount = static_cast<int>(s.params.size());
    if (!s.params.empty()) {
      f->paraArray = static_cast<fundamo::FORMULA_PARA*>(std::malloc(sizeof(fundamo::FORMULA_PARA) * s.params.size()));
      std::memcpy(f->paraArray, s.params.data(), sizeof(fundamo::FORMULA_PARA) * s.params.size());
    }
    GSHELPER::CGSHelper helper;
    fundamo::ErrorInfo error;
    if (!fundamo::CompileFormula(f->src, s.params, helper, &error))
      Die(s.name, "does not compile: line " + std::to_string(error.line) + " column " + std::to_string(error.column));
    if (!SaveFormulaToDBWithOpenHandle(f, message, h)) Die(s.name, message);
    fundamo::FreeFormulaRecord(f);
  }
  FORMULA_DB_Trans_exec(h, "COMMIT;");
  FORMULA_DB_CloseDatabase(h);
  std::filesystem::rename(temp, out);
  std::printf("make_formula_db: %zu formulas into %s\n", sources.size(), out.c_str());
  return 0;
}
