#include "Marketcore/dict/StockDictList.h"

#include <sqlite3.h>

#include <cstring>

#include "Marketcore/FileHelpers.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/dict/DictHooks.h"
#include "dict/LittleEndian.h"
#include "dict/MappedFile.h"
#include "win/path.h"

namespace InternalDetails {

namespace {

constexpr uint64_t kLead = 8;                                            // mark and a zero word
constexpr uint64_t kFixed = kLead + kStockDictFileHeaderSize + 4;        // 34: lead, header, n
constexpr uint64_t kTrail = 8;

uint64_t Fnv1a(const void* data, size_t size, uint64_t h = 1469598103934665603ULL) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ULL;
  }
  return h;
}

bool LeadWordsOk(const unsigned char* p) {
  return std::memcmp(p, dictfile::kFileMark, 4) == 0 && p[4] == 0 && p[5] == 0 && p[6] == 0 && p[7] == 0;
}

std::wstring DictFolder(const std::wstring& root) { return root + L"\\Data\\Dict\\"; }

int QuoteStatusOf(const StockDictFileItem& item) {
  if (!item.valid) return 2;
  switch (item.status) {
    case 20: return 99;
    case 30: return 2;
    default: return 1;
  }
}

}  // namespace

size_t StockDictKeyHash::operator()(const StockDictKey& k) const {
  uint64_t h = Fnv1a(&k.market, sizeof k.market);
  h = Fnv1a(&k.interID, sizeof k.interID, h);
  return static_cast<size_t>(Fnv1a(k.code.data(), k.code.size(), h));
}

StockDictFileHeader ComputeHeader(uint16_t market, uint64_t seqID, const std::vector<StockDictFileItem>& items) {
  StockDictFileHeader h;
  h.market = market;
  h.seqID = seqID;
  for (const StockDictFileItem& item : items) {
    if (!item.valid) continue;
    ++h.validCount;
    h.checkSum += item.interID;  // wraps modulo 2^64 by design
  }
  return h;
}

CStockDictList::CStockDictList(uint16_t market) : m_market(market) {
  m_header.market = market;
  RebuildIndex();
  CreateFolderPath(DictFolder(DictUserDir()).c_str());
}

std::string CStockDictList::UserFilePath() const {
  return win::ToNativePath(DictFolder(DictUserDir()) + std::to_wstring(m_market) + L".dat");
}

std::string CStockDictList::ProgramFilePath() const {
  return win::ToNativePath(DictFolder(DictProgramDir()) + std::to_wstring(m_market) + L".dat");
}

std::string CStockDictList::DatabasePath() const {
  return win::ToNativePath(DictFolder(DictUserDir()) + std::to_wstring(m_market) + L".db");
}

std::string CStockDictList::EncodeFile(const StockDictFileHeader& header, const std::vector<StockDictFileItem>& items) {
  std::string bytes(kFixed + kStockDictFileItemSize * items.size() + kTrail, '\0');
  auto* p = reinterpret_cast<unsigned char*>(bytes.data());
  std::memcpy(p, dictfile::kFileMark, 4);
  dictwire::EncodeHeader(header, p + kLead);
  unsigned char* at = p + kLead + kStockDictFileHeaderSize;
  le::Put(at, static_cast<uint32_t>(items.size()));
  for (const StockDictFileItem& item : items) {
    dictwire::EncodeItem(item, at);
    at += kStockDictFileItemSize;
  }
  std::memcpy(at, dictfile::kFileMark, 4);
  return bytes;
}

bool CStockDictList::DecodeFile(const unsigned char* data, uint64_t size, StockDictFileHeader& header,
                                std::vector<StockDictFileItem>& items) {
  if (data == nullptr || size < kFixed || !LeadWordsOk(data)) return false;
  const unsigned char* at = data + kLead + kStockDictFileHeaderSize;
  const uint32_t n = le::Get<uint32_t>(at);
  // 64-bit arithmetic: n up to 2^32 - 1 cannot overflow, and the size must match exactly.
  if (n == 0 || size != kFixed + kStockDictFileItemSize * static_cast<uint64_t>(n) + kTrail) return false;
  if (!LeadWordsOk(data + size - kTrail)) return false;
  header = dictwire::DecodeHeader(data + kLead);
  items.resize(n);
  for (uint32_t i = 0; i < n; ++i) dictwire::DecodeItemInto(at + kStockDictFileItemSize * i, items[i]);
  return true;
}

