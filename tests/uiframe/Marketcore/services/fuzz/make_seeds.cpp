// Writes the seed corpus: one file per answer shape the account warning tests script, kind byte first.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::pair<char, std::string> seeds[] = {
      {0, R"({"msg":"ok","status":1,"result":{"primaryStatus":"1","willBeFreezeDate":"20240315","thresholdDays":"10"}})"},
      {0, R"({"msg":"ok","status":1,"result":{"primaryStatus":"0"}})"},
      {0, R"({"msg":"bad","status":0})"},
      {1, R"({"msg":"ok","status":1,"result":{"remindDays":"30","idCardValidityEnd":"20240330"}})"},
      {1, R"({"msg":"ok","status":1,"result":{"remindDays":"30"}})"},
      {2, R"({"msg":"ok","status":1,"result":{"lostContactStatus":"-1","mobileInfo":"****1234"}})"},
      {2, R"({"msg":"ok","status":1,"result":{"lostContactStatus":"0","mobileInfo":"138****1234"}})"},
      {2, "not json"},
  };
  int n = 0;
  for (const auto& [kind, body] : seeds) {
    std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(n++), std::ios::binary);
    out.put(kind);
    out << body;
  }
  return 0;
}
