// How a batch of ticks with server indices [J, K] joins the ticks a cache already holds for [first, last].
// Indices come from the network, so every position is taken relative to the batch and computed in 64 bits;
// a hostile index can make the cache drop or replace its ticks but never read outside the batch.
//
// Thread affinity: none (works on the caller's data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tick_window {

template <class Tick>
struct Window {
  std::vector<Tick>& ticks;
  int32_t& first;
  int32_t& last;
  int32_t& tradeDate;
};

// A batch whose last index does not fit 32 bits cannot be held.
inline bool RangeFits(int32_t J, size_t n) { return static_cast<int64_t>(J) + static_cast<int64_t>(n) - 1 <= INT32_MAX; }

// The futures merge (answers 8115 of server types 8 and 11, and 8544).
template <class Tick>
void Merge(Window<Tick> w, int32_t batchDate, int32_t J, const std::vector<Tick>& batch) {
  if (batch.empty() || !RangeFits(J, batch.size())) return;
  const int64_t j = J;
  const int64_t k = j + static_cast<int64_t>(batch.size()) - 1;
  const int64_t first = w.first, last = w.last;
  auto replace = [&] {
    w.ticks = batch;
    w.first = J;
    w.last = static_cast<int32_t>(k);
  };
  if (w.ticks.empty() || batchDate != w.tradeDate) {
    replace();
  } else if (k < first || (j >= first && k <= last)) {
    // already held
  } else if (j == last + 1) {
    w.ticks.insert(w.ticks.end(), batch.begin(), batch.end());
    w.last = static_cast<int32_t>(k);
  } else if (j <= first && k >= last) {
    replace();
  } else if (j > last + 1) {
    replace();
  } else if (j <= last && last < k) {
    w.ticks.insert(w.ticks.end(), batch.begin() + (last + 1 - j), batch.end());
    w.last = static_cast<int32_t>(k);
  } else {
    // j < first <= k <= last: the batch reaches further back.
    w.ticks.insert(w.ticks.begin(), batch.begin(), batch.begin() + (first - j));
    w.first = J;
  }
  w.tradeDate = batchDate;
}

// The overseas merge (answers 8115 of server type 5): appends when the batch continues what is held,
// replaces otherwise. `first` is kept as last - held + 1 so the held ticks always match their range.
template <class Tick>
void MergeOverseas(Window<Tick> w, int32_t batchDate, int32_t J, const std::vector<Tick>& batch) {
  if (batch.empty() || !RangeFits(J, batch.size())) return;
  if (w.tradeDate != batchDate) {
    w.ticks.clear();
    w.last = 0;
  }
  const int64_t j = J;
  const int64_t k = j + static_cast<int64_t>(batch.size()) - 1;
  const int64_t L = w.last;
  const int64_t heldFirst = L - static_cast<int64_t>(w.ticks.size()) + 1;
  if (L != 0 && L >= j - 1 && heldFirst < j && k >= L) {
    w.ticks.insert(w.ticks.end(), batch.begin() + (L + 1 - j), batch.end());
  } else {
    w.ticks = batch;
  }
  w.last = static_cast<int32_t>(k);
  w.first = static_cast<int32_t>(k - static_cast<int64_t>(w.ticks.size()) + 1);
  w.tradeDate = batchDate;
}

}  // namespace tick_window
