// Writes seed packets for fuzz_vrq: slot byte, then a packet the encoders made.
#include <filesystem>
#include <fstream>
#include <string>

#include "VrqEncoders.h"

using namespace vrq;

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    int n = 0;
    auto put = [&](uint8_t slot, const vrq_enc::Bytes& packet) {
        std::ofstream f(dir / ("seed" + std::to_string(n++)), std::ios::binary);
        f.put(char(slot));
        f.write(reinterpret_cast<const char*>(packet.data()), std::streamsize(packet.size()));
    };
    StockQtItem s{};
    s.Set32(0, 0x18000001);
    s.Set32(29, 12345);
    StockQtItem s2 = s;
    s2.Set32(29, 12350);
    BlockQtItem b{};
    b.Set32(0, 0x18000001);
    BlockQtItem b2 = b;
    b2.Set32(22, 7);
    for (bool lzma : {false, true}) {
        put(20, vrq_enc::Frame(vrq_enc::StockQtFull({s}), lzma));
        put(20, vrq_enc::Frame(vrq_enc::StockQtChanges({{s, s2}}), lzma));
        put(17, vrq_enc::Frame(vrq_enc::BlockQtFull({b}), lzma));
        put(17, vrq_enc::Frame(vrq_enc::BlockQtChanges({{b, b2}}), lzma));
        MinuteBarItem bar{};
        bar.stamp = MinuteStamp(20240102, 931);
        bar.open = bar.high = bar.low = bar.close = 1000;
        bar.extra = 10000;
        bar.number1 = bar.number2 = 1000;
        put(5, vrq_enc::Frame(vrq_enc::KLineGroups({{0x18000001, false, false, false, {bar, bar}}}), lzma));
    }
    const uint8_t flags[] = {1, 0, 0, 0, 2, 3, 0, 0, 0, 0x5C, 0x54, 0x30, 0};
    put(3, vrq_enc::Bytes(flags, flags + sizeof flags));
    const uint8_t columns[] = {0, 0, 0, 2, 0, 0, 0, 10, 0, 1, 0, 1, 0, 0, 0x18, 0x10, 0x27, 0, 0, 5};
    put(1, vrq_enc::Bytes(columns, columns + sizeof columns));
    return 0;
}
