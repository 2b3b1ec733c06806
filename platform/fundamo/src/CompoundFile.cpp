// Compound files: header, sector allocation table, directory, mini stream. The reader bounds every chain by the
// number of sectors in the file, so loops and references past the end are refused rather than followed.
#include "fundamo/CompoundFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fundamo {

namespace {

constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;
constexpr size_t kSector = 512, kMini = 64, kCutoff = 4096;
const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

std::u16string ToUtf16(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t v = len == 1 ? c : c & (0xFF >> (len + 1));
    for (int k = 1; k < len && i + static_cast<size_t>(k) < utf8.size(); ++k)
      v = (v << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(len);
    if (v >= 0x10000) {
      v -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(v);
    }
  }
  return out;
}

std::string ToUtf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t v = s[i];
    if (v >= 0xD800 && v < 0xDC00 && i + 1 < s.size()) v = 0x10000 + ((v - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (v < 0x80) {
      out += static_cast<char>(v);
    } else if (v < 0x800) {
      out += static_cast<char>(0xC0 | (v >> 6));
      out += static_cast<char>(0x80 | (v & 0x3F));
    } else if (v < 0x10000) {
      out += static_cast<char>(0xE0 | (v >> 12));
      out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (v & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (v >> 18));
      out += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (v & 0x3F));
    }
  }
  return out;
}

std::u16string Upper(std::u16string s) {
  for (auto& c : s)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return s;
}

// Directory order: shorter names first, then by upper-cased code units.
bool Before(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return Upper(a) < Upper(b);
}

}  // namespace

bool CompoundFile::Parse(const std::string& b, std::string& error) {
  m_streams.clear();
  auto fail = [&](const char* why) {
    error = std::string("not a sound compound file: ") + why;
    m_streams.clear();
    return false;
  };
  if (b.size() < kSector || std::memcmp(b.data(), kSignature, 8) != 0) return fail("no signature");
  if (U16(b, 28) != 0xFFFE || U16(b, 30) != 9 || U16(b, 32) != 6 || U16(b, 26) != 3)
    return fail("unsupported version or sector size");
  const size_t sectors = (b.size() - kSector) / kSector;  // a partial last sector is not used
  auto sectorAt = [&](uint32_t s) { return kSector + static_cast<size_t>(s) * kSector; };
  // The allocation table from the header's list and the continuation sectors.
  std::vector<uint32_t> fatSectors;
  for (size_t i = 0; i < 109; ++i) {
    const uint32_t s = U32(b, 76 + i * 4);
    if (s == kFree) continue;
    fatSectors.push_back(s);
  }
  uint32_t difat = U32(b, 68);
  for (uint32_t n = U32(b, 72), guard = 0; n > 0 && difat != kEnd && difat != kFree; --n) {
    if (difat >= sectors || ++guard > sectors) return fail("bad continuation list");
    for (size_t i = 0; i < 127; ++i) {
      const uint32_t s = U32(b, sectorAt(difat) + i * 4);
      if (s != kFree) fatSectors.push_back(s);
    }
    difat = U32(b, sectorAt(difat) + 127 * 4);
  }
  if (fatSectors.size() != U32(b, 44)) return fail("allocation table count");
  std::vector<uint32_t> fat;
  for (uint32_t s : fatSectors) {
    if (s >= sectors) return fail("allocation table outside the file");
    for (size_t i = 0; i < 128; ++i) fat.push_back(U32(b, sectorAt(s) + i * 4));
  }
  auto chain = [&](uint32_t start, const std::vector<uint32_t>& table, size_t limit, std::vector<uint32_t>& out) {
    out.clear();
    for (uint32_t s = start; s != kEnd; s = table[s]) {
      if (s >= table.size() || s >= limit || out.size() > limit) return false;
      out.push_back(s);
    }
    return true;
  };
  auto readChain = [&](uint32_t start, std::string& out) {
    std::vector<uint32_t> list;
    if (!chain(start, fat, sectors, list)) return false;
    out.clear();
    for (uint32_t s : list) out.append(b, sectorAt(s), kSector);
    return true;
  };
  std::string dir;
  if (!readChain(U32(b, 48), dir) || dir.size() < 128) return fail("directory chain");
  const size_t entries = dir.size() / 128;
  if (static_cast<unsigned char>(dir[66]) != 5) return fail("no root entry");
  std::string miniStream, miniFatBytes;
  const uint32_t rootStart = U32(dir, 116);
  const uint32_t rootSize = U32(dir, 120);
  if (rootSize > 0 && (!readChain(rootStart, miniStream) || miniStream.size() < rootSize)) return fail("mini stream");
  if (U32(b, 64) > 0 && !readChain(U32(b, 60), miniFatBytes)) return fail("mini allocation table");
  std::vector<uint32_t> miniFat;
  for (size_t i = 0; i + 4 <= miniFatBytes.size(); i += 4) miniFat.push_back(U32(miniFatBytes, i));
  const size_t miniSectors = miniStream.size() / kMini;
  // Walk the root storage's tree, visiting each entry once.
  std::vector<bool> seen(entries, false);
  std::vector<uint32_t> stack = {U32(dir, 76)};
  while (!stack.empty()) {
    const uint32_t e = stack.back();
    stack.pop_back();
    if (e == kFree) continue;
    if (e >= entries || seen[e]) return fail("directory tree");
    seen[e] = true;
    const size_t at = e * 128;
    stack.push_back(U32(dir, at + 68));
    stack.push_back(U32(dir, at + 72));
    if (static_cast<unsigned char>(dir[at + 66]) != 2) continue;  // storages inside are not used
    const uint16_t nameBytes = U16(dir, at + 64);
    if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2) return fail("entry name");
    std::u16string name;
    for (size_t i = 0; i + 2 < nameBytes; i += 2) name += static_cast<char16_t>(U16(dir, at + i));
    const uint32_t start = U32(dir, at + 116);
    const uint32_t size = U32(dir, at + 120);
    std::string data;
    if (size < kCutoff) {
      std::vector<uint32_t> list;
      if (size > 0 && !chain(start, miniFat, miniSectors, list)) return fail("mini chain");
      for (uint32_t s : list) data.append(miniStream, s * kMini, kMini);
    } else if (!readChain(start, data)) {
      return fail("stream chain");
    }
    if (data.size() < size) return fail("stream shorter than its size");
    data.resize(size);
    m_streams.emplace_back(ToUtf8(name), std::move(data));
  }
  return true;
}

