#include "MultipleChooseListBase.h"

#include <algorithm>

#include "MissingPiece.h"
#include "win/input.h"

CMultipleChooseListBase::CMultipleChooseListBase(std::vector<int>* rowIds) : m_pRowIds(rowIds) {
  MultipleChooseManager::GetInstance()->AddMultipleChooseControl(this);
}

CMultipleChooseListBase::~CMultipleChooseListBase() {
  // Leaves first: the manager must never reach a list that is being or has been destroyed.
  MultipleChooseManager::GetInstance()->RemoveMultipleChooseControl(this);
  m_setChecked.clear();
}

int CMultipleChooseListBase::InitObject(const wchar_t* name, _CONTAINER_INFO* info) {
  if (!CContainerListBase::InitObject(name, info)) return 0;
  NoteMissingPiece(L"Tilebench", L"multiple-choice operation bar (ECMultipleChooseUI)");
  return 1;
}

int CMultipleChooseListBase::OnTimer(DWORD id) {
  if (id != 1) return 1;
  if (!IsMultipleChoose()) StopTimer(1);
  else if (m_setChecked.empty()) CancelMultipleChoose();
  return 1;
}

bool CMultipleChooseListBase::ShiftOrCtrlDown() {
  return (::GetKeyState(VK_SHIFT) & 0x8000) || (::GetKeyState(VK_CONTROL) & 0x8000);
}

bool CMultipleChooseListBase::IsMultipleChooseActive() {
  RECT rc{};
  GetDrawRect(&rc);
  return IsActive() && IsMultipleChoose() && rc.right > rc.left && rc.bottom > rc.top;
}

bool CMultipleChooseListBase::IsMultipleChoose() const { return m_pGrid && m_pGrid->IsMultipleChoose(); }
bool CMultipleChooseListBase::IsChecked(int id) const { return IsMultipleChoose() && m_setChecked.count(id); }
bool CMultipleChooseListBase::IsRowChecked(int index) const {
  return IsMultipleChoose() && ValidIndex(index) && m_setChecked.count((*m_pRowIds)[index]);
}

std::vector<int> CMultipleChooseListBase::GetCheckedIds() const {
  std::vector<int> out;
  for (int id : *m_pRowIds)
    if (m_setChecked.count(id)) out.push_back(id);
  return out;
}

bool CMultipleChooseListBase::GetFirstCheckedIndex(int* index) const {
  for (size_t i = 0; i < m_pRowIds->size(); ++i)
    if (m_setChecked.count((*m_pRowIds)[i])) return *index = static_cast<int>(i), true;
  return false;
}

int CMultipleChooseListBase::GetAnchorIndex() const {
  if (m_nAnchor < 0 || m_nAnchor >= static_cast<int>(m_pRowIds->size()))
    return m_pGrid ? std::max(0, m_pGrid->GetSelectRow() - 1) : 0;
  const auto it = std::find(m_pRowIds->begin(), m_pRowIds->end(), m_nAnchor);
  return it == m_pRowIds->end() ? 0 : static_cast<int>(it - m_pRowIds->begin());
}

void CMultipleChooseListBase::RefreshChecked() { OnCheckedChanged(); }

void CMultipleChooseListBase::CheckId(int id) {
  m_setChecked.insert(id);
  RefreshChecked();
}

void CMultipleChooseListBase::ToggleId(int id) {
  if (!m_setChecked.erase(id)) m_setChecked.insert(id);
  RefreshChecked();
}

void CMultipleChooseListBase::CheckAll(const std::vector<int>& ids) {
  m_setChecked.insert(ids.begin(), ids.end());
  RefreshChecked();
}

void CMultipleChooseListBase::InvalidateGrid() {
  if (m_pGrid) m_pGrid->InvalidContainerRect(0, nullptr);
}

void CMultipleChooseListBase::SyncCheckedRows() {
  if (!IsMultipleChoose() || !IsActive() || m_setChecked.empty()) return;
  std::erase_if(m_setChecked, [&](int id) {
    return std::find(m_pRowIds->begin(), m_pRowIds->end(), id) == m_pRowIds->end();
  });
  if (m_setChecked.empty() && !ShiftOrCtrlDown()) CancelMultipleChoose();
}