bool CStockDictList::ReadFile(const std::string& path) {
  dictfile::MappedFile file;
  if (!file.Open(path)) return false;
  StockDictFileHeader header;
  std::vector<StockDictFileItem> items;
  if (!DecodeFile(file.data(), file.size(), header, items)) return false;
  m_header = header;
  m_items.swap(items);
  return true;
}

bool CStockDictList::LoadFromFile(bool restored) {
  m_header = StockDictFileHeader{};
  m_header.market = m_market;
  m_items.clear();
  RebuildIndex();

  const std::string user = UserFilePath();
  const std::string program = ProgramFilePath();
  std::string bytes;
  if (!user.empty() && !program.empty() && user != program && !PathFileExistsW(win::FromNativePath(user).c_str()) &&
      win::ReadWholeFile(program, bytes)) {
    CreateParentFolders(win::FromNativePath(user).c_str());
    win::WriteFileAtomic(user, bytes);
  }

  const bool ok = ReadFile(user);
  if (!ok) {
    m_header = StockDictFileHeader{};
    m_header.market = m_market;
    m_items.clear();
    if (!restored) RestoreFromProgramCopy();
    return false;
  }
  RebuildIndex();
  return true;
}

bool CStockDictList::RestoreFromProgramCopy() {
  const std::string user = UserFilePath();
  const std::string program = ProgramFilePath();
  DeletePath(win::FromNativePath(user).c_str(), false);
  if (user == program) return false;  // the invalid file was the only copy
  std::string bytes;
  if (!win::ReadWholeFile(program, bytes)) return false;
  CreateParentFolders(win::FromNativePath(user).c_str());
  if (!win::WriteFileAtomic(user, bytes)) return false;
  dictlog::TradeF(L"StockDict-- market %u restored from the program copy", static_cast<unsigned>(m_market));
  LoadFromFile(true);
  return true;
}

void CStockDictList::RebuildIndex() {
  m_index = {};
  m_index.max_load_factor(1.0f);
  // Room for a merge's worth of new entries without a rehash.
  m_index.rehash(m_items.empty() ? 8 : m_items.size() + m_items.size() / 8);
  m_codeIndex.Clear(m_items.size() + m_items.size() / 8);
  for (size_t i = 0; i < m_items.size(); ++i) {
    const StockDictFileItem& item = m_items[i];
    m_index.emplace(StockDictKey{item.market, item.interID, std::string(item.Code())}, i);
    IndexCode(i);
  }
}

void CStockDictList::IndexCode(size_t position) {
  const StockDictFileItem& item = m_items[position];
  m_codeIndex.Put(
      item.Code(), static_cast<uint32_t>(position), [this](uint32_t p) { return m_items[p].Code(); },
      [&](uint32_t stored) { return item.valid && !m_items[stored].valid; });
}

const StockDictFileItem* CStockDictList::Find(uint64_t interID, std::string_view code) const {
  auto it = m_index.find(StockDictKey{m_market, interID, std::string(code)});
  if (it == m_index.end() || it->second >= m_items.size()) return nullptr;
  return &m_items[it->second];
}

const StockDictFileItem* CStockDictList::FindByCode(std::string_view code) const {
  const uint32_t at = m_codeIndex.Find(code, [this](uint32_t p) { return m_items[p].Code(); });
  return at < m_items.size() ? &m_items[at] : nullptr;
}

StockDictFileHeader CStockDictList::MakeHeader(uint64_t seqID) const { return ComputeHeader(m_market, seqID, m_items); }

bool CStockDictList::SaveToFile(const StockDictFileHeader& header, const std::vector<StockDictFileItem>& items) const {
  if (items.empty()) return false;
  const std::string path = UserFilePath();
  CreateParentFolders(win::FromNativePath(path).c_str());
  // Temporary file and rename: a crash mid-write leaves the previous list for the next start.
  return win::WriteFileAtomic(path, EncodeFile(header, items));
}

