// Grid lists with multiple choice under the process-wide registry of such lists: one list in the mode at
// a time, the watch-list hot key's questions, and lists that are destroyed while others go on.
#include <gtest/gtest.h>

#include "Marketcore/MultipleChooseManager.h"
#include "MultipleChooseListBase.h"
#include "SkinFixture.h"

namespace {

class CheckList : public CMultipleChooseListBase {
 public:
  CheckList() : CMultipleChooseListBase(&rows) {}
  int GetCellInfo(tagTGV_DISPINFO*) override { return 1; }
  void InsertOwnChoice() override { ++inserts; }

  std::vector<int> rows{10, 11, 12, 13};
  int inserts = 0;
};

class MultipleChooseTest : public skintest::SkinTest {
 protected:
  static MultipleChooseManager* Lists() { return MultipleChooseManager::GetInstance(); }
  // A list at `rc` that the test owns (the host never hears of it, so nothing of the host reaches it once
  // it is gone).
  CComPtr<CheckList> MakeOwned(RECT rc) {
    CComPtr<CheckList> list(new CheckList);
    _CONTAINER_INFO info;
    info.hHostWnd = host.m_hWnd;
    info.nLeft = rc.left, info.nTop = rc.top;
    info.nWidth = rc.right - rc.left, info.nHeight = rc.bottom - rc.top;
    info.pszName = L"Owned";
    info.bShow = TRUE;
    EXPECT_EQ(list->InitObject(L"Owned", &info), 1);
    return list;
  }
  // A check box click on the row at `index` (grid row index + 1).
  static int CheckBox(CheckList* list, int index) {
    tagNM_TGRIDVIEW nm;
    nm.hdr.code = 1135;
    nm.iRow = index + 1;
    return list->OnGridNotify(&nm);
  }
};

TEST_F(MultipleChooseTest, EnteringTheModeInOneListCancelsItInEveryOther) {
  const size_t before = Lists()->GetControlCount();
  CheckList* a = Make(new CheckList, L"A", {0, 0, 160, 120}, nullptr);
  CheckList* b = Make(new CheckList, L"B", {160, 0, 320, 120}, nullptr);
  EXPECT_EQ(Lists()->GetControlCount(), before + 2) << "registered from construction";
  EXPECT_FALSE(Lists()->IsMultipleChooseAndActive());

  CheckBox(a, 1);
  ASSERT_TRUE(a->IsMultipleChoose());
  EXPECT_TRUE(Lists()->IsMultipleChooseAndActive());
  CheckBox(b, 2);
  EXPECT_TRUE(b->IsMultipleChoose());
  EXPECT_FALSE(a->IsMultipleChoose());
  EXPECT_TRUE(a->GetCheckedIds().empty());
  EXPECT_EQ(b->GetCheckedIds(), std::vector<int>{12});

  // A second check in the list already in the mode leaves the mode where it is.
  CheckBox(b, 0);
  EXPECT_EQ(b->GetCheckedIds(), (std::vector<int>{10, 12}));
  Lists()->InsertOwnChoice();
  EXPECT_EQ(b->inserts, 1);
  EXPECT_EQ(a->inserts, 0);

  // A hidden list in the mode is not the active one.
  b->Show(FALSE, TRUE);
  EXPECT_FALSE(Lists()->IsMultipleChooseAndActive());
}

TEST_F(MultipleChooseTest, ADestroyedListIsNeverReachedThroughTheManager) {
  const size_t before = Lists()->GetControlCount();
  CheckList* stays = Make(new CheckList, L"Stays", {0, 0, 160, 120}, nullptr);
  CComPtr<CheckList> gone = MakeOwned({160, 0, 320, 120});
  CheckBox(gone, 3);
  ASSERT_TRUE(gone->IsMultipleChoose());
  EXPECT_EQ(Lists()->GetControlCount(), before + 2);

  gone->ReleaseObject();
  gone.Release();  // the last reference: the list is freed here
  EXPECT_EQ(Lists()->GetControlCount(), before + 1);
  // Under AddressSanitizer any of these reaching the freed list fails the test.
  EXPECT_FALSE(Lists()->IsMultipleChooseAndActive());
  Lists()->InsertOwnChoice();
  Lists()->CancelMultipleChoose(nullptr);

  // Entering the mode in the list that stays cancels the others, the freed one not among them.
  CheckBox(stays, 0);
  EXPECT_TRUE(Lists()->IsMultipleChooseAndActive());
  Lists()->InsertOwnChoice();
  EXPECT_EQ(stays->inserts, 1);
}

}  // namespace