bool CompoundFile::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  return Parse(bytes.str(), error);
}

std::vector<std::string> CompoundFile::StreamNames() const {
  std::vector<std::string> names;
  for (const auto& s : m_streams) names.push_back(s.first);
  return names;
}

bool CompoundFile::ReadStream(const std::string& name, std::string& out) const {
  const std::u16string want = Upper(ToUtf16(name));
  for (const auto& s : m_streams) {
    if (Upper(ToUtf16(s.first)) != want) continue;
    out = s.second;
    return true;
  }
  return false;
}

size_t CompoundFile::GetStreamSize(const std::string& name) const {
  std::string data;
  return ReadStream(name, data) ? data.size() + 1 : 0;
}

std::string CompoundFile::Build(const std::vector<std::pair<std::string, std::string>>& input) {
  std::vector<std::pair<std::u16string, const std::string*>> streams;
  for (const auto& s : input) streams.emplace_back(ToUtf16(s.first).substr(0, 31), &s.second);
  std::sort(streams.begin(), streams.end(), [](const auto& a, const auto& b) { return Before(a.first, b.first); });
  const size_t n = streams.size();
  // Mini sectors of the small streams, then sectors of the big ones.
  std::vector<uint32_t> miniStart(n, kEnd), bigStart(n, kEnd);
  size_t miniCount = 0, bigCount = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t size = streams[i].second->size();
    if (size == 0) continue;
    if (size < kCutoff) {
      miniStart[i] = static_cast<uint32_t>(miniCount);
      miniCount += (size + kMini - 1) / kMini;
    } else {
      bigStart[i] = static_cast<uint32_t>(bigCount);
      bigCount += (size + kSector - 1) / kSector;
    }
  }
  const size_t dirSectors = ((n + 1) * 128 + kSector - 1) / kSector;
  const size_t miniFatSectors = (miniCount * 4 + kSector - 1) / kSector;
  const size_t miniStreamSectors = (miniCount * kMini + kSector - 1) / kSector;
  const size_t data = dirSectors + miniFatSectors + miniStreamSectors + bigCount;
  size_t fatSectors = 1;
  while (fatSectors * 128 < data + fatSectors) ++fatSectors;
  // Sector order: allocation table, directory, mini allocation table, mini stream, big streams.
  const uint32_t dirAt = static_cast<uint32_t>(fatSectors);
  const uint32_t miniFatAt = static_cast<uint32_t>(dirAt + dirSectors);
  const uint32_t miniStreamAt = static_cast<uint32_t>(miniFatAt + miniFatSectors);
  const uint32_t bigAt = static_cast<uint32_t>(miniStreamAt + miniStreamSectors);
  const size_t total = fatSectors + data;
  std::string out(kSector * (1 + total), '\0');
  std::vector<uint32_t> fat(fatSectors * 128, kFree);
  auto run = [&](uint32_t from, size_t count) {
    for (size_t i = 0; i < count; ++i) fat[from + i] = i + 1 < count ? static_cast<uint32_t>(from + i + 1) : kEnd;
  };
  for (size_t i = 0; i < fatSectors; ++i) fat[i] = kFatSector;
  run(dirAt, dirSectors);
  run(miniFatAt, miniFatSectors);
  run(miniStreamAt, miniStreamSectors);
  std::vector<uint32_t> miniFat(miniFatSectors * 128, kFree);
  auto sector = [&](size_t s) { return kSector * (1 + s); };
  for (size_t i = 0; i < n; ++i) {
    const std::string& d = *streams[i].second;
    if (d.empty()) continue;
    if (d.size() < kCutoff) {
      const size_t count = (d.size() + kMini - 1) / kMini;
      for (size_t k = 0; k < count; ++k)
        miniFat[miniStart[i] + k] = k + 1 < count ? static_cast<uint32_t>(miniStart[i] + k + 1) : kEnd;
      std::memcpy(&out[sector(miniStreamAt) + miniStart[i] * kMini], d.data(), d.size());
    } else {
      const size_t count = (d.size() + kSector - 1) / kSector;
      run(bigAt + bigStart[i], count);
      std::memcpy(&out[sector(bigAt + bigStart[i])], d.data(), d.size());
    }
  }
  // Header.
  std::memcpy(&out[0], kSignature, 8);
  Put16(out, 24, 0x3E);
  Put16(out, 26, 3);
  Put16(out, 28, 0xFFFE);
  Put16(out, 30, 9);
  Put16(out, 32, 6);
  Put32(out, 44, static_cast<uint32_t>(fatSectors));
  Put32(out, 48, dirAt);
  Put32(out, 56, kCutoff);
  Put32(out, 60, miniFatSectors ? miniFatAt : kEnd);
  Put32(out, 64, static_cast<uint32_t>(miniFatSectors));
  Put32(out, 68, kEnd);
  for (size_t i = 0; i < 109; ++i) Put32(out, 76 + i * 4, i < fatSectors ? static_cast<uint32_t>(i) : kFree);
  for (size_t i = 0; i < fat.size(); ++i) Put32(out, sector(0) + i * 4, fat[i]);
  for (size_t i = 0; i < miniFat.size(); ++i) Put32(out, sector(miniFatAt) + i * 4, miniFat[i]);
  // Directory: the root, then the streams as a balanced tree in directory order.
  std::string dir(dirSectors * kSector, '\0');
  for (size_t e = n + 1; e < dirSectors * 4; ++e) {
    Put32(dir, e * 128 + 68, kFree);
    Put32(dir, e * 128 + 72, kFree);
    Put32(dir, e * 128 + 76, kFree);
  }
  auto entry = [&](size_t e, const std::u16string& name, uint8_t type, uint32_t start, uint32_t size) {
    const size_t at = e * 128;
    for (size_t i = 0; i < name.size(); ++i) Put16(dir, at + i * 2, name[i]);
    Put16(dir, at + 64, static_cast<uint16_t>((name.size() + 1) * 2));
    dir[at + 66] = static_cast<char>(type);
    dir[at + 67] = 1;  // black
    Put32(dir, at + 68, kFree);
    Put32(dir, at + 72, kFree);
    Put32(dir, at + 76, kFree);
    Put32(dir, at + 116, start);
    Put32(dir, at + 120, size);
  };
  entry(0, u"Root Entry", 5, miniCount ? miniStreamAt : kEnd, static_cast<uint32_t>(miniCount * kMini));
  for (size_t i = 0; i < n; ++i) {
    const std::string& d = *streams[i].second;
    entry(i + 1, streams[i].first, 2, d.empty() ? kEnd : (d.size() < kCutoff ? miniStart[i] : bigAt + bigStart[i]),
          static_cast<uint32_t>(d.size()));
  }
  // Entry i+1 holds stream i; the subtree of [lo, hi) has its middle as root.
  auto build = [&](auto& self, size_t lo, size_t hi) -> uint32_t {
    if (lo >= hi) return kFree;
    const size_t mid = (lo + hi) / 2;
    Put32(dir, (mid + 1) * 128 + 68, self(self, lo, mid));
    Put32(dir, (mid + 1) * 128 + 72, self(self, mid + 1, hi));
    return static_cast<uint32_t>(mid + 1);
  };
  Put32(dir, 76, build(build, 0, n));
  std::memcpy(&out[sector(dirAt)], dir.data(), dir.size());
  return out;
}

}  // namespace fundamo