void CMultipleChooseListBase::EnterMultipleChoose(int) {
  if (!m_pGrid || m_pGrid->IsMultipleChoose()) return;
  NoteMissingPiece(L"Tilebench", L"multiple-choice statistics (MonitorLog::RecordEventInfo)");
  m_pGrid->SetMultipleChoose(true);
  InvalidateGrid();
  StopTimer(1);
  StartTimer(1, 50);
  if (IsActive()) OnMultipleChooseModeChanged();
  // Only one list of the process is in the mode.
  MultipleChooseManager::GetInstance()->CancelMultipleChoose(this);
}

void CMultipleChooseListBase::CancelMultipleChoose() {
  m_bAllChecked = false;
  m_nAnchor = -1;
  m_setChecked.clear();
  if (IsMultipleChoose()) {
    m_pGrid->SetMultipleChoose(false);
    InvalidateGrid();
    StopTimer(1);
    if (IsActive()) OnMultipleChooseModeChanged();
  }
}

void CMultipleChooseListBase::SetCheckAll(bool on) {
  if (on) {
    CheckAll(*m_pRowIds);
    if (m_pGrid) m_pGrid->SetMultipleChoose(true);
    InvalidateGrid();
    StopTimer(1);
    StartTimer(1, 50);
  } else if (ShiftOrCtrlDown()) {
    m_setChecked.clear();
    InvalidateGrid();
  } else {
    CancelMultipleChoose();
  }
}

void CMultipleChooseListBase::SendOperationBarKey(UINT key) {
  if (m_pGrid) m_pGrid->MultipleOperationBarShortCutKeys(key);
}

int CMultipleChooseListBase::OnGridNotify(tagNM_TGRIDVIEW* notify) {
  if (!notify) return 1;
  const int code = static_cast<int>(notify->hdr.code);
  const int index = notify->iRow - 1;
  const bool valid = ValidIndex(index);
  auto range = [&](bool clearFirst) {
    if (!valid) return;
    if (clearFirst) m_setChecked.clear();
    const int anchor = GetAnchorIndex();
    for (int i = std::min(anchor, index); i <= std::max(anchor, index); ++i)
      if (ValidIndex(i)) m_setChecked.insert((*m_pRowIds)[i]);
    RefreshChecked();
    EnterMultipleChoose(1);
    InvalidateGrid();
  };
  auto single = [&](bool toggle) {
    if (!valid) return;
    if (!IsMultipleChoose()) {
      m_setChecked.clear();
      const int selected = m_pGrid ? m_pGrid->GetSelectRow() - 1 : -1;
      if (ValidIndex(selected)) {
        m_nAnchor = (*m_pRowIds)[selected];
        CheckId(m_nAnchor);
      }
    }
    const int id = (*m_pRowIds)[index];
    if (toggle) {
      m_nAnchor = id;
      ToggleId(id);
    } else {
      CheckId(id);
    }
    EnterMultipleChoose(1);
    InvalidateGrid();
  };
  switch (code) {
    case 33: case 34: case 35: case 36: case 38: case 40: CancelMultipleChoose(); return 1;
    case 1135:
      if (valid) ToggleId((*m_pRowIds)[index]);
      if (IsMultipleChoose()) {
        if (m_setChecked.empty() && !ShiftOrCtrlDown()) CancelMultipleChoose();
      } else if (!m_setChecked.empty()) {
        EnterMultipleChoose(0);
      }
      InvalidateGrid();
      return 0;
    case 1145: CancelMultipleChoose(); return 0;
    case 1146: single(true); return 0;
    case 1147: case 1150: range(true); return 0;
    case 1153: range(true); return 1;
    case 1148: case 1151: range(false); return 0;
    case 1154: range(false); return 1;
    case 1149: single(false); return 0;
    case 1152: single(false); return 1;
    case 1155:
      CheckAll(*m_pRowIds);
      EnterMultipleChoose(1);
      InvalidateGrid();
      return 0;
    case -5:
      if (valid && m_setChecked.count((*m_pRowIds)[index])) notify->hdr.code = 1152;
      else if (index >= 0) CancelMultipleChoose();
      return 1;
    case -2:
      if (index >= 0) CancelMultipleChoose();
      return 1;
    default: return 1;
  }
}
