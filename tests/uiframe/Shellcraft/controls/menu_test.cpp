#include <gtest/gtest.h>

#include <QtCore/QDir>

#include "FrameInterfaces.h"
#include "MainPage.h"
#include "MenuEx.h"
#include "gfx/atlimage.h"

namespace {

// Opens protected steps for the tests.
struct TestMenu : CMenuEx {
  using CMenuEx::CMenuEx;
  using CMenuEx::ChangeMenuStyle;
  using CMenuEx::DrawBackPic;
  using CMenuEx::DrawCheckmark;
  using CMenuEx::GrayStringW;
  using CMenuEx::LightenColor;
  using CMenuEx::TextMenu;
};

struct MenuTarget : CElementContainer {
  std::vector<DWORD> commands;
  int OnMenuCommand(DWORD id) override { return commands.push_back(id), 1; }
};

// Serves "menu\menu_pic.bmp": first column red, the rest blue, 6 high.
struct PictureFactory : IBitmapFactory {
  PictureFactory() {
    ATL::CImage image;
    image.Create(4, 6, 32);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 4; ++x) image.SetPixel(x, y, x == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255));
    picture.Attach(image.Detach());
  }
  int SetResourceDir(const wchar_t*) override { return 1; }
  CBitmap* GetBitmap(const wchar_t*) override { return nullptr; }
  CBitmap* GetDirBitmap(const wchar_t* folder, const wchar_t* name) override {
    asked = std::wstring(folder) + L"\\" + name;
    return &picture;
  }
  Gdiplus::Bitmap* GetDirImage(const wchar_t*, const wchar_t*) override { return nullptr; }
  Gdiplus::Image* LoadImageFile(const wchar_t*, bool) override { return nullptr; }
  CBitmap picture;
  std::wstring asked;
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(page.Open()); }
  void TearDown() override {
    for (auto& e : targets) e->ReleaseObject();
    targets.clear();
    page.Close();
  }
  MenuTarget* Target(const wchar_t* name) {
    auto* e = new MenuTarget;
    targets.emplace_back(e);
    _CONTAINER_INFO info;
    info.hHostWnd = page.view->m_hWnd;
    info.nWidth = info.nHeight = 50;
    info.pszName = name;
    info.bShow = TRUE;
    e->InitObject(L"", &info);
    page.view->AddContainer(e);
    return e;
  }
  void PostKeys(std::initializer_list<WPARAM> keys) {
    for (WPARAM k : keys) page.view->PostMessage(WM_KEYDOWN, k, 1);
  }
  wtest::MainPage page;
  std::vector<CComPtr<MenuTarget>> targets;
};

TEST_F(MenuTest, ThePickedCommandReachesTheElementThatAskedForTheMenu) {
  MenuTarget* seven = Target(L"seven");
  MenuTarget* other = Target(L"other");
  CMenuEx menu(OPEN_MODE_DEFAULT, MENUBK_LIGHT);
  ASSERT_TRUE(menu.Attach(::CreatePopupMenu()));
  for (UINT id : {1u, 2u, 3u}) menu.AppendMenuEx(MF_STRING, id, (L"entry " + std::to_wstring(id)).c_str());
  PostKeys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(menu.TrackPopupMenuWithContainerID(TPM_RIGHTBUTTON, 100, 100, page.view, seven->GetID()), 1);
  page.Pump();
  EXPECT_EQ(seven->commands, std::vector<DWORD>{3});
  EXPECT_TRUE(other->commands.empty());

  CMsgRecvWnd* receiver = CMenuEx::GetReceiver();
  ASSERT_NE(receiver, nullptr);
  wchar_t name[64] = {};
  ::GetWindowText(receiver->m_hWnd, name, 64);
  EXPECT_STREQ(name, L"{E5058E17-D7FA-300a-B40C-6D1A326DE002}");
  EXPECT_EQ(::GetDlgCtrlID(receiver->m_hWnd), 50001);
  EXPECT_EQ(::GetParent(receiver->m_hWnd), page.view->m_hWnd);
  EXPECT_FALSE(::IsWindowVisible(receiver->m_hWnd));

  // Container id 0: nothing is delivered. Esc: nothing is picked.
  PostKeys({VK_DOWN, VK_RETURN});
  EXPECT_EQ(menu.TrackPopupMenuWithContainerID(TPM_RIGHTBUTTON, 100, 100, page.view, 0), 1);
  page.Pump();  // the command goes to the id of the latest tracking: deliver it before the next one
  PostKeys({VK_ESCAPE});
  EXPECT_EQ(menu.TrackPopupMenuWithContainerID(TPM_RIGHTBUTTON, 100, 100, page.view, other->GetID()), 1);
  page.Pump();
  EXPECT_EQ(seven->commands, std::vector<DWORD>{3});
  EXPECT_TRUE(other->commands.empty());

  // The receiver goes with its parent and is made again under the next owner.
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
  PostKeys({VK_ESCAPE});
  menu.TrackPopupMenuWithContainerID(TPM_RIGHTBUTTON, 10, 10, &owner, other->GetID());
  EXPECT_EQ(::GetParent(receiver->m_hWnd), page.view->m_hWnd) << "an existing receiver is not re-parented";
  receiver->DestroyWindow();
  PostKeys({VK_DOWN, VK_RETURN});
  menu.TrackPopupMenuWithContainerID(TPM_RIGHTBUTTON, 10, 10, &owner, other->GetID());
  page.Pump();
  EXPECT_EQ(::GetParent(receiver->m_hWnd), owner.m_hWnd);
  EXPECT_EQ(other->commands, std::vector<DWORD>{1});
  owner.DestroyWindow();
  EXPECT_FALSE(::IsWindow(receiver->m_hWnd));
}

