// Panel nodes: the tree's links and the editing operations (split, delete, resize, lock, move).
#include <atomic>

#include "WorkspaceConfig.h"
#include "win/clock.h"
#include "win/crt.h"

CPanelNode::CPanelNode() = default;
CPanelNode::~CPanelNode() {
  // ReleaseObject takes a passing reference to this panel; without one held here it would delete it again.
  m_nRefCount = 1;
  ReleaseObject();
}

int CPanelNode::InitObject(_PANEL_DATA_ data, PanelNodeMap* map) {
  m_data = std::move(data);
  m_pPanelMap = map;
  return 1;
}

RECT* CPanelNode::GetRect() { return &m_rect; }
CPanelNode* CPanelNode::GetParent() { return m_pParent; }
void CPanelNode::SetParent(CPanelNode* parent) { m_pParent = parent; }
CComPtr<CPanelNode> CPanelNode::GetFirst() { return m_spFirst; }
CComPtr<CPanelNode> CPanelNode::GetSecond() { return m_spSecond; }
void CPanelNode::SetFirst(CComPtr<CPanelNode> panel) { m_spFirst.Attach(panel.Detach()); }
void CPanelNode::SetSecond(CComPtr<CPanelNode> panel) { m_spSecond.Attach(panel.Detach()); }
CComPtr<CElementNode> CPanelNode::GetElementNode() { return m_spElement; }
void CPanelNode::SetElementNode(CComPtr<CElementNode> element) { m_spElement.Attach(element.Detach()); }
void CPanelNode::GetInfo(_PANEL_DATA_& data) { data = m_data; }
std::wstring CPanelNode::GetId() { return m_data.m_strId; }
int CPanelNode::GetSplitPos() { return m_nSplitPos; }
void CPanelNode::SetSplitPos(int position) { m_nSplitPos = position; }
void CPanelNode::SetDPI(CSysDPI dpi) { m_dpi = dpi; }
BOOL CPanelNode::IsHorizental() { return m_nSplitPos == 0 || m_nSplitPos == 1 ? TRUE : FALSE; }

int CPanelNode::ReleaseObject() {
  // An element may outlive its panel in a caller's list: it must not keep pointing here.
  if (m_spElement) {
    if (m_spElement->GetParentPanel().p == static_cast<IUnknown*>(this)) m_spElement->SetParentPanel(nullptr);
    m_spElement.Release();
  }
  m_spFirst.Release();
  m_spSecond.Release();
  return 1;
}

std::wstring CPanelNode::GetRandomStr() {
  // The tick count alone repeats when two splits fall in one millisecond; a suffix keeps ids unique.
  static std::atomic<ULONGLONG> lastTickAndCount{0};
  const DWORD tick = GetTickCount();
  std::wstring id = std::to_wstring(tick);
  ULONGLONG previous = lastTickAndCount.load();
  ULONGLONG next;
  unsigned count;
  do {
    count = static_cast<DWORD>(previous >> 32) == tick ? static_cast<unsigned>(previous & 0xFFFFFFFFu) + 1 : 0;
    next = (static_cast<ULONGLONG>(tick) << 32) | count;
  } while (!lastTickAndCount.compare_exchange_weak(previous, next));
  if (count > 0) id += L"_" + std::to_wstring(count);
  for (unsigned extra = 1; m_pPanelMap && m_pPanelMap->count(id); ++extra)
    id = std::to_wstring(tick) + L"_" + std::to_wstring(count) + L"_" + std::to_wstring(extra);
  return id;
}

CComPtr<CPanelNode> CPanelNode::Split(_PANEL_DATA_* data, const wchar_t* type, bool dataFirst) {
  if (!data) return CComPtr<CPanelNode>();
  data->m_strType = type;
  CComPtr<CPanelNode> fromData(new CPanelNode);
  fromData->InitObject(*data, m_pPanelMap);
  fromData->SetDPI(m_dpi);
  _PANEL_DATA_ other;
  other.m_strType = type;
  other.m_strId = GetRandomStr();
  CComPtr<CPanelNode> made(new CPanelNode);
  made->InitObject(other, m_pPanelMap);
  made->SetDPI(m_dpi);

  const bool sideBySide = std::wstring(type) == L"V";
  m_spFirst = dataFirst ? fromData : made;
  m_spSecond = dataFirst ? made : fromData;
  m_spFirst->SetSplitPos(sideBySide ? 0 : 2);
  m_spSecond->SetSplitPos(sideBySide ? 1 : 3);
  m_spFirst->SetParent(this);
  m_spSecond->SetParent(this);
  if (m_spElement) {
    made->AddElementNode(m_spElement);
    m_spElement.Release();
  }
  AddToStylePanelNodeMap();
  return fromData;
}

