// Multicast delegates: lists of callbacks that are values (copied, stored, compared and removed again).
// A registration goes to the head of the list; invoking calls the callbacks oldest first and returns the
// newest one's result; removing takes the first equal registration from the head. A delegate is used by
// one thread at a time. A callback may remove registrations (itself included) or add new ones while the
// delegate runs: removed ones that have not run yet are skipped, added ones run from the next call on.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace vex {

template <class T = void>
class ThreadingModel {};

template <class Sig>
class delegate;

namespace local {

template <class Sig>
class ICallback;

template <class R, class... A>
class ICallback<R(A...)> {
 public:
  virtual ~ICallback() = default;
  virtual R invoke(A... args) = 0;
  virtual bool equals(const ICallback* other) const = 0;
  virtual ICallback* clone() const = 0;
};

template <class Owner, class Sig>
class MemberCallback;

template <class Owner, class R, class... A>
class MemberCallback<Owner, R(A...)> : public ICallback<R(A...)> {
 public:
  using Method = R (Owner::*)(A...);
  enum : int { kOwnsOwner = 1, kBorrowsOwner = 2 };

  MemberCallback(Owner* owner, Method method, bool ownsOwner)
      : holder_(new Holder{owner, ownsOwner ? kOwnsOwner : kBorrowsOwner, 1}), method_(method) {}
  MemberCallback(const MemberCallback& other) : holder_(other.holder_), method_(other.method_) { ++holder_->refs; }
  MemberCallback& operator=(const MemberCallback&) = delete;
  ~MemberCallback() override {
    if (--holder_->refs == 0) {
      if (holder_->flag == kOwnsOwner) delete holder_->owner;
      delete holder_;
    }
  }

  R invoke(A... args) override { return (holder_->owner->*method_)(std::forward<A>(args)...); }
  bool equals(const ICallback<R(A...)>* other) const override {
    const auto* o = dynamic_cast<const MemberCallback*>(other);
    return o != nullptr && o->holder_->owner == holder_->owner && o->method_ == method_;
  }
  ICallback<R(A...)>* clone() const override { return new MemberCallback(*this); }

 private:
  struct Holder {
    Owner* owner;
    int flag;
    int refs;
  };
  Holder* holder_;
  Method method_;
};

template <class Sig>
class NativeCallback;

template <class R, class... A>
class NativeCallback<R(A...)> : public ICallback<R(A...)> {
 public:
  using Function = R (*)(A...);
  explicit NativeCallback(Function fn) : fn_(fn) {}
  R invoke(A... args) override { return fn_(std::forward<A>(args)...); }
  bool equals(const ICallback<R(A...)>* other) const override {
    const auto* o = dynamic_cast<const NativeCallback*>(other);
    return o != nullptr && o->fn_ == fn_;
  }
  ICallback<R(A...)>* clone() const override { return new NativeCallback(*this); }

 private:
  Function fn_;
};

}  // namespace local

template <class R, class... A>
class delegate<R(A...)> : public local::ICallback<R(A...)>, public ThreadingModel<void> {
 public:
  using Callback = local::ICallback<R(A...)>;

  delegate() = default;
  template <class Owner>
  delegate(Owner* owner, R (Owner::*method)(A...), bool ownsOwner = false) {
    push(new local::MemberCallback<Owner, R(A...)>(owner, method, ownsOwner));
  }
  delegate(R (*fn)(A...)) { push(new local::NativeCallback<R(A...)>(fn)); }  // NOLINT: implicit by design
  delegate(const delegate& other) { copyFrom(other); }
  delegate& operator=(const delegate& other) {
    if (this != &other) {
      delegate copy(other);
      swap(copy);
    }
    return *this;
  }
  delegate(delegate&& other) noexcept { swap(other); }
  delegate& operator=(delegate&& other) noexcept {
    swap(other);
    return *this;
  }
  ~delegate() override { clear(); }

  void swap(delegate& other) noexcept {
    std::swap(head_, other.head_);
    std::swap(running_, other.running_);
    std::swap(dead_, other.dead_);
  }

  // Adds a clone of the callback (a whole delegate becomes one nested registration).
  void add(const Callback& cb) { push(cb.clone()); }
  delegate& operator+=(const Callback& cb) {
    add(cb);
    return *this;
  }
  // Removes the first registration, from the newest, that equals `cb`.
  void remove(const Callback& cb) {
    for (Node** link = &head_; *link != nullptr; link = &(*link)->next) {
      Node* n = *link;
      if (n->dead || !n->cb->equals(&cb)) continue;
      if (running_ > 0) {  // the running invocation still holds the node
        n->dead = true;
        ++dead_;
      } else {
        *link = n->next;
        delete n->cb;
        delete n;
      }
      return;
    }
  }
  delegate& operator-=(const Callback& cb) {
    remove(cb);
    return *this;
  }

  bool empty() const { return size() == 0; }
  size_t size() const {
    size_t n = 0;
    for (Node* p = head_; p != nullptr; p = p->next) n += p->dead ? 0 : 1;
    return n;
  }

  R invoke(A... args) override {
    std::vector<Node*> order;
    for (Node* p = head_; p != nullptr; p = p->next)
      if (!p->dead) order.push_back(p);
    ++running_;
    struct Done {
      delegate* d;
      ~Done() {
        if (--d->running_ == 0 && d->dead_ > 0) d->purge();
      }
    } done{this};
    if constexpr (std::is_void_v<R>) {
      for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (!(*it)->dead) (*it)->cb->invoke(args...);
    } else {
      R result{};
      for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (!(*it)->dead) result = (*it)->cb->invoke(args...);
      return result;
    }
  }
  R operator()(A... args) { return invoke(std::forward<A>(args)...); }

  bool equals(const Callback* other) const override {
    const auto* o = dynamic_cast<const delegate*>(other);
    if (o == nullptr) return false;
    Node* a = head_;
    Node* b = o->head_;
    for (;;) {
      while (a != nullptr && a->dead) a = a->next;
      while (b != nullptr && b->dead) b = b->next;
      if (a == nullptr || b == nullptr) return a == b;
      if (!a->cb->equals(b->cb)) return false;
      a = a->next;
      b = b->next;
    }
  }
  Callback* clone() const override { return new delegate(*this); }

 private:
  struct Node {
    Callback* cb;
    Node* next;
    bool dead;
  };

  void push(Callback* cb) { head_ = new Node{cb, head_, false}; }
  void copyFrom(const delegate& other) {
    Node** tail = &head_;
    for (Node* p = other.head_; p != nullptr; p = p->next) {
      if (p->dead) continue;
      *tail = new Node{p->cb->clone(), nullptr, false};
      tail = &(*tail)->next;
    }
  }
  void purge() {
    for (Node** link = &head_; *link != nullptr;) {
      Node* n = *link;
      if (n->dead) {
        *link = n->next;
        delete n->cb;
        delete n;
      } else {
        link = &n->next;
      }
    }
    dead_ = 0;
  }
  void clear() {
    while (head_ != nullptr) {
      Node* n = head_;
      head_ = n->next;
      delete n->cb;
      delete n;
    }
  }

  Node* head_ = nullptr;
  int running_ = 0;
  int dead_ = 0;
};

}  // namespace vex