TEST_F(MenuTest, ModesAreClassWideColoursBelongToEachMenu) {
  TestMenu light(OPEN_MODE_DEFAULT, MENUBK_LIGHT);
  TestMenu dark(OPEN_MODE_DEFAULT, MENUBK_DARK);
  EXPECT_EQ(CMenuEx::nMenuBackGroundMode, MENUBK_DARK);
  EXPECT_EQ(light.GetBackColor(), 0xFDFDFDu);
  EXPECT_EQ(dark.GetBackColor(), 0x484848u);
  EXPECT_EQ(dark.GetLeftColor(), 0x484848u);

  // An owner-drawn copy of a menu with a sub-menu: the records live in the copying menu.
  CMenu source;
  source.CreatePopupMenu();
  CMenu sub;
  sub.CreatePopupMenu();
  sub.AppendMenu(MF_STRING, 10, L"X");
  sub.AppendMenu(MF_STRING | MF_GRAYED, 11, L"Y");
  source.AppendMenu(MF_STRING, 1, L"A");
  source.AppendMenu(MF_SEPARATOR);
  source.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"Sub");
  source.AppendMenu(MF_STRING | MF_CHECKED, 2, L"B");
  HMENU destination = ::CreatePopupMenu();
  light.ChangeMenuStyle(&source, destination);
  std::vector<std::pair<std::wstring, UINT>> records;
  for (const tagMENUITEM* r : light.GetEntries()) records.emplace_back(r->strText.GetString(), r->uID);
  const std::vector<std::pair<std::wstring, UINT>> want = {
      {L"A", 1}, {L"", 0}, {L"Sub", static_cast<UINT>(-1)}, {L"X", 10}, {L"Y", 11}, {L"B", 2}};
  EXPECT_EQ(records, want);
  ASSERT_EQ(light.GetSubMenus().size(), 2u);
  EXPECT_EQ(::GetMenuItemCount(destination), 4);
  EXPECT_TRUE(::GetMenuState(destination, 3, MF_BYPOSITION) & MF_OWNERDRAW);
  EXPECT_TRUE(::GetMenuState(destination, 3, MF_BYPOSITION) & MF_CHECKED) << "state flags kept";
  HMENU copiedSub = ::GetSubMenu(destination, 2);
  ASSERT_NE(copiedSub, nullptr);
  EXPECT_EQ(::GetMenuItemCount(copiedSub), 2);
  EXPECT_TRUE(::GetMenuState(copiedSub, 1, MF_BYPOSITION) & MF_GRAYED);

  light.SetBackColor(RGB(1, 2, 3));
  light.SetTextColor(RGB(4, 5, 6));
  for (CMenuEx* m : light.GetSubMenus()) {
    EXPECT_EQ(m->GetBackColor(), RGB(1, 2, 3));
    EXPECT_EQ(m->GetTextColor(), RGB(4, 5, 6));
  }
  light.SetBackGroundMode(MENUBK_DARK);
  EXPECT_EQ(light.GetBackColor(), 0x484848u);
  for (CMenuEx* m : light.GetSubMenus()) EXPECT_EQ(m->GetBackColor(), RGB(1, 2, 3)) << "only the menu called";
  source.DestroyMenu();
}

TEST_F(MenuTest, RecordsFollowModifyAndRemove) {
  CMenuEx menu;
  menu.Attach(::CreatePopupMenu());
  menu.AppendMenuEx(MF_STRING, 1, L"one");
  menu.AppendMenuEx(MF_STRING, 2, L"two");
  tagMENUITEM out;
  out.strText = L"untouched";
  EXPECT_EQ(menu.GetMenuItem(1, &out), 0) << "AppendMenuEx makes no record";
  EXPECT_EQ(std::wstring(out.strText.GetString()), L"untouched");

  EXPECT_TRUE(menu.ModifyMenuEx(1, MF_BYCOMMAND, 5, L"five"));
  ASSERT_EQ(menu.GetMenuItem(5, &out), 1);
  EXPECT_EQ(std::wstring(out.strText.GetString()), L"five");
  EXPECT_EQ(out.nImageIndex, -1);
  EXPECT_EQ(out.nSpare, -1);
  EXPECT_TRUE(::GetMenuState(menu, 5, MF_BYCOMMAND) & MF_OWNERDRAW);
  EXPECT_TRUE(menu.ModifyMenuEx(0, MF_BYPOSITION, 0, L"renamed"));  // by position, id kept
  ASSERT_EQ(menu.GetMenuItem(5, &out), 1);
  EXPECT_EQ(std::wstring(out.strText.GetString()), L"renamed");
  EXPECT_EQ(menu.GetEntries().size(), 1u);

  EXPECT_TRUE(menu.RemoveMenuEx(0, MF_BYPOSITION));
  EXPECT_EQ(menu.GetMenuItem(5, &out), 0);
  EXPECT_TRUE(menu.GetEntries().empty());
  EXPECT_TRUE(menu.RemoveMenuEx(2, MF_BYCOMMAND)) << "no record: only the entry goes";
  EXPECT_EQ(::GetMenuItemCount(menu), 0);
}