CComPtr<CPanelNode> CPanelNode::AddLeft(_PANEL_DATA_* data) { return Split(data, L"V", true); }
CComPtr<CPanelNode> CPanelNode::AddRight(_PANEL_DATA_* data) { return Split(data, L"V", false); }
CComPtr<CPanelNode> CPanelNode::AddTop(_PANEL_DATA_* data) { return Split(data, L"H", true); }
CComPtr<CPanelNode> CPanelNode::AddBottom(_PANEL_DATA_* data) { return Split(data, L"H", false); }

int CPanelNode::AddElementNode(CComPtr<CElementNode> element) {
  if (m_spElement || !element) return 0;
  m_spElement = element;
  element->SetParentPanel(this);
  return 1;
}

int CPanelNode::AddToStylePanelNodeMap() {
  if (m_pPanelMap) {
    if (m_spFirst) m_pPanelMap->emplace(m_spFirst->GetId(), m_spFirst);
    if (m_spSecond) m_pPanelMap->emplace(m_spSecond->GetId(), m_spSecond);
  }
  return m_spFirst && m_spSecond ? 1 : 0;
}

int CPanelNode::DeleteChildPanel(const wchar_t* id) {
  if (!m_spFirst || !m_spSecond || !id) return 0;
  CComPtr<CPanelNode> removed, keeper;
  if (m_spFirst->GetId() == id) {
    removed = m_spFirst;
    keeper = m_spSecond;
  } else if (m_spSecond->GetId() == id) {
    removed = m_spSecond;
    keeper = m_spFirst;
  } else {
    return 0;  // an id that names neither child deletes nothing
  }
  if (removed->GetFirst() || removed->GetSecond()) return 0;

  // Only the entries that are these very panels: a duplicate id may map to another panel.
  auto unregister = [this](CComPtr<CPanelNode>& panel) {
    if (!m_pPanelMap) return;
    auto it = m_pPanelMap->find(panel->GetId());
    if (it != m_pPanelMap->end() && it->second.p == panel.p) m_pPanelMap->erase(it);
  };
  if (keeper->GetFirst() && keeper->GetSecond()) {
    m_spFirst = keeper->GetFirst();
    m_spSecond = keeper->GetSecond();
    m_spFirst->SetParent(this);
    m_spSecond->SetParent(this);
    unregister(removed);
    unregister(keeper);
    keeper->SetFirst(nullptr);
    keeper->SetSecond(nullptr);
  } else {
    if (CComPtr<CElementNode> element = keeper->GetElementNode()) {
      keeper->SetElementNode(nullptr);
      m_spElement.Release();
      AddElementNode(element);
    }
    unregister(removed);
    unregister(keeper);
    m_spFirst.Release();
    m_spSecond.Release();
  }
  removed->ReleaseObject();
  keeper->ReleaseObject();
  return 1;
}

CPanelNode* CPanelNode::Sibling() {
  if (!m_pParent) return nullptr;
  return (m_nSplitPos == 0 || m_nSplitPos == 2) ? m_pParent->m_spSecond.p : m_pParent->m_spFirst.p;
}

namespace {
std::wstring Complement(const std::wstring& text) {
  return std::to_wstring(100 - _wtoi(text.c_str())) + L"%";
}
}  // namespace

int CPanelNode::SetInfo(const tag_PANEL_SIZECHANGE& change) {
  CPanelNode* sibling = Sibling();
  int result = 0;
  m_data.m_strHeight = change.m_strHeight;
  if (!change.m_strHeight.empty()) {
    if (sibling) sibling->m_data.m_strHeight = Complement(change.m_strHeight);
    result = 1;
  }
  m_data.m_strWidth = change.m_strWidth;
  if (!change.m_strWidth.empty()) {
    if (sibling) sibling->m_data.m_strWidth = Complement(change.m_strWidth);
    result = 1;
  }
  m_data.m_strMaxHeight = change.m_strMaxHeight;
  m_data.m_strMaxWidth = change.m_strMaxWidth;
  m_data.m_strMinWidth = change.m_strMinWidth;
  m_data.m_strMinHeight = change.m_strMinHeight;
  if (!change.m_strMaxHeight.empty() || !change.m_strMaxWidth.empty() || !change.m_strMinWidth.empty() ||
      !change.m_strMinHeight.empty())
    result = 1;
  if (!change.m_strType.empty()) {
    m_data.m_strType = change.m_strType;
    if (sibling) sibling->m_data.m_strType = change.m_strType;
    result = 1;
  }
  return result;
}

