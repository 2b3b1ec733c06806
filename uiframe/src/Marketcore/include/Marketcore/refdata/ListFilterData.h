// The quote-list filter data the quote server sends as list extra information of kind 5: groups of named
// items that list contracts with a type. Types 1 to 4 are the server's main-contract and main-continuous
// sets, handed to the trade side after every successful parse. Kept in "\Data\listfilter.dat" with the
// server's digest of the data, which goes back with the next request.
//
// Thread affinity: UI thread only (the quote dispatch, the receiving window and the start-up run there).
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

#define REFDATA_API __attribute__((visibility("default")))

// Where the four contract sets go (CTradeCoperation::UpdateMainContract and UpdateMainContinuousContract).
// An empty function is logged once; the sets are then dropped.
struct ListFilterNeighbours {
  std::function<void(const std::set<MarketCode>& first, const std::set<MarketCode>& second)> updateMainContract;
  std::function<void(const std::set<MarketCode>& first, const std::set<MarketCode>& second)>
      updateMainContinuousContract;
};
REFDATA_API ListFilterNeighbours& GetListFilterNeighbours();

class REFDATA_API ListFilterDataMgr {
 public:
  struct Entry {
    uint16_t market = 0;
    char code[16] = {};
    uint16_t value = 0;
    uint16_t type = 0;
  };
  struct Item {
    std::string name;
    std::string title;  // code page 936
    uint16_t entryCount = 0;
    std::vector<Entry> entries;
  };
  struct Group {
    uint8_t kind = 0;
    uint16_t itemCount = 0;
    std::vector<Item> items;
  };

  static ListFilterDataMgr* GetInstance();
  static void ReleaseInstance();

  const std::string& GetDataMd5() const { return m_strMd5; }
  const std::vector<Group>& GetGroups() const { return m_vecGroups; }

  bool ParseData(int count, const char* data, int length);
  void DoSaveData(const std::string& digest, int count, const char* data, int length);
  static bool DoLoadData(const std::wstring& path, int32_t& count, std::string& digest, std::string& data);
  static std::wstring GetStoreFileName();

 private:
  ListFilterDataMgr();

  std::string m_strMd5;
  std::vector<Group> m_vecGroups;
  static ListFilterDataMgr* sm_pInstance;
};
