#include <gtest/gtest.h>

#include <string>

#include "Marketcore/Delegate.h"
#include "mfc/cstring.h"

namespace {

std::string g_log;

struct Recorder {
  explicit Recorder(char n, int* deaths = nullptr) : name(n), deaths(deaths) {}
  ~Recorder() {
    if (deaths) ++*deaths;
  }
  int Note(int x) {
    g_log += name;
    return x * 10 + (name - 'A');
  }
  void Hear(int) { g_log += name; }
  char name;
  int* deaths;
};

int Free1(int x) {
  g_log += '1';
  return x + 1;
}
int Free2(int x) {
  g_log += '2';
  return x + 2;
}

class DelegateTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  Recorder a{'A'}, b{'B'}, c{'C'};
};

TEST_F(DelegateTest, EmptyDelegateReturnsZero) {
  vex::delegate<int(int)> d;
  EXPECT_EQ(d(5), 0);
  vex::delegate<CString(int)> texts;
  EXPECT_TRUE(texts(1).IsEmpty());
  vex::delegate<bool(int)> flags;
  EXPECT_FALSE(flags(1));
  vex::delegate<void(int)> none;
  none(1);
  EXPECT_TRUE(none.empty());
}

TEST_F(DelegateTest, OldestFirstNewestResult) {
  vex::delegate<int(int)> d;
  d += vex::delegate<int(int)>(&a, &Recorder::Note);
  d += vex::delegate<int(int)>(&b, &Recorder::Note);
  d += vex::delegate<int(int)>(&c, &Recorder::Note);
  EXPECT_EQ(d(7), 72);  // C's
  EXPECT_EQ(g_log, "ABC");
}

TEST_F(DelegateTest, RemovingTakesOneEqualRegistration) {
  vex::delegate<int(int)> d;
  d += vex::delegate<int(int)>(&a, &Recorder::Note);
  d += vex::delegate<int(int)>(&a, &Recorder::Note);
  d += vex::delegate<int(int)>(&Free1);
  d -= vex::delegate<int(int)>(&a, &Recorder::Note);  // built afresh: equal by object and member
  d(0);
  EXPECT_EQ(g_log, "A1");
  Recorder other{'A'};
  d -= vex::delegate<int(int)>(&other, &Recorder::Note);  // same class, another object
  d -= vex::delegate<int(int)>(&Free2);
  g_log.clear();
  d(0);
  EXPECT_EQ(g_log, "A1");
  d -= vex::delegate<int(int)>(&Free1);
  d -= vex::delegate<int(int)>(&a, &Recorder::Note);
  EXPECT_TRUE(d.empty());
}

TEST_F(DelegateTest, CopiesOutliveTheSourceAndOwnedOwnersDieWithTheLastCopy) {
  int deaths = 0;
  vex::delegate<int(int)>* copy = nullptr;
  {
    vex::delegate<int(int)> d(new Recorder('X', &deaths), &Recorder::Note, true);
    d += vex::delegate<int(int)>(&Free2);
    copy = new vex::delegate<int(int)>(d);
  }
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ((*copy)(1), 3);
  EXPECT_EQ(g_log, "X2");
  delete copy;
  EXPECT_EQ(deaths, 1);
}

TEST_F(DelegateTest, NestedDelegateRunsAtItsOwnPlace) {
  vex::delegate<void(int)> inner(&b, &Recorder::Hear);
  inner += vex::delegate<void(int)>(&c, &Recorder::Hear);
  vex::delegate<void(int)> outer(&a, &Recorder::Hear);
  outer += inner;
  outer += vex::delegate<void(int)>(&a, &Recorder::Hear);
  outer(0);
  EXPECT_EQ(g_log, "ABCA");
  EXPECT_TRUE(inner.equals(&inner));
  vex::delegate<void(int)> same(&b, &Recorder::Hear);
  same += vex::delegate<void(int)>(&c, &Recorder::Hear);
  outer -= same;  // removes the nested registration, equal position by position
  g_log.clear();
  outer(0);
  EXPECT_EQ(g_log, "AA");
}

// A handler that takes itself (and optionally a later one) off the list while the list runs.
struct SelfRemover {
  vex::delegate<void(int)>* list = nullptr;
  Recorder* victim = nullptr;
  int runs = 0;
  void Run(int) {
    ++runs;
    g_log += 'S';
    *list -= vex::delegate<void(int)>(this, &SelfRemover::Run);
    *list -= vex::delegate<void(int)>(victim, &Recorder::Hear);
    *list += vex::delegate<void(int)>(victim, &Recorder::Hear);
  }
};

TEST_F(DelegateTest, HandlerRemovingItselfWhileRunning) {
  vex::delegate<void(int)> d(&a, &Recorder::Hear);
  SelfRemover s;
  s.list = &d;
  s.victim = &c;
  d += vex::delegate<void(int)>(&s, &SelfRemover::Run);
  d += vex::delegate<void(int)>(&c, &Recorder::Hear);
  d(0);
  EXPECT_EQ(g_log, "AS");  // C was taken off before its turn; the re-added C waits for the next call
  g_log.clear();
  d(0);
  EXPECT_EQ(g_log, "AC");
  EXPECT_EQ(s.runs, 1);
  EXPECT_EQ(d.size(), 2u);
}

}  // namespace