CComPtr<CPanelNode> CPanelNode::NamedChild(const wchar_t* childId) {
  if (m_spFirst && childId && m_spFirst->GetId() == childId) return m_spFirst;
  return m_spSecond;
}

void CPanelNode::SetLock(const wchar_t* childId, bool height, bool lock) {
  CComPtr<CPanelNode> child = NamedChild(childId);
  const _PANEL_DATA_& d = child->m_data;
  tag_PANEL_SIZECHANGE change{d.m_strWidth, d.m_strHeight, d.m_strType, d.m_strMinWidth, d.m_strMaxWidth,
                              d.m_strMinHeight, d.m_strMaxHeight};
  const RECT& r = child->m_rect;
  const std::wstring size = lock ? std::to_wstring(height ? r.bottom - r.top : r.right - r.left) + L"px" : L"";
  (height ? change.m_strMinHeight : change.m_strMinWidth) = size;
  (height ? change.m_strMaxHeight : change.m_strMaxWidth) = size;
  child->SetInfo(change);
}

int CPanelNode::LockHeight(const wchar_t* childId) {
  if (!NamedChild(childId)) return 0;
  SetLock(childId, true, true);
  return 1;
}

int CPanelNode::LockWidth(const wchar_t* childId) {
  if (!NamedChild(childId)) return 0;
  SetLock(childId, false, true);
  return 1;
}

int CPanelNode::UnlockHeight(const wchar_t* childId) {
  CComPtr<CPanelNode> child = NamedChild(childId);
  if (!child) return 0;
  if (child->IsHeightLocked()) SetLock(childId, true, false);
  return 1;
}

int CPanelNode::UnlockWidth(const wchar_t* childId) {
  CComPtr<CPanelNode> child = NamedChild(childId);
  if (!child) return 0;
  if (child->IsWidthLocked()) SetLock(childId, false, false);
  return 1;
}

int CPanelNode::IsHeightLocked() {
  return !m_data.m_strMaxHeight.empty() && m_data.m_strMaxHeight == m_data.m_strMinHeight ? TRUE : FALSE;
}

int CPanelNode::IsWidthLocked() {
  return !m_data.m_strMaxWidth.empty() && m_data.m_strMaxWidth == m_data.m_strMinWidth ? TRUE : FALSE;
}

void CPanelNode::SetNodePercent(CComPtr<CPanelNode> child, int percent) {
  if (!child) return;
  const _PANEL_DATA_& d = child->m_data;
  tag_PANEL_SIZECHANGE change{L"", L"", d.m_strType, d.m_strMinWidth, d.m_strMaxWidth, d.m_strMinHeight,
                              d.m_strMaxHeight};
  (d.m_strType == L"V" ? change.m_strWidth : change.m_strHeight) = std::to_wstring(percent) + L"%";
  child->SetInfo(change);
}

int CPanelNode::MoveSplitLine(float fraction) {
  if (!m_spFirst || !m_spSecond) return 1;
  const int percent = static_cast<int>(fraction * 100.0f);
  SetNodePercent(m_spFirst, percent);
  SetNodePercent(m_spSecond, 100 - percent);
  return 1;
}

int CPanelNode::GetSplitLine(POINT* from, POINT* to) {
  if (!m_spFirst || !m_spSecond || !from || !to) return 0;
  const RECT& r = m_spFirst->m_rect;
  if (m_spFirst->m_data.m_strType == L"V") {
    *from = {r.right + 1, r.top};
    *to = {r.right + 1, r.bottom};
  } else {
    *from = {r.left, r.bottom + 1};
    *to = {r.right, r.bottom + 1};
  }
  return 1;
}

SPLIT_MODE CPanelNode::GetSplitMethod() {
  if (!m_spFirst || !m_spSecond) return SPLIT_NONE;
  if (m_spFirst->m_data.m_strType == L"V") return SPLIT_SIDE_BY_SIDE;
  if (m_spFirst->m_data.m_strType == L"H") return SPLIT_STACKED;
  return SPLIT_NONE;
}
