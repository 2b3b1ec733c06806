// The period manager's copies hold their own members; assigning a manager to itself changes nothing.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "Marketcore/PeriodManager.h"

struct PeriodManagerTestPeer {
  static void Fill(PeriodManager& m, int base) {
    m.m_vecPeriodSequence = {base, base + 1, base + 2};
    m.m_mapPeriodActive = {{base, 1}, {base + 1, 0}};
    m.m_vecTempCustomA = {1000 + base};
    m.m_vecTempCustomB = {2000 + base, 2001 + base};
  }
  static auto Members(const PeriodManager& m) {
    return std::tie(m.m_vecPeriodSequence, m.m_mapPeriodActive, m.m_vecTempCustomA, m.m_vecTempCustomB);
  }
  static std::map<int, int>& Active(PeriodManager& m) { return m.m_mapPeriodActive; }
};

namespace {

using Peer = PeriodManagerTestPeer;

TEST(PeriodManagerTest, CopiesHoldTheirOwnMembers) {
  PeriodManager source;
  Peer::Fill(source, 7);
  PeriodManager copy(source);
  EXPECT_EQ(Peer::Members(copy), Peer::Members(source));
  Peer::Active(copy)[7] = 0;
  Peer::Active(copy)[9] = 1;
  EXPECT_EQ(Peer::Active(source), (std::map<int, int>{{7, 1}, {8, 0}}));

  PeriodManager assigned;
  Peer::Fill(assigned, 100);
  Peer::Active(assigned)[555] = 1;
  assigned = source;
  EXPECT_EQ(Peer::Members(assigned), Peer::Members(source)) << "the old active flags are gone";
  Peer::Active(assigned).clear();
  EXPECT_EQ(Peer::Active(source).size(), 2u);
}

TEST(PeriodManagerTest, SelfAssignmentLeavesEveryMember) {
  PeriodManager m;
  Peer::Fill(m, 3);
  PeriodManager before(m);
  PeriodManager& self = m;
  EXPECT_EQ(&(m = self), &m);
  EXPECT_EQ(Peer::Members(m), Peer::Members(before));
}

}  // namespace
