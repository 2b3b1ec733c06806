// The lists that can check several rows at once: only one of them is in multiple-selection mode at a
// time, and the watch-list hot key adds the rows checked in the active one. Every such list registers
// while it exists.
// UI thread only; no locks.
#pragma once

#include <cstddef>
#include <vector>

// Implemented by each multiple-selection list. Not deleted through this interface.
class IMultipleChooseInterface {
 public:
  // The list is the active element, in multiple-selection mode, with a non-empty client area.
  virtual bool IsMultipleChooseActive() = 0;
  // Leaves multiple-selection mode and forgets the checked rows.
  virtual void CancelMultipleChoose() = 0;
  // Adds the checked rows to the watch list; lists that cannot do nothing.
  virtual void InsertOwnChoice() = 0;

 protected:
  ~IMultipleChooseInterface() = default;
};

class MultipleChooseManager {
 public:
  static MultipleChooseManager* GetInstance();
  static MultipleChooseManager* m_spInstance;

  void AddMultipleChooseControl(IMultipleChooseInterface* list);
  // A list leaves before it is destroyed; nothing reaches it afterwards.
  void RemoveMultipleChooseControl(IMultipleChooseInterface* list);
  // Cancels every registered list except `keep` (null cancels all).
  void CancelMultipleChoose(IMultipleChooseInterface* keep);
  bool IsMultipleChooseAndActive();
  // Asks only the first registered list that is active in multiple-selection mode.
  void InsertOwnChoice();

  std::size_t GetControlCount() const { return m_controls.size(); }

 private:
  MultipleChooseManager() = default;
  // Calls `call` for each registered list in order, until it returns true. A list that leaves while the
  // others are called (a cancelled list may close another) is not called any more.
  template <class F>
  bool ForEachControl(F&& call);

  std::vector<IMultipleChooseInterface*> m_controls;
};
