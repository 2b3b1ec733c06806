// Our own encoder of replay day files, written field by field from the format (little-endian), so the
// reader is checked against an independent writer: the tests, the fuzz seeds and the benchmark use it.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "BigInt.h"

namespace replaytest {

inline void Put8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
inline void Put16(std::string& out, uint16_t v) {
  for (int i = 0; i < 2; ++i) Put8(out, static_cast<uint8_t>(v >> (8 * i)));
}
inline void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) Put8(out, static_cast<uint8_t>(v >> (8 * i)));
}

// The raw 32-bit word of a packed quantity.
inline uint32_t Packed(long long v) { return CBigInt::Encode(v); }

// Tags whose stream form is one byte; all others take four.
inline bool OneByteTag(uint8_t tag) { return tag == 1 || tag == 12 || tag == 21; }

struct BookChange {
  uint32_t price = 0;
  bool ask = false;
  bool remove = false;
  uint32_t volumeRaw = 0;  // a packed word
};

// One snapshot: the tags it names with their stored values, and its book changes.
struct Snap {
  int32_t date = 0;
  uint32_t timeWord = 0;  // HHMMSS in the low 24 bits; the top byte is junk the reader drops
  std::vector<std::pair<uint8_t, uint32_t>> fields;
  std::vector<BookChange> book;

  Snap& Set(uint8_t tag, uint32_t stored) {
    fields.emplace_back(tag, stored);
    return *this;
  }
  Snap& Ask(uint32_t price, long long volume) {
    book.push_back({price, true, false, Packed(volume)});
    return *this;
  }
  Snap& Bid(uint32_t price, long long volume) {
    book.push_back({price, false, false, Packed(volume)});
    return *this;
  }
  Snap& Remove(uint32_t price, bool ask) {
    book.push_back({price, ask, true, 0});
    return *this;
  }
};

inline Snap At(int32_t date, uint32_t hhmmss) {
  Snap s;
  s.date = date;
  s.timeWord = hhmmss;
  return s;
}

inline std::string EncodeStream(const std::vector<Snap>& snaps, uint32_t count) {
  std::string out;
  Put32(out, count);
  for (const Snap& s : snaps) {
    Put32(out, static_cast<uint32_t>(s.date));
    Put32(out, s.timeWord);
    Put8(out, static_cast<uint8_t>(s.fields.size()));
    for (const auto& f : s.fields) Put8(out, f.first);
    for (const auto& f : s.fields) {
      if (OneByteTag(f.first)) Put8(out, static_cast<uint8_t>(f.second));
      else if (f.first >= 1 && f.first <= 21) Put32(out, f.second);
    }
    Put8(out, static_cast<uint8_t>(s.book.size()));
    for (const BookChange& c : s.book) {
      Put32(out, c.price);
      Put8(out, static_cast<uint8_t>((c.ask ? 1 : 0) | (c.remove ? 2 : 0)));
      if (!c.remove) Put32(out, c.volumeRaw);
    }
  }
  return out;
}
inline std::string EncodeStream(const std::vector<Snap>& snaps) {
  return EncodeStream(snaps, static_cast<uint32_t>(snaps.size()));
}

inline std::string Compress(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
  out.resize(size);
  return out;
}

struct Period {
  int32_t startDate, startTime, endDate, endTime;
};

struct Day {
  uint8_t lead[2] = {0x5A, 0xA5};
  uint64_t dataTime = 0;
  uint8_t completeDay = 1;
  uint8_t decimals = 0;
  uint8_t spare = 0x77;
  std::vector<Period> periods;
  uint8_t tail[6] = {1, 2, 3, 4, 5, 6};
  std::vector<Snap> snaps;
};

