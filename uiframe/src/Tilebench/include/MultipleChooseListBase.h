// Multiple choice over a grid list: rows checked by check box, Ctrl or Shift clicks or all at once, by
// row id. Only one list of the process is in the mode at a time: each list is registered with the
// process-wide MultipleChooseManager from its construction to its destruction. UI thread only.
#pragma once

#include <set>
#include <vector>

#include "ContainerListBase.h"
#include "Marketcore/MultipleChooseManager.h"

class FRAME_EXPORT CMultipleChooseListBase : public CContainerListBase, public IMultipleChooseInterface {
 public:
  // `rowIds`: the derived list's row ids in display order, kept current by it.
  explicit CMultipleChooseListBase(std::vector<int>* rowIds);
  ~CMultipleChooseListBase() override;

  int InitObject(const wchar_t* name, _CONTAINER_INFO* info) override;
  int OnTimer(DWORD id) override;
  void OnBeforeSort() override { CancelMultipleChoose(); }

  bool IsMultipleChooseActive() override;
  void CancelMultipleChoose() override;
  void InsertOwnChoice() override {}

  virtual void OnMultipleChooseModeChanged() {}
  virtual void OnCheckedChanged() {}

  bool IsMultipleChoose() const;
  bool IsChecked(int id) const;
  bool IsRowChecked(int index) const;
  std::vector<int> GetCheckedIds() const;
  bool GetFirstCheckedIndex(int* index) const;
  int GetAnchorIndex() const;
  void CheckId(int id);
  void ToggleId(int id);
  void CheckAll(const std::vector<int>& ids);
  void SyncCheckedRows();
  void EnterMultipleChoose(int how);
  void SetCheckAll(bool on);
  void SendOperationBarKey(UINT key);
  // First handling of a grid notification; 1 when the list goes on with its own handling.
  int OnGridNotify(tagNM_TGRIDVIEW* notify);
  bool IsAllChecked() const { return m_bAllChecked; }
  void SetAllChecked(bool b) { m_bAllChecked = b; }

 protected:
  void RefreshChecked();
  void InvalidateGrid();
  bool ValidIndex(int index) const { return index >= 0 && index < static_cast<int>(m_pRowIds->size()); }
  static bool ShiftOrCtrlDown();

  std::vector<int>* m_pRowIds;
  int m_nAnchor = -1;
  std::set<int> m_setChecked;
  bool m_bAllChecked = false;
};
