// Handle -> object maps, for windows and menus alike. The permanent map
// names the object that owns a handle (process-wide, under its own lock);
// the temporary map holds the stand-in objects FromHandle makes for handles
// nobody owns (per thread, freed when the thread idles or ends).
#pragma once

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace pf::mfc {

template <typename Handle, typename Object>
class PermanentMap {
 public:
  // False when the handle has an object already.
  bool Add(Handle h, Object* o) {
    std::unique_lock lock(m_);
    return byHandle_.emplace(h, o).second;
  }
  // Removes the entry only while it still names `o`.
  void Remove(Handle h, Object* o) {
    std::unique_lock lock(m_);
    auto it = byHandle_.find(h);
    if (it != byHandle_.end() && it->second == o) byHandle_.erase(it);
  }
  Object* Find(Handle h) {
    std::shared_lock lock(m_);
    auto it = byHandle_.find(h);
    return it == byHandle_.end() ? nullptr : it->second;
  }

 private:
  std::shared_mutex m_;
  std::unordered_map<Handle, Object*> byHandle_;
};

// `Object::*member` is the handle member: cleared before a stand-in is
// deleted, so it never destroys what it stood for.
template <typename Handle, typename Object, Handle Object::*member>
class TempMap {
 public:
  ~TempMap() { Clear(); }
  Object* Get(Handle h) {
    auto it = byHandle_.find(h);
    if (it != byHandle_.end()) return it->second;
    auto* o = new Object;
    o->*member = h;
    byHandle_.emplace(h, o);
    return o;
  }
  void Clear() {
    auto all = std::move(byHandle_);
    byHandle_.clear();
    for (auto& [h, o] : all) {
      o->*member = nullptr;
      delete o;
    }
  }

 private:
  std::unordered_map<Handle, Object*> byHandle_;
};

}  // namespace pf::mfc
