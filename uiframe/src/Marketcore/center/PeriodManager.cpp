#include "Marketcore/PeriodManager.h"

PeriodManager::PeriodManager() = default;

PeriodManager::PeriodManager(const PeriodManager& other)
    : m_vecPeriodSequence(other.m_vecPeriodSequence),
      m_mapPeriodActive(other.m_mapPeriodActive),
      m_vecTempCustomA(other.m_vecTempCustomA),
      m_vecTempCustomB(other.m_vecTempCustomB) {}

PeriodManager& PeriodManager::operator=(const PeriodManager& other) {
  m_vecPeriodSequence = other.m_vecPeriodSequence;
  if (&other != this) {
    m_mapPeriodActive.clear();
    m_mapPeriodActive.insert(other.m_mapPeriodActive.begin(), other.m_mapPeriodActive.end());
  }
  m_vecTempCustomA = other.m_vecTempCustomA;
  m_vecTempCustomB = other.m_vecTempCustomB;
  return *this;
}

PeriodManager::~PeriodManager() = default;
