// Byte layouts of the option, field-list and extra-information requests (8510, 8543, 8545, 8546, 8539).
#include "Marketcore/OptionFieldPackets.h"

#include "Marketcore/QuoteCenter.h"  // ContainerInfo8545
#include "Marketcore/QuoteLink.h"

namespace optionfield {

namespace {

// The option forms of 8510 share their head.
void Head8510(QuotePacketWriter& w, uint8_t push, int32_t id, uint8_t kind, uint16_t number) {
  w.U8(push);
  w.I32(1);
  w.I32(id);
  w.U8(kind);
  w.U16(number);
}

void FieldIds(QuotePacketWriter& w, const std::vector<uint16_t>& fields) {
  w.U16(static_cast<uint16_t>(fields.size()));
  for (uint16_t f : fields) w.U16(f);
}

}  // namespace

Bytes Build8510Option(uint32_t window, int32_t requestId, uint8_t push, int32_t id, uint16_t number,
                      const std::string& first, const std::string& second) {
  QuotePacketWriter w;
  Head8510(w, push, id, 14, number);
  w.CountedText(first);
  w.CountedText(second);
  return w.Finish(8510, window, requestId);
}

Bytes Build8510Variety(uint32_t window, int32_t requestId, int32_t id, uint16_t number) {
  QuotePacketWriter w;
  Head8510(w, 5, id, 14, number);
  w.CountedText("0");
  w.CountedText("");
  return w.Finish(8510, window, requestId);
}

Bytes Build8510WithMS(uint32_t window, int32_t requestId, uint8_t push, int32_t id, uint16_t number,
                      const std::string& composed) {
  QuotePacketWriter w;
  Head8510(w, push, id, 22, number);
  w.U8(4);
  w.CountedText(composed);
  return w.Finish(8510, window, requestId);
}

std::string ComposeOptionText(bool seriesOptionsOpen, const std::string& first, const std::string& second) {
  return std::string(seriesOptionsOpen ? "0" : "1") + "," + first + "," + second + ",0";
}

Bytes Build8543(uint32_t window, int32_t requestId, int32_t a, uint16_t b, uint16_t c, uint8_t mode) {
  QuotePacketWriter w;
  w.I32(a);
  w.U16(b);
  w.U16(c);
  w.U8(mode);
  return w.Finish(8543, window, requestId);
}

Bytes Build8545(uint32_t window, int32_t requestId, uint8_t mode, const std::vector<ContainerInfo8545>& containers) {
  QuotePacketWriter w;
  w.U8(mode);
  w.I32(1);
  w.I32(static_cast<int32_t>(containers.size()));
  for (const ContainerInfo8545& c : containers) {
    w.I32(c.containerId);
    FieldIds(w, c.fieldIds);
    w.I32(static_cast<int32_t>(c.codes.size()));
    for (const MarketCode& code : c.codes) {
      w.U16(code.market);
      w.FixedText(code.code, 16, 16);
    }
  }
  return w.Finish(8545, window, requestId);
}

Bytes Build8546(uint32_t window, int32_t requestId, uint8_t mode, int32_t id, uint8_t option,
                const std::vector<std::string>& keys, const std::vector<uint16_t>& fields) {
  QuotePacketWriter w;
  w.U8(mode);
  w.I32(1);
  w.I32(id);
  w.U8(option);
  FieldIds(w, fields);
  w.U16(static_cast<uint16_t>(keys.size()));
  for (const std::string& k : keys) w.CountedText(k);
  return w.Finish(8546, window, requestId);
}

Bytes Build8539(uint32_t window, int32_t requestId, uint8_t type, uint8_t first, const std::string& name,
                uint8_t second) {
  QuotePacketWriter w;
  w.U8(type);
  w.U8(first);
  w.FixedText(name, 33, 33);
  w.U8(second);
  return w.Finish(8539, window, requestId);
}

}  // namespace optionfield
