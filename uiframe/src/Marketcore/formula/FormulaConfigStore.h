// The formula catalogue store: the streams of "config/formula" below the program folder.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fundamo/CompoundFile.h"

class FormulaConfigStore {
 public:
  FormulaConfigStore();
  // The stream's first size-1 bytes and a terminating zero at size-1; nothing without the stream.
  void ReadStream(const wchar_t* name, char* buffer, int size);
  // The stream's size plus 1; 0 without the stream.
  int GetStreamSize(const wchar_t* name);
  bool HasStorage() const { return m_storage != nullptr; }

 private:
  void SyncDefaultFormulaFile();
  void CreateFromFiles();
  int AddFileStream(const char* name);

  std::unique_ptr<fundamo::CompoundFile> m_storage;
  std::vector<std::pair<std::string, std::string>> m_pending;
};

FormulaConfigStore& GetFormulaConfigStore();
