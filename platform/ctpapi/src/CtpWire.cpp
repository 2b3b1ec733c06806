#include "ctpapi/CtpWire.h"

namespace ctpwire {

std::vector<uint8_t> EncodeFrame(Kind kind, int32_t requestId, bool last, const CThostFtdcRspInfoField* info,
                                 const std::vector<uint8_t>* record) {
  std::vector<uint8_t> out(4, 0);
  Writer w{out};
  const uint16_t k = static_cast<uint16_t>(kind);
  out.push_back(static_cast<uint8_t>(k));
  out.push_back(static_cast<uint8_t>(k >> 8));
  w.Int(requestId);
  out.push_back(static_cast<uint8_t>((last ? kLast : 0) | (info ? kHasInfo : 0) | (record ? kHasRecord : 0)));
  if (info) CtpVisitFields(*info, w);
  if (record) out.insert(out.end(), record->begin(), record->end());
  const uint32_t length = static_cast<uint32_t>(out.size() - 4);
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
  return out;
}

const char* KindName(Kind kind) {
  switch (kind) {
#define CTP_WIRE_NAME(name, record) \
  case Kind::name:                  \
    return #name;
    CTP_WIRE_MESSAGES(CTP_WIRE_NAME)
#undef CTP_WIRE_NAME
    default:
      return "?";
  }
}

void FrameReader::Feed(const uint8_t* data, size_t size) {
  if (broken_ || size == 0) return;
  // Drop what was read before growing the buffer.
  if (at_ > 0 && at_ == buffer_.size()) {
    buffer_.clear();
    at_ = 0;
  } else if (at_ > 65536) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at_));
    at_ = 0;
  }
  buffer_.insert(buffer_.end(), data, data + size);
}

FrameReader::Result FrameReader::Next(Frame& out) {
  if (broken_) return Result::Broken;
  const size_t held = buffer_.size() - at_;
  if (held < 4) return Result::NeedMore;
  const uint8_t* p = buffer_.data() + at_;
  const uint32_t length = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                          static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  if (length < 7 || length > kMaxFrame) {
    broken_ = true;
    return Result::Broken;
  }
  if (held - 4 < length) return Result::NeedMore;
  Reader rd{p + 4, length};
  uint8_t lo = 0, hi = 0;
  lo = p[4];
  hi = p[5];
  rd.p += 2;
  rd.left -= 2;
  const uint16_t kind = static_cast<uint16_t>(lo | hi << 8);
  int requestId = 0;
  rd.Int(requestId);
  char flags = 0;
  rd.Char(flags);
  if (kind == 0 || kind >= static_cast<uint16_t>(Kind::End) || !rd.ok) {
    broken_ = true;
    return Result::Broken;
  }
  Frame f;
  f.kind = static_cast<Kind>(kind);
  f.requestId = requestId;
  f.last = (flags & kLast) != 0;
  f.hasInfo = (flags & kHasInfo) != 0;
  f.hasRecord = (flags & kHasRecord) != 0;
  if (f.hasInfo) {
    CtpVisitFields(f.info, rd);
    if (!rd.ok) {
      broken_ = true;
      return Result::Broken;
    }
  }
  if (f.hasRecord) f.record.assign(rd.p, rd.p + rd.left);
  else if (rd.left != 0) {
    broken_ = true;
    return Result::Broken;
  }
  at_ += 4 + length;
  out = std::move(f);
  return Result::Frame;
}

}  // namespace ctpwire
