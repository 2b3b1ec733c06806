// Writes notices files made by the encoder into the corpus folder given as the only argument.
#include <fstream>
#include <string>

#include "Marketcore/MessageBoxData.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  for (int n : {1, 3}) {
    MessageBoxInfo info;
    info.md5 = "0123456789abcdef0123456789abcdef";
    for (int i = 0; i < n; ++i) {
      MessageBoxItem item;
      item.id = 100 + i;
      item.type = i;
      item.startTime = 1700000000000LL + i;
      item.endTime = 4813027047000LL;
      item.content = "%m notice " + std::to_string(i);
      item.link = i % 2 ? "" : "https://example.invalid/n";
      item.pcIcon = "https://example.invalid/i.png";
      item.pcIconWidth = item.pcIconHeight = 16;
      info.items.push_back(item);
    }
    std::ofstream(std::string(argv[1]) + "/seed_" + std::to_string(n), std::ios::binary)
        << MessageBoxData::Encode(info);
  }
  return 0;
}
