// Writes seeds for fuzz_refdata from the shipped defaults: selector byte, then the file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const std::filesystem::path config = std::filesystem::path(VZ_SOURCE_DIR) / "config";
  const struct {
    char selector;
    const char* file;
  } seeds[] = {{0, "trade/config/derurir_app_peizhi.txt"}, {1, "trade/config/trade_days_config.txt"},
               {2, "trade/config/derurir_related_peizhi.txt"}};
  int n = 0;
  for (const auto& s : seeds) {
    std::ifstream in(config / s.file, std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(dir / ("seed_" + std::to_string(n++)), std::ios::binary) << s.selector << body;
  }
  return 0;
}
