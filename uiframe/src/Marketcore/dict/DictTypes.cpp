#include "Marketcore/dict/DictTypes.h"

#include <cstring>

#include "dict/LittleEndian.h"

std::string_view StockDictFileItem::Code() const { return std::string_view(code, strnlen(code, sizeof code)); }

namespace dictwire {

void CopyText(char* field, size_t size, std::string_view text) {
  std::memset(field, 0, size);
  if (size == 0) return;
  std::memcpy(field, text.data(), text.size() < size - 1 ? text.size() : size - 1);
}

void EncodeItem(const StockDictFileItem& item, unsigned char* out) {
  le::Put(out, item.interID);
  le::Put(out, item.seqID);
  le::Put(out, item.valid);
  le::Put(out, item.market);
  le::PutText(out, item.code, sizeof item.code);
  le::PutText(out, item.name, sizeof item.name);
  le::PutText(out, item.pinyin, sizeof item.pinyin);
  le::Put(out, item.type);
  le::Put(out, item.flag);
  le::Put(out, item.stockID);
  le::Put(out, item.status);
  le::Put(out, item.exttype);
}

StockDictFileItem DecodeItem(const unsigned char* in) {
  StockDictFileItem item;
  DecodeItemInto(in, item);
  return item;
}

void DecodeItemInto(const unsigned char* in, StockDictFileItem& item) {
  item.interID = le::Get<uint64_t>(in);
  item.seqID = le::Get<uint64_t>(in);
  item.valid = le::Get<uint8_t>(in);
  item.market = le::Get<uint16_t>(in);
  le::GetText(in, item.code, sizeof item.code);
  le::GetText(in, item.name, sizeof item.name);
  le::GetText(in, item.pinyin, sizeof item.pinyin);
  item.type = le::Get<int16_t>(in);
  item.flag = le::Get<int16_t>(in);
  item.stockID = le::Get<int32_t>(in);
  item.status = le::Get<uint16_t>(in);
  item.exttype = le::Get<uint16_t>(in);
}

void EncodeHeader(const StockDictFileHeader& h, unsigned char* out) {
  le::Put(out, h.market);
  le::Put(out, h.seqID);
  le::Put(out, h.validCount);
  le::Put(out, h.checkSum);
}

StockDictFileHeader DecodeHeader(const unsigned char* in) {
  StockDictFileHeader h;
  h.market = le::Get<uint16_t>(in);
  h.seqID = le::Get<uint64_t>(in);
  h.validCount = le::Get<uint32_t>(in);
  h.checkSum = le::Get<uint64_t>(in);
  return h;
}

}  // namespace dictwire
