// The holder of the K-line period settings: the periods the charts offer in display order, which of them
// are active, and two lists of temporary custom periods. Loading and saving the settings and the period
// rules belong to the navigation data; this class holds the members and copies them by value.
//
// Thread affinity: UI thread only; no lock.
#pragma once

#include <map>
#include <vector>

class PeriodManager {
 public:
  // The members start empty; the saved sequence is loaded by the navigation data's start-up.
  PeriodManager();
  PeriodManager(const PeriodManager& other);
  PeriodManager& operator=(const PeriodManager& other);
  virtual ~PeriodManager();

 private:
  friend struct PeriodManagerTestPeer;

  std::vector<int> m_vecPeriodSequence;
  std::map<int, int> m_mapPeriodActive;  // a value above 0 marks the period active
  std::vector<int> m_vecTempCustomA;
  std::vector<int> m_vecTempCustomB;
};
