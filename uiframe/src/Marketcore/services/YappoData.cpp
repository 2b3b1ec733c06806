#include "Marketcore/YappoData.h"

#include <algorithm>
#include <deque>

#include "Marketcore/MarketRules.h"
#include "Marketcore/ServiceHooks.h"

namespace YAPPO {

CYappoData* CYappoData::sm_pInstance = nullptr;

namespace {

struct State {
  std::set<std::string> blocked;
  // Lists live in node-based maps, so a list handed out by reference never moves.
  std::map<MarketCode, std::vector<ArticleItem>> byInstrument;
  std::map<std::pair<uint16_t, int16_t>, std::vector<ArticleItem>> byVariety;
};

State& Shared() {
  static State state;
  return state;
}

// Higher zd first, then the newer ht time, then the higher post number.
bool Before(const ArticleItem& a, const ArticleItem& b) {
  if (a.zd != b.zd) return a.zd > b.zd;
  const int64_t ta = int64_t{a.htDate} * 1000000 + a.htTime, tb = int64_t{b.htDate} * 1000000 + b.htTime;
  if (ta != tb) return ta > tb;
  return static_cast<uint64_t>(a.id) > static_cast<uint64_t>(b.id);
}

void SortAndBound(std::vector<ArticleItem>& list) {
  std::sort(list.begin(), list.end(), Before);
  if (list.size() > CYappoData::kMaxPostsPerList) {
    list.resize(CYappoData::kMaxPostsPerList);
    list.shrink_to_fit();
  }
}

}  // namespace

CYappoData* CYappoData::GetInstance() {
  if (!sm_pInstance) sm_pInstance = new CYappoData;
  return sm_pInstance;
}

void CYappoData::ReleaseInstance() {
  delete sm_pInstance;
  sm_pInstance = nullptr;
}

std::vector<ArticleItem>& CYappoData::ListOf(const MarketCode& code) {
  State& state = Shared();
  if (::IsNeipanVariety(code.market)) return state.byInstrument[code];
  int market = 255, type = 255;
  const auto& lookup = GetMarketcoreHooks().instrumentMarketType;
  if (!lookup || !lookup(code, market, type)) market = type = 255;
  return state.byVariety[{static_cast<uint16_t>(market), static_cast<int16_t>(type)}];
}

std::vector<ArticleItem>& CYappoData::ReadPostData(const MarketCode& code) { return ListOf(code); }

void CYappoData::SavePostData(const MarketCode& code, std::vector<ArticleItem>& posts) {
  std::vector<ArticleItem>& stored = ListOf(code);
  stored.swap(posts);
  SortAndBound(stored);
}

void CYappoData::ReadPostFilterBlackUserData(const MarketCode& code, std::vector<ArticleItem>& out) {
  std::vector<ArticleItem>& stored = ListOf(code);
  if (&out != &stored) out = stored;
  const std::set<std::string>& blocked = Shared().blocked;
  out.erase(std::remove_if(out.begin(), out.end(), [&](const ArticleItem& post) { return blocked.count(post.ud) > 0; }),
            out.end());
  out.shrink_to_fit();
}

void CYappoData::SetBlackUser(const std::set<std::string>& uids) {
  std::set<std::string>& blocked = Shared().blocked;
  if (&uids == &blocked) return;
  blocked.clear();
  for (const std::string& uid : uids) {  // bounded: a runaway answer cannot grow the set without end
    if (blocked.size() >= kMaxBlockedUsers) break;
    blocked.insert(uid);
  }
}

void CYappoData::ClearBlackUser() { Shared().blocked.clear(); }

void CYappoData::DoMergePostData(std::vector<ArticleItem>& target, std::vector<ArticleItem>& source) {
  if (&target != &source) target.swap(source);
  SortAndBound(target);
}

}  // namespace YAPPO
