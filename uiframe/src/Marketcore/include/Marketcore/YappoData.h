// The forum posts last fetched per instrument (or per market and product type outside the domestic
// futures markets) and the blocked forum users; hands out a list without the blocked users' posts.
// Thread: one thread at a time (no lock): the forum client writes, the forum element reads.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Marketcore/MarketCode.h"

namespace YAPPO {

// One forum post, as the forum client writes it; the cache reads id, ud, zd and the ht time.
struct ArticleItem {
  int64_t id = 0;
  std::string ud;  // the author's user id
  int32_t zd = 0;
  int32_t htDate = 0;  // year x 10000 + month x 100 + day
  int32_t htTime = 0;  // hour x 10000 + minute x 100 + second
  std::string text;
};

class CYappoData {
 public:
  static CYappoData* GetInstance();
  static void ReleaseInstance();
  ~CYappoData() = default;
  CYappoData& operator=(const CYappoData&) { return *this; }

  // The stored list of the code's key, made empty on first use; the reference stays valid for the
  // process.
  std::vector<ArticleItem>& ReadPostData(const MarketCode& code);
  // Exchanges `posts` with the stored list (the caller gets the old one), then sorts the stored list and
  // keeps its first kMaxPostsPerList posts.
  void SavePostData(const MarketCode& code, std::vector<ArticleItem>& posts);
  void ReadPostFilterBlackUserData(const MarketCode& code, std::vector<ArticleItem>& out);
  void SetBlackUser(const std::set<std::string>& uids);
  void ClearBlackUser();

  static constexpr size_t kMaxPostsPerList = 1000;
  static constexpr size_t kMaxBlockedUsers = 10000;

 private:
  CYappoData() = default;
  std::vector<ArticleItem>& ListOf(const MarketCode& code);
  void DoMergePostData(std::vector<ArticleItem>& target, std::vector<ArticleItem>& source);

  static CYappoData* sm_pInstance;
};

}  // namespace YAPPO
