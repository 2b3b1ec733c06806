// What every quote request and answer of the quote links shares: the server types, the 14-byte request
// header, the send record handed to HqModule::RequestQuote and the answer records handed to the quote
// center. Headers are written field by field, little-endian; nothing here is memcpy'd as a struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

// Kinds of quote server a request goes to (the transport's channels 4 to 14).
enum QUOTE_TRANS_SERVER_TYPE : int32_t {
  QUOTE_SERVER_NONE = 0,
  QUOTE_SERVER_NEIPAN = 4,          // domestic quotes
  QUOTE_SERVER_MDS = 5,             // overseas quotes
  QUOTE_SERVER_HISTORY = 6,
  QUOTE_SERVER_LIST = 7,            // server list
  QUOTE_SERVER_DERURIR = 8,         // futures
  QUOTE_SERVER_FIN = 9,             // financial
  QUOTE_SERVER_STOCKDICT = 10,      // code dictionary
  QUOTE_SERVER_DERURIR_LEVEL2 = 11, // futures Level-2
  QUOTE_SERVER_HISTORY_BACKEND = 12,
  QUOTE_SERVER_EXTEND = 13,
  QUOTE_SERVER_MINE = 14,           // info server
};

// Messages of the quote link (the transport's 1278, 1296, 1297 are in tickwire/QuoteTransOper.h).
constexpr UINT WM_QUOTE_RECV_ERROR = 1047;       // lParam: QuoteRecvError*, sent
constexpr UINT WM_QUOTE_NEW_MINE_SERVER = 1298;  // the info-server list changed
// Posted by the connection module to itself: restart the links once the answers already queued are handled.
constexpr UINT WM_HQ_RESTART_LINKS = 0x8031;  // WM_APP + 0x31
constexpr UINT WM_QUOTE_SPEED_RESULT = 1524;     // the server list answer arrived
constexpr UINT WM_QUOTE_TRADE_REFRESH = 1286;    // to the quick-trade and firm-trade windows

constexpr size_t kQuoteRequestHeaderSize = 14;

// The first 14 bytes of every request packet.
struct QuoteRequestHeader {
  int32_t bodyLength = 0;
  uint16_t packetType = 0;
  uint32_t window = 0;     // the window the answer is meant for
  int32_t requestId = 0;   // comes back in the answer frame

  // Writes the header at the front of `packet` (which must hold at least 14 bytes).
  void WriteTo(uint8_t* packet) const;
  static QuoteRequestHeader ReadFrom(const uint8_t* packet);
};

// A request packet under construction: the header's room, then the body appended little-endian.
class QuotePacketWriter {
 public:
  QuotePacketWriter() : bytes_(kQuoteRequestHeaderSize, 0) {}
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  void Bytes(const void* data, size_t n);
  // A fixed field of `width` bytes holding at most `maxChars` bytes of `text`, zero-filled.
  void FixedText(const std::string& text, size_t width, size_t maxChars);
  // A uint16 byte count, then the bytes (no terminator).
  void CountedText(const std::string& text);
  size_t BodySize() const { return bytes_.size() - kQuoteRequestHeaderSize; }
  // Fills in the header (body length from what was written) and returns the whole packet.
  std::vector<uint8_t> Finish(uint16_t packetType, uint32_t window, int32_t requestId);

 private:
  std::vector<uint8_t> bytes_;
};

// The send record handed to HqModule::RequestQuote. The packet belongs to the caller; the transport copies
// it before RequestQuote returns. The size is 16 bits wide, so a packet is at most 65,535 bytes.
#pragma pack(push, 1)
struct tagSendQuoteRequest2 {
  const uint8_t* packet;
  uint16_t length;
  int32_t packetType;
  int32_t tag;
  int32_t serverType;
};
#pragma pack(pop)
static_assert(sizeof(tagSendQuoteRequest2) == sizeof(void*) + 14);

// One accepted answer as the quote center gets it. Points into the transport's object and lives only
// during the call.
#pragma pack(push, 1)
struct QuoteRecvPacket {
  uint8_t serverType;
  uint16_t packetType;
  int32_t requestId;
  int32_t window;
  uint16_t count;  // always 1
  const char* body;  // null when the body is empty
  int32_t bodyLength;
};
#pragma pack(pop)
static_assert(sizeof(QuoteRecvPacket) == 17 + sizeof(void*));

// A transport error as the message window gets it with WM_QUOTE_RECV_ERROR (sent; lives during the call).
struct QuoteRecvError {
  uint8_t serverType = 0;
  uint16_t packetType = 0;
  int32_t requestId = 0;
  int32_t errorKind = 0;
  std::wstring errorText;
};
