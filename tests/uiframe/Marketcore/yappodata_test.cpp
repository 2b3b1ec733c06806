// The forum post cache: which list a code uses, exchange on save, sort order, filtering of blocked users
// and the caps.
#include <gtest/gtest.h>

#include "Marketcore/ServiceHooks.h"
#include "Marketcore/YappoData.h"

namespace {

using YAPPO::ArticleItem;
using YAPPO::CYappoData;

ArticleItem Post(int64_t id, const char* ud, int zd, int date, int time) {
  ArticleItem post;
  post.id = id;
  post.ud = ud;
  post.zd = zd;
  post.htDate = date;
  post.htTime = time;
  return post;
}

std::vector<int64_t> Ids(const std::vector<ArticleItem>& posts) {
  std::vector<int64_t> ids;
  for (const auto& post : posts) ids.push_back(post.id);
  return ids;
}

class YappoDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetMarketcoreHooks().instrumentMarketType = [](const MarketCode& code, int& market, int& type) {
      if (code.code == "unknown") return false;
      market = code.market;
      type = code.code == "CL2409" || code.code == "CL2410" ? 3 : 4;
      return true;
    };
    CYappoData::GetInstance()->ClearBlackUser();
  }
  void TearDown() override {
    GetMarketcoreHooks() = MarketcoreHooks{};
    CYappoData::ReleaseInstance();
  }
};

TEST_F(YappoDataTest, DomesticInstrumentsKeepTheirOwnListsOthersShareByMarketAndType) {
  CYappoData* cache = CYappoData::GetInstance();
  EXPECT_TRUE(cache->ReadPostData({1, "rb2410"}).empty());  // made on first read
  std::vector<ArticleItem> posts{Post(1, "a", 0, 20240310, 90000)};
  cache->SavePostData({1, "rb2410"}, posts);
  EXPECT_TRUE(posts.empty());  // the old (empty) list comes back
  EXPECT_TRUE(cache->ReadPostData({1, "rb2501"}).empty());  // another domestic code: its own list
  EXPECT_EQ(cache->ReadPostData({1, "rb2410"}).size(), 1u);

  posts = {Post(2, "b", 0, 20240310, 90000)};
  cache->SavePostData({200, "CL2409"}, posts);
  EXPECT_EQ(Ids(cache->ReadPostData({200, "CL2410"})), (std::vector<int64_t>{2}));  // same market and type
  EXPECT_TRUE(cache->ReadPostData({200, "GC2412"}).empty());
  posts = {Post(3, "c", 0, 20240310, 90000)};
  cache->SavePostData({201, "unknown"}, posts);
  EXPECT_EQ(Ids(cache->ReadPostData({202, "unknown"})), (std::vector<int64_t>{3}));  // the (255, 255) list

  posts = {Post(4, "d", 0, 20240310, 90000)};
  std::vector<ArticleItem>& stored = cache->ReadPostData({1, "rb2410"});
  cache->SavePostData({1, "rb2410"}, posts);
  EXPECT_EQ(Ids(posts), (std::vector<int64_t>{1}));  // the caller holds the previous list
  EXPECT_EQ(Ids(stored), (std::vector<int64_t>{4}));  // the reference sees the new content
}

TEST_F(YappoDataTest, SortedByRankThenTimeThenPostNumberAndFilteredOnReading) {
  CYappoData* cache = CYappoData::GetInstance();
  std::vector<ArticleItem> posts{Post(10, "x", 0, 20240310, 90000), Post(11, "y", 5, 20240101, 10000),
                                 Post(12, "x", 0, 20240310, 100000), Post(13, "z", 0, 20240310, 100000),
                                 Post(-1, "z", 0, 20240310, 90000)};
  cache->SavePostData({0, "IF2403"}, posts);
  // -1 is the highest unsigned post number.
  EXPECT_EQ(Ids(cache->ReadPostData({0, "IF2403"})), (std::vector<int64_t>{11, 13, 12, -1, 10}));
  cache->SetBlackUser({"x"});
  std::vector<ArticleItem> shown{Post(99, "q", 0, 0, 0)};
  cache->ReadPostFilterBlackUserData({0, "IF2403"}, shown);
  EXPECT_EQ(Ids(shown), (std::vector<int64_t>{11, 13, -1}));
  EXPECT_EQ(cache->ReadPostData({0, "IF2403"}).size(), 5u);  // the stored list stays whole
  cache->ReadPostFilterBlackUserData({0, "IF2403"}, cache->ReadPostData({0, "IF2403"}));  // in place
  EXPECT_EQ(cache->ReadPostData({0, "IF2403"}).size(), 3u);
}

TEST_F(YappoDataTest, ListsAndTheBlockedSetAreCapped) {
  CYappoData* cache = CYappoData::GetInstance();
  std::vector<ArticleItem> posts;
  for (int i = 0; i < 1500; ++i) posts.push_back(Post(i, "u", 0, 20240310, i));
  cache->SavePostData({2, "m2409"}, posts);
  const auto& stored = cache->ReadPostData({2, "m2409"});
  ASSERT_EQ(stored.size(), CYappoData::kMaxPostsPerList);
  EXPECT_EQ(stored.front().id, 1499);  // the newest kept
  std::set<std::string> many;
  for (int i = 0; i < 20000; ++i) many.insert(std::to_string(i));
  cache->SetBlackUser(many);
  std::vector<ArticleItem> shown;
  cache->ReadPostFilterBlackUserData({2, "m2409"}, shown);
  EXPECT_EQ(shown.size(), 1000u);  // "u" is not blocked
}

}  // namespace
