#include "Marketcore/MultipleChooseManager.h"

#include <algorithm>

MultipleChooseManager* MultipleChooseManager::m_spInstance = nullptr;

MultipleChooseManager* MultipleChooseManager::GetInstance() {
  if (!m_spInstance) m_spInstance = new MultipleChooseManager;
  return m_spInstance;
}

void MultipleChooseManager::AddMultipleChooseControl(IMultipleChooseInterface* list) {
  if (list) m_controls.push_back(list);
}

void MultipleChooseManager::RemoveMultipleChooseControl(IMultipleChooseInterface* list) {
  std::erase(m_controls, list);
}

template <class F>
bool MultipleChooseManager::ForEachControl(F&& call) {
  const std::vector<IMultipleChooseInterface*> controls = m_controls;
  for (IMultipleChooseInterface* list : controls) {
    if (!list || std::find(m_controls.begin(), m_controls.end(), list) == m_controls.end()) continue;
    if (call(list)) return true;
  }
  return false;
}

void MultipleChooseManager::CancelMultipleChoose(IMultipleChooseInterface* keep) {
  ForEachControl([&](IMultipleChooseInterface* list) {
    if (list != keep) list->CancelMultipleChoose();
    return false;
  });
}

bool MultipleChooseManager::IsMultipleChooseAndActive() {
  return ForEachControl([](IMultipleChooseInterface* list) { return list->IsMultipleChooseActive(); });
}

void MultipleChooseManager::InsertOwnChoice() {
  ForEachControl([](IMultipleChooseInterface* list) {
    if (!list->IsMultipleChooseActive()) return false;
    list->InsertOwnChoice();
    return true;
  });
}
