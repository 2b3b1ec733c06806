#include "Marketcore/Download.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "Marketcore/TextConv.h"
#include "win/path.h"

namespace {

constexpr wchar_t kNoData[] = L"接收网络数据错误！";
constexpr wchar_t kNoFile[] = L"文件创建失败！";
constexpr wchar_t kWriteFailed[] = L"文件写入失败！";

}  // namespace

DownloadToFile::DownloadToFile(const std::wstring& path) : m_strFilePath(path) {
  m_bRequireSuccessStatus = true;
  if (!m_strFilePath.empty()) OpenTemporary();
}

DownloadToFile::DownloadToFile(const DownloadToFile& other)
    : AsyncHttpBase(other), m_strError(other.m_strError), m_strFilePath(other.m_strFilePath) {}

DownloadToFile& DownloadToFile::operator=(const DownloadToFile& other) {
  if (this != &other) {
    AsyncHttpBase::operator=(other);
    DiscardTemporary();
    m_strError = other.m_strError;
    m_strFilePath = other.m_strFilePath;
  }
  return *this;
}

DownloadToFile::~DownloadToFile() {
  Stop();
  WaitForEnd(0xFFFFFFFFu);
  DiscardTemporary();
}

bool DownloadToFile::OpenTemporary() {
  // Unique per object, so two downloads of one target never share a half-written file.
  static std::atomic<unsigned> serial{0};
  const std::string native = win::ToNativePath(m_strFilePath);
  m_strTempPath = native + "." + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".part";
  m_pFile = std::fopen(m_strTempPath.c_str(), "wb");
  if (m_pFile == nullptr) {
    m_strError = "file '" + WideToGbk(m_strFilePath.c_str()) + "' 创建失败！";
    return false;
  }
  return true;
}

void DownloadToFile::DiscardTemporary() {
  if (m_pFile != nullptr) {
    std::fclose(m_pFile);
    m_pFile = nullptr;
    std::remove(m_strTempPath.c_str());
  }
}

void DownloadToFile::InitDataBeforeStart() {
  if (m_pFile == nullptr && !m_strFilePath.empty()) {
    OpenTemporary();
  } else if (m_pFile != nullptr) {
    // A half-written earlier attempt starts over.
    std::fclose(m_pFile);
    m_pFile = std::fopen(m_strTempPath.c_str(), "wb");
  }
}

CString DownloadToFile::BuildResult(const char* data, unsigned length) {
  if (data == nullptr) return kNoData;
  if (m_pFile == nullptr) return kNoFile;
  const size_t written = std::fwrite(data, 1, length, m_pFile);
  const bool flushed = std::fflush(m_pFile) == 0;
  if (written != length || !flushed) return kWriteFailed;
  std::fclose(m_pFile);
  m_pFile = nullptr;
  const std::string target = win::ToNativePath(m_strFilePath);
  if (std::rename(m_strTempPath.c_str(), target.c_str()) != 0) {
    std::remove(m_strTempPath.c_str());
    return kWriteFailed;
  }
  return CString();
}

DownloadToString::DownloadToString() { m_bRequireSuccessStatus = true; }

DownloadToString::~DownloadToString() {
  Stop();
  WaitForEnd(0xFFFFFFFFu);
}

void DownloadToString::InitDataBeforeStart() { m_strReceive.clear(); }

CString DownloadToString::BuildResult(const char* data, unsigned length) {
  if (data == nullptr) return kNoData;
  m_strReceive.assign(data, length);
  return CString();
}