TEST_F(MenuTest, DrawingStepsOfOwnerDrawnEntries) {
  struct Case {
    COLORREF colour;
    double factor;
    COLORREF want;
  };
  const Case cases[] = {{0x000000, 0.5, 0x7F7F7F}, {0x000000, 0, 0x000000}, {0x102030, 1.5, 0x102030},
                        {0x0000FF, 1.0, 0xFFFFFF}, {0xFF000000, 0.0001, 0x000000}};
  for (const Case& c : cases) EXPECT_EQ(TestMenu::LightenColor(c.colour, c.factor), c.want) << c.factor;

  CComPtr<PictureFactory> factory(new PictureFactory);
  page.env->m_pBitmapFactory = factory.p;
  TestMenu menu(OPEN_MODE_DEFAULT, MENUBK_DARK);
  page.env->m_pBitmapFactory = nullptr;
  EXPECT_EQ(factory->asked, L"menu\\menu_pic.bmp");
  ASSERT_EQ(menu.GetItemBackBmp(), &factory->picture);

  ATL::CImage image;
  image.Create(120, 40, 32);
  CDC dc;
  dc.Attach(image.GetDC());
  dc.FillSolidRect(0, 0, 120, 40, RGB(255, 255, 255));
  const COLORREF blue = RGB(0, 0, 200);
  menu.DrawCheckmark(&dc, RECT{2, 2, 22, 22}, blue, 1);
  // The check's third column runs from y + 4 to y + 6 (narrow), at x = 2 + 10 - 3 + 2.
  const int cx = 2 + 10 - 3, cy = 2 + 10 - 3;
  EXPECT_EQ(dc.GetPixel(2, 10), blue) << "frame";
  EXPECT_EQ(dc.GetPixel(4, 4), RGB(140, 140, 230)) << "fill: the colour lightened by 0.55";
  EXPECT_EQ(dc.GetPixel(cx + 2, cy + 4), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(cx + 2, cy + 5), RGB(0, 0, 0));
  EXPECT_NE(dc.GetPixel(cx + 2, cy + 6), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(cx + 6, cy + 0), RGB(0, 0, 0));

  dc.SaveDC();
  dc.SetBkMode(TRANSPARENT);
  menu.DrawBackPic(&dc, RECT{30, 2, 60, 12});
  EXPECT_EQ(dc.GetPixel(30, 2), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(59, 7), RGB(255, 0, 0)) << "every column shows the picture's first column";
  EXPECT_EQ(dc.GetPixel(45, 9), RGB(0, 0, 0)) << "below the picture: the black clear";
  EXPECT_EQ(dc.GetPixel(60, 5), RGB(255, 255, 255)) << "nothing past the rectangle";

  tagMENUITEM item;
  item.strText = L"Dark";
  dc.FillSolidRect(30, 14, 60, 20, RGB(0, 0, 0));
  menu.TextMenu(&dc, RECT{30, 14, 90, 34}, RECT{32, 14, 90, 34}, FALSE, FALSE, &item);
  int white = 0;
  for (int y = 14; y < 34; ++y)
    for (int x = 32; x < 90; ++x) white += dc.GetPixel(x, y) == RGB(255, 255, 255);
  dc.FillSolidRect(92, 2, 26, 36, RGB(0, 0, 0));
  menu.GrayStringW(&dc, CString(L"Ab"), RECT{94, 4, 118, 36});
  int grey = 0, shadow = 0;
  for (int y = 4; y < 37; ++y)
    for (int x = 94; x < 119; ++x) {
      grey += dc.GetPixel(x, y) == 0x7F7F7F;
      shadow += dc.GetPixel(x, y) == RGB(255, 255, 255);
    }
  dc.RestoreDC(-1);
  dc.Detach();
  image.ReleaseDC();
  QDir().mkpath(QStringLiteral("screens"));
  image.Save(L"screens/shellcraft_menu_drawing.png");
  EXPECT_GT(white, 5) << "dark mode: white text";
  EXPECT_GT(grey, 3) << "grey text";
  EXPECT_GT(shadow, 3) << "its white shadow";
}

}  // namespace
