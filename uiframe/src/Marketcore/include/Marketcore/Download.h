// Downloads over the HTTP base: into a file and into a string. An answer whose status is not 2xx
// fails with the status in the error text. Destroying a download stops and waits for its transfer.
#pragma once

#include <cstdio>
#include <string>

#include "Marketcore/AsyncHttpBase.h"

// Writes the body to a temporary file beside the target ("<target>.<unique>.part") and renames it over the
// target only when the whole body was written, so a failed download keeps the last good file.
class DownloadToFile : public AsyncHttpBase {
 public:
  // A non-empty path opens the temporary file at once; a failure leaves its text in GetOpenError.
  explicit DownloadToFile(const std::wstring& path);
  DownloadToFile(const DownloadToFile& other);
  DownloadToFile& operator=(const DownloadToFile& other);
  ~DownloadToFile() override;

  void InitDataBeforeStart() override;
  CString BuildResult(const char* data, unsigned length) override;

  const std::wstring& GetFilePath() const { return m_strFilePath; }
  // "file '<path in code page 936>' 创建失败！" when the file could not be opened.
  const std::string& GetOpenError() const { return m_strError; }

 private:
  bool OpenTemporary();
  void DiscardTemporary();

  std::string m_strError;
  std::wstring m_strFilePath;
  FILE* m_pFile = nullptr;
  std::string m_strTempPath;  // native
};

class DownloadToString : public AsyncHttpBase {
 public:
  DownloadToString();
  DownloadToString(const DownloadToString& other) = default;
  DownloadToString& operator=(const DownloadToString& other) = default;
  ~DownloadToString() override;

  void InitDataBeforeStart() override;
  CString BuildResult(const char* data, unsigned length) override;

  std::string m_strReceive;
};