void CStockDictList::MergeItems(uint64_t seqID, const std::vector<StockDictFileItem>& items) {
  if (m_items.empty()) {
    ReplaceItems(seqID, items);
    return;
  }
  bool withdrawals = false;
  bool codesChanged = false;
  for (const StockDictFileItem& received : items) {
    StockDictKey key{received.market, received.interID, std::string(received.Code())};
    auto it = m_index.find(key);
    if (it != m_index.end()) {
      if (it->second >= m_items.size()) return;  // a stale index: nothing is half-applied to header or file
      StockDictFileItem& stored = m_items[it->second];
      if (stored.valid && !received.valid) codesChanged = true;
      stored = received;
      if (!received.valid) withdrawals = true;
      if (received.valid) IndexCode(it->second);
    } else {
      m_items.push_back(received);
      m_index.emplace(std::move(key), m_items.size() - 1);
      IndexCode(m_items.size() - 1);
    }
  }
  // A live entry that was withdrawn may have been what its code pointed at.
  if (codesChanged) RebuildIndex();
  m_header = MakeHeader(seqID);
  if (!withdrawals) {
    SaveToFile(m_header, m_items);
    return;
  }
  dictlog::Trade(L"StockDict--Remove Invalid Data Start");
  std::vector<StockDictFileItem> live;
  live.reserve(m_header.validCount);
  for (const StockDictFileItem& item : m_items)
    if (item.valid) live.push_back(item);
  SaveToFile(m_header, live);
  dictlog::Trade(L"StockDict--Remove Invalid Data End");
}

void CStockDictList::ReplaceItems(uint64_t seqID, const std::vector<StockDictFileItem>& items) {
  m_items = items;
  RebuildIndex();  // keys of earlier entries must not survive
  m_header = MakeHeader(seqID);
  SaveToFile(m_header, m_items);
}

void CStockDictList::Clear() {
  m_header = StockDictFileHeader{};
  m_header.market = m_market;
  m_items.clear();
  RebuildIndex();
}

uint64_t CStockDictList::DelErrorMarketSeqID(uint64_t seqID) {
  uint64_t newest = 0;
  size_t removed = 0;
  std::vector<StockDictFileItem> kept;
  kept.reserve(m_items.size());
  for (const StockDictFileItem& item : m_items) {
    if (item.seqID > seqID) {
      ++removed;
      continue;
    }
    if (item.seqID > newest) newest = item.seqID;
    kept.push_back(item);
  }
  if (removed > 0) {
    m_items.swap(kept);
    RebuildIndex();  // positions moved
    dictlog::TradeF(L"StockDict--DelErrorMarketSeqID num:%d", static_cast<int>(removed));
  }
  return newest;
}

bool RefreshQuoteRecord(const StockDictFileItem& item) {
  const auto& update = GetDictHooks().updateQuoteRecord;
  if (!update) {
    dictlog::MissingOnce("quote center records");
    return false;
  }
  DictQuoteRecordUpdate u;
  u.name = item.name;
  u.pinyin = item.pinyin;
  u.setTypeFlag = true;
  u.type = item.type;
  u.flag = item.flag;
  u.setStatus = true;
  u.status = QuoteStatusOf(item);
  update(MarketCode(item.market, std::string(item.Code())), u);
  return true;
}

void CStockDictList::UpdateQuoteListInfo() const {
  for (const StockDictFileItem& item : m_items)
    if (!RefreshQuoteRecord(item)) return;
}

namespace {

constexpr const char* kCreateMarketInfo =
    "CREATE TABLE MarketInfo (id INTEGER PRIMARY KEY, seqID INTEGER, validCount INTEGER, checkSum INTEGER)";
// Keyed by code and interID together: two entries sharing a code under different ids stay two rows.
constexpr const char* kCreateStockTable =
    "CREATE TABLE StockTable (code VARCHAR, interID INTEGER, seqID INTEGER, pinyin VARCHAR, name VARCHAR, "
    "type INTEGER, flag INTEGER, status INTEGER, stockID INTEGER, exttype INTEGER, PRIMARY KEY (code, interID))";

struct Stmt {
  sqlite3_stmt* s = nullptr;
  ~Stmt() { sqlite3_finalize(s); }
};

class DbError {
 public:
  explicit DbError(std::string m) : message(std::move(m)) {}
  std::string message;
};

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    throw DbError(m);
  }
}