// The 153-byte header with the given sizes.
inline std::string EncodeHeader(const Day& d, uint32_t unpacked, uint32_t packed) {
  std::string out;
  Put8(out, d.lead[0]);
  Put8(out, d.lead[1]);
  Put32(out, static_cast<uint32_t>(d.dataTime));
  Put16(out, static_cast<uint16_t>(d.dataTime >> 32));
  Put8(out, d.completeDay);
  Put32(out, unpacked);
  Put32(out, packed);
  Put8(out, d.decimals);
  Put8(out, d.spare);
  for (size_t k = 0; k < 8; ++k) {
    const Period p = k < d.periods.size() ? d.periods[k] : Period{0, 0, 0, 0};
    Put32(out, static_cast<uint32_t>(p.startDate));
    Put32(out, static_cast<uint32_t>(p.startTime));
    Put32(out, static_cast<uint32_t>(p.endDate));
    Put32(out, static_cast<uint32_t>(p.endTime));
  }
  for (uint8_t b : d.tail) Put8(out, b);
  return out;
}

// A whole answer body: header, then the compressed stream of the snapshots.
inline std::string EncodeBody(const Day& d) {
  const std::string raw = EncodeStream(d.snaps);
  const std::string packed = Compress(raw);
  return EncodeHeader(d, static_cast<uint32_t>(raw.size()), static_cast<uint32_t>(packed.size())) + packed;
}
// A body around a stream given as it is (for damaged streams).
inline std::string EncodeBodyWithStream(const Day& d, const std::string& raw) {
  const std::string packed = Compress(raw);
  return EncodeHeader(d, static_cast<uint32_t>(raw.size()), static_cast<uint32_t>(packed.size())) + packed;
}

inline std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A busy synthetic day: `count` snapshots over a day session (09:00-10:15, 10:30-11:30, 13:30-15:00)
// with trades, open interest and book changes, as a service would send them.
inline Day SyntheticDay(int count, int32_t date = 20240105) {
  Day d;
  d.decimals = 2;
  d.dataTime = static_cast<uint64_t>(date) * 1000000 + 150000;
  d.periods = {{date, 900, date, 1015}, {date, 1030, date, 1130}, {date, 1330, date, 1500}};
  const int secondsOfDay[] = {9 * 3600, 10 * 3600 + 30 * 60, 13 * 3600 + 30 * 60};
  const int lengths[] = {75 * 60, 60 * 60, 90 * 60};
  const int total = lengths[0] + lengths[1] + lengths[2];
  long long volume = 0, amount = 0;
  uint32_t price = 350000;
  std::set<uint32_t> asks;
  std::deque<uint32_t> order;
  for (int i = 0; i < count; ++i) {
    int offset = static_cast<int>(static_cast<long long>(i) * total / count);
    int k = 0;
    while (offset >= lengths[k]) offset -= lengths[k++];
    const int s = secondsOfDay[k] + offset;
    Snap snap = At(date, static_cast<uint32_t>(s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60));
    if (i == 0) {
      snap.Set(2, 349000).Set(3, 350000).Set(18, 3490000).Set(19, 380000).Set(20, 320000).Set(17, Packed(120000));
    }
    price = static_cast<uint32_t>(price + (i * 7919 % 11) - 5);
    volume += 1 + i % 13;
    amount += (1 + i % 13) * static_cast<long long>(price / 100);
    snap.Set(6, price).Set(7, Packed(volume)).Set(8, Packed(amount)).Set(15, Packed(120000 + i % 500));
    snap.Set(14, static_cast<uint32_t>(price * 10)).Set(12, static_cast<uint32_t>(1 + i % 2));
    if (i % 50 == 0) snap.Set(4, price + 500).Set(5, price - 500);
    const uint32_t ask = price + 100 * (1 + i % 5);
    snap.Ask(ask, 10 + i % 40).Bid(price - 100 * (1 + i % 5), 12 + i % 30);
    // Ten ask levels stand at most; the oldest goes (removing a level that is not there would end the
    // decoding).
    if (asks.insert(ask).second) order.push_back(ask);
    if (order.size() > 10) {
      snap.Remove(order.front(), true);
      asks.erase(order.front());
      order.pop_front();
    }
    d.snaps.push_back(snap);
  }
  return d;
}

}  // namespace replaytest
