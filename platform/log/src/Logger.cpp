#include "Lumberly/Logger.h"

#include <sys/stat.h>

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>

#include "win/codepage.h"
#include "win/path.h"

namespace Lumberly {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPattern = "%Y-%m-%d %H:%M:%S.%e [%t] [%l] [%n] %v";

spdlog::level::level_enum SpdLevel(int level) {
  if (level < LOG_LEVEL_INFO) return spdlog::level::debug;
  if (level < LOG_LEVEL_WARNING) return spdlog::level::info;
  if (level < LOG_LEVEL_ERROR) return spdlog::level::warn;
  return spdlog::level::err;
}

std::string Utf8(std::wstring_view text) { return win::WideToMultiByte(text, CP_UTF8); }

struct Outputs {
  Outputs() {
    console->set_pattern(kPattern);
    shared->set_sinks({console});
  }

  std::mutex mutex;  // everything below but the memory
  spdlog::sink_ptr console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  bool consoleOn = true;
  spdlog::sink_ptr file;
  // The outputs of every logger not directed to its own file.
  std::shared_ptr<spdlog::sinks::dist_sink_mt> shared = std::make_shared<spdlog::sinks::dist_sink_mt>();
  // One sink per open file, shared by whoever writes to it; with the file's
  // identity, to notice a file that was deleted or replaced meanwhile.
  struct OpenFile {
    std::weak_ptr<spdlog::sinks::sink> sink;
    dev_t device = 0;
    ino_t inode = 0;
  };
  std::map<std::string, OpenFile> files;
  std::map<std::wstring, CLogger*> loggers;

  std::atomic<bool> memoryOn{false};
  std::mutex memoryMutex;
  std::vector<LogRecord> memory;
};

// Never destroyed: libraries may log from their static destructors.
Outputs& State() {
  static Outputs* state = new Outputs;
  return *state;
}

// Called with the state's mutex held. Null when the file cannot be opened.
spdlog::sink_ptr OpenFileSink(Outputs& s, const std::string& path) {
  std::error_code ec;
  const fs::path full = fs::absolute(fs::path(path), ec).lexically_normal();
  if (ec) return nullptr;
  Outputs::OpenFile& entry = s.files[full.string()];
  struct stat st {};
  if (auto open = entry.sink.lock()) {
    if (stat(full.c_str(), &st) == 0 && st.st_dev == entry.device && st.st_ino == entry.inode) return open;
  }
  fs::create_directories(full.parent_path(), ec);
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(full.string(), false);
    sink->set_pattern(kPattern);
    if (stat(full.c_str(), &st) == 0) entry = {sink, st.st_dev, st.st_ino};
    return sink;
  } catch (const spdlog::spdlog_ex&) {
    return nullptr;
  }
}

void RebuildShared(Outputs& s) {
  std::vector<spdlog::sink_ptr> sinks;
  if (s.consoleOn) sinks.push_back(s.console);
  if (s.file) sinks.push_back(s.file);
  s.shared->set_sinks(std::move(sinks));
}

std::shared_ptr<spdlog::logger> MakeLogger(const std::string& name, spdlog::sink_ptr sink) {
  auto logger = std::make_shared<spdlog::logger>(name, std::move(sink));
  logger->set_level(spdlog::level::trace);  // filtering is ours
  logger->flush_on(spdlog::level::trace);   // a crash must not lose lines
  return logger;
}

}  // namespace

struct CLogger::Impl {
  std::wstring name;
  std::string nameUtf8;
  std::atomic<unsigned> threshold{0};
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> out;
};

CLogger::CLogger(const std::wstring& name) : m_impl(std::make_unique<Impl>()) {
  m_impl->name = name;
  m_impl->nameUtf8 = Utf8(name);
  m_impl->out = MakeLogger(m_impl->nameUtf8, State().shared);
}

CLogger::~CLogger() = default;

CComPtr<CLogger> CLogger::GetLogger(const wchar_t* name) {
  const std::wstring key = name ? name : L"";
  Outputs& s = State();
  std::lock_guard lock(s.mutex);
  CLogger*& logger = s.loggers[key];
  if (!logger) {
    logger = new CLogger(key);
    logger->AddRef();  // the table's reference keeps it for good
  }
  return CComPtr<CLogger>(logger);
}

int CLogger::WriteLogLine(const wchar_t* text, int level) {
  try {
    if (!text || static_cast<int64_t>(level) < static_cast<int64_t>(m_impl->threshold.load())) return 0;
    const std::wstring_view view(text);
    Outputs& s = State();
    if (s.memoryOn) {
      std::lock_guard lock(s.memoryMutex);
      s.memory.push_back({m_impl->name, level, std::wstring(view)});
    }
    std::shared_ptr<spdlog::logger> out;
    {
      std::lock_guard lock(m_impl->mutex);
      out = m_impl->out;
    }
    const std::string line = Utf8(view);
    // The plain-text overload: the line is never read as a format.
    out->log(SpdLevel(level), spdlog::string_view_t(line.data(), line.size()));
    return 1;
  } catch (...) {
    return 0;
  }
}

void CLogger::SetLogLevel(unsigned level) { m_impl->threshold = level; }

int CLogger::DirectToFile(const wchar_t* path) {
  try {
    Outputs& s = State();
    std::lock_guard lock(s.mutex);
    spdlog::sink_ptr sink = (path && *path) ? OpenFileSink(s, win::ToNativePath(path)) : s.shared;
    if (!sink) return 0;
    std::lock_guard own(m_impl->mutex);
    if (m_impl->out->sinks().front() != sink) m_impl->out = MakeLogger(m_impl->nameUtf8, sink);
    return 1;
  } catch (...) {
    return 0;
  }
}

ULONG CLogger::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

ULONG CLogger::Release() {
  const LONG left = InterlockedDecrement(&m_refs);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

void SetConsoleOutput(bool on) {
  Outputs& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleOn = on;
  RebuildShared(s);
}

bool SetFileOutput(const wchar_t* path) {
  try {
    Outputs& s = State();
    std::lock_guard lock(s.mutex);
    spdlog::sink_ptr sink;
    if (path && *path) {
      sink = OpenFileSink(s, win::ToNativePath(path));
      if (!sink) return false;
    }
    s.file = std::move(sink);
    RebuildShared(s);
    return true;
  } catch (...) {
    return false;
  }
}

void SetMemoryOutput(bool on) { State().memoryOn = on; }

std::vector<LogRecord> TakeMemoryRecords() {
  Outputs& s = State();
  std::lock_guard lock(s.memoryMutex);
  return std::exchange(s.memory, {});
}

}  // namespace Lumberly