void Prepare(sqlite3* db, const char* sql, Stmt& st) {
  if (sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr) != SQLITE_OK) throw DbError(sqlite3_errmsg(db));
}

void Step(sqlite3* db, Stmt& st) {
  if (sqlite3_step(st.s) != SQLITE_DONE) throw DbError(sqlite3_errmsg(db));
  sqlite3_reset(st.s);
  sqlite3_clear_bindings(st.s);
}

// The stored CREATE text of a table, empty when it does not exist.
std::string TableSql(sqlite3* db, const char* table) {
  Stmt st;
  Prepare(db, "SELECT sql FROM sqlite_master WHERE type='table' AND name=?", st);
  sqlite3_bind_text(st.s, 1, table, -1, SQLITE_STATIC);
  std::string sql;
  if (sqlite3_step(st.s) == SQLITE_ROW && sqlite3_column_text(st.s, 0))
    sql = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
  return sql;
}

void EnsureTable(sqlite3* db, const char* table, const char* create) {
  const std::string existing = TableSql(db, table);
  if (existing == create) return;
  // Missing, or an older layout: made again from our statement.
  Exec(db, (std::string("DROP TABLE IF EXISTS ") + table).c_str());
  Exec(db, create);
}

}  // namespace

bool CStockDictList::SaveToDatabase() const {
  const std::string path = DatabasePath();
  CreateParentFolders(win::FromNativePath(path).c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    dictlog::Trade(L"[StockDict] UpdateStockDictDatabase error " + Utf8ToWString(db ? sqlite3_errmsg(db) : "open"));
    sqlite3_close(db);
    return false;
  }
  bool ok = true;
  try {
    Exec(db, "BEGIN TRANSACTION");
    try {
      EnsureTable(db, "MarketInfo", kCreateMarketInfo);
      {
        Stmt st;
        Prepare(db, "INSERT OR REPLACE INTO MarketInfo VALUES (?, ?, ?, ?)", st);
        sqlite3_bind_int64(st.s, 1, m_market);
        sqlite3_bind_int64(st.s, 2, static_cast<sqlite3_int64>(m_header.seqID));
        sqlite3_bind_int64(st.s, 3, m_header.validCount);
        sqlite3_bind_int64(st.s, 4, static_cast<sqlite3_int64>(m_header.checkSum));
        Step(db, st);
      }
      EnsureTable(db, "StockTable", kCreateStockTable);
      Stmt st;
      Prepare(db, "INSERT OR REPLACE INTO StockTable VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", st);
      for (const StockDictFileItem& item : m_items) {
        const std::string code(item.Code());
        const std::string name = GbkToUtf8(item.name);
        sqlite3_bind_text(st.s, 1, code.c_str(), static_cast<int>(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st.s, 2, static_cast<sqlite3_int64>(item.interID));
        sqlite3_bind_int64(st.s, 3, static_cast<sqlite3_int64>(item.seqID));
        sqlite3_bind_text(st.s, 4, item.pinyin, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st.s, 5, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st.s, 6, item.type);
        sqlite3_bind_int(st.s, 7, item.flag);
        sqlite3_bind_int(st.s, 8, item.status);
        sqlite3_bind_int(st.s, 9, item.stockID);
        sqlite3_bind_int(st.s, 10, item.exttype);
        Step(db, st);
      }
      Exec(db, "COMMIT");
    } catch (const DbError&) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  } catch (const DbError& e) {
    dictlog::Trade(L"[StockDict] UpdateStockDictDatabase error " + Utf8ToWString(e.message.c_str()));
    ok = false;
  }
  sqlite3_close(db);
  return ok;
}

}  // namespace InternalDetails
