// The library's dialog bases: the blank template, SetParam's default, message 1281 ahead of the message
// map, and the hot items of the self-drawn base (click, press-release mismatch, hit test, Escape).
#include <gtest/gtest.h>

#include "../../../uiframe/src/Popbench/DialogBases.h"
#include "PopbenchFixture.h"

namespace {

using popbenchtest::Middle;
using popbenchtest::PostClick;

class MappedDialog : public CDialogBase {
 public:
  using CDialogBase::CDialogBase;
  int mapped = 0;

 protected:
  LRESULT OnMapped(WPARAM, LPARAM) {
    ++mapped;
    return 77;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MappedDialog, CDialogBase)
ON_MESSAGE(WM_DIALOG_USER_DATA, OnMapped)
END_MESSAGE_MAP()

class HotDialog : public CTVXDialogEx {
 public:
  explicit HotDialog(CWnd* parent) : CTVXDialogEx(kBlankDialogTemplate, parent) {}
  std::vector<CString> clicks;
  int escapes = 0;

 protected:
  void OnInitItems() override {
    AddItem({L"A", {10, 10, 60, 40}, 0});
    AddItem({L"B", {100, 10, 150, 40}, 0});
  }
  void OnEscape() override { ++escapes; }
  void OnItemClick(HotItem* item) override { clicks.push_back(item->strName); }
  void DrawBackground(CDC* dc, CRect* client) override {
    HBRUSH brush = ::CreateSolidBrush(RGB(40, 44, 52));
    ::FillRect(*dc, client, brush);
    ::DeleteObject(brush);
  }
  void DrawItem(CDC* dc, HotItem& item) override {
    const COLORREF color = item.nState & HotItem::kPressed ? RGB(216, 82, 37)
                           : item.nState & HotItem::kHovered ? RGB(255, 152, 73) : RGB(90, 90, 90);
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(*dc, &item.rcItem, brush);
    ::DeleteObject(brush);
  }
};

class DialogBasesTest : public popbenchtest::PopbenchTest {};

TEST_F(DialogBasesTest, BaseTakesTheBlankTemplateAcceptsAnyParameterAndAnswersUserDataAheadOfItsMap) {
  MappedDialog dialog(CWnd::FromHandle(owner_));
  EXPECT_EQ(dialog.TemplateId(), kBlankDialogTemplate);
  EXPECT_EQ(dialog.SetParam(nullptr), 1);
  ASSERT_TRUE(dialog.Create(kBlankDialogTemplate, CWnd::FromHandle(owner_)));
  EXPECT_EQ(::SendMessage(dialog.GetSafeHwnd(), WM_DIALOG_USER_DATA, 1, 2), 1);
  EXPECT_EQ(dialog.mapped, 0);
  // The destructor destroys a window that is still there (checked by the sanitizer and the count below).
}

TEST_F(DialogBasesTest, HotItemsClickOnlyWhenPressedAndReleasedInsideTheSameItem) {
  HotDialog dialog(CWnd::FromHandle(owner_));
  ASSERT_TRUE(dialog.Create(kBlankDialogTemplate, CWnd::FromHandle(owner_)));
  const HWND h = dialog.GetSafeHwnd();
  ShowWindow(h, SW_SHOW);
  const RECT a = dialog.Items()[0].rcItem, b = dialog.Items()[1].rcItem;

  PostClick(h, Middle(a), Middle(b));
  Drain();
  EXPECT_TRUE(dialog.clicks.empty());
  PostClick(h, Middle(a), Middle(a));
  Drain();
  ASSERT_EQ(dialog.clicks.size(), 1u);
  EXPECT_EQ(dialog.clicks[0], CString(L"A"));
  for (const HotItem& item : dialog.Items()) EXPECT_EQ(item.nState & HotItem::kPressed, 0) << "pressed bits cleared";

  PostMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(Middle(b).x, Middle(b).y));
  Drain();
  EXPECT_TRUE(dialog.Items()[1].nState & HotItem::kHovered);
  EXPECT_FALSE(dialog.Items()[0].nState & HotItem::kHovered);
  SavePicture(h, "popbench_hot_items_hover_b");
  PostMessage(h, WM_MOUSELEAVE, 0, 0);
  Drain();
  EXPECT_FALSE(dialog.Items()[1].nState & HotItem::kHovered);

  // Hit test: an item answers client, anything else caption (the dialog drags from there).
  RECT window{};
  GetWindowRect(h, &window);
  const POINT inA{window.left + Middle(a).x, window.top + Middle(a).y};
  const POINT outside{window.left + 300, window.top + 200};
  EXPECT_EQ(::SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(inA.x, inA.y)), HTCLIENT);
  EXPECT_EQ(::SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(outside.x, outside.y)), HTCAPTION);

  // Escape goes to the hook and is consumed; the dialog stays.
  MSG escape{h, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(dialog.PreTranslateMessage(&escape));
  EXPECT_EQ(dialog.escapes, 1);
  EXPECT_TRUE(IsWindow(h));
  dialog.DestroyWindow();
}

}  // namespace
