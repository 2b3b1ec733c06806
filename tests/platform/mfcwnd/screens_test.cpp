// Whole windows on the offscreen platform, checked by pixels and saved under
// screens/ for a person to look at: an owner-drawn popup menu drawn through
// its CMenu, a plain popup menu, a frame whose view paints in OnDraw, and a
// modal dialog with its own background.
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <string>
#include <vector>

#include "mfc/dcwnd.h"
#include "mfc/dialog.h"
#include "mfc/frame.h"
#include "mfc/menu.h"
#include "ui/app.h"
#include "ui/qt_seam.h"

namespace {

std::string Save(HWND h, const std::string& name) {
  QDir().mkpath(QStringLiteral("screens"));
  const std::string path = QDir::current().absoluteFilePath(QString::fromStdString("screens/" + name + ".png")).toStdString();
  EXPECT_TRUE(pf::ui::SaveWindowPicture(h, std::wstring(path.begin(), path.end()))) << name;
  return path;
}

COLORREF Pixel(HWND h, int x, int y) {
  const QImage* image = pf::ui::BackingImage(h);
  if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height()) return CLR_INVALID;
  const QRgb v = image->pixel(x, y);
  return RGB(qRed(v), qGreen(v), qBlue(v));
}

void Pump() {
  MSG msg;
  for (int i = 0; i < 5; ++i)
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
}

class CSwatchMenu : public CMenu {
 public:
  std::vector<std::string> drawn;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    mis->itemWidth = 160;
    mis->itemHeight = 28;
  }
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    CDC* dc = CDC::FromHandle(dis->hDC);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    drawn.push_back(std::to_string(dis->itemID) + (selected ? "*" : ""));
    dc->FillSolidRect(&dis->rcItem, selected ? RGB(40, 90, 200) : static_cast<COLORREF>(dis->itemData));
    CRect text(dis->rcItem);
    text.DeflateRect(30, 0, 4, 0);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    const wchar_t* label = dis->itemID == 1 ? L"\u4e70\u5165 Buy" : L"\u5356\u51fa Sell";
    dc->DrawText(label, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  }
};

class CMenuOwner : public CWnd {
 public:
  std::function<void(HWND)> onIdle;
  LRESULT OnEnterIdle(WPARAM, LPARAM popup) {
    if (onIdle) onIdle(reinterpret_cast<HWND>(popup));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
  ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

TEST(Screens, OwnerDrawnPopupMenu) {
  CMenuOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
  CSwatchMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_OWNERDRAW, 1, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(RGB(250, 220, 220))));
  menu.AppendMenu(MF_OWNERDRAW, 2, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(RGB(220, 250, 220))));
  int step = 0;
  COLORREF first = 0, second = 0, secondSelected = 0;
  owner.onIdle = [&](HWND popup) {
    if (step == 0) {
      first = Pixel(popup, 10, 2 + 14);
      second = Pixel(popup, 10, 2 + 28 + 14);
      owner.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
      owner.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
    } else if (step == 1) {
      secondSelected = Pixel(popup, 10, 2 + 28 + 14);
      Save(popup, "menu_ownerdraw");
      owner.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    }
    ++step;
  };
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 20, 20, &owner), 2);
  EXPECT_EQ(first, RGB(250, 220, 220));
  EXPECT_EQ(second, RGB(220, 250, 220));
  EXPECT_EQ(secondSelected, RGB(40, 90, 200));
  ASSERT_GE(menu.drawn.size(), 2u);
  EXPECT_EQ(menu.drawn[0], "1");
  EXPECT_EQ(menu.drawn.back(), "2*");
}

TEST(Screens, PlainPopupMenu) {
  CMenuOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
  CMenu sub;
  sub.CreatePopupMenu();
  sub.AppendMenu(MF_STRING, 30, L"\u5206\u949f\u7ebf");
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 1, L"\u526a\u5207\tCtrl+X");
  menu.AppendMenu(MF_STRING | MF_CHECKED, 2, L"\u62f7\u8d1d");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | MF_GRAYED, 3, L"\u5220\u9664");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"\u66f4\u591a");
  CRect box;
  COLORREF hot = 0;
  owner.onIdle = [&](HWND popup) {
    if (hot == 0) {
      owner.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
      hot = 1;
      return;
    }
    ::GetWindowRect(popup, &box);
    hot = Pixel(popup, box.Width() - 6, 2 + 11);  // the first entry, highlighted
    Save(popup, "menu_plain");
    owner.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  };
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 20, 20, &owner), 0);
  EXPECT_EQ(hot, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_GT(box.Width(), 100);
}

class CSwatchView : public CView {
  DECLARE_DYNCREATE(CSwatchView)
 public:
  void OnDraw(CDC* dc) override {
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, RGB(20, 30, 60));
    dc->SetTextColor(RGB(255, 200, 0));
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(L"\u81ea\u9009\u80a1 600000 12.34", rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
};
IMPLEMENT_DYNCREATE(CSwatchView, CView)

TEST(Screens, FrameWithAViewThatPaints) {
  auto* frame = new CFrameWnd;
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CSwatchView);
  ASSERT_TRUE(frame->Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 160), nullptr, nullptr, 0, &context));
  frame->InitialUpdateFrame(nullptr, TRUE);
  Pump();
  Save(frame->m_hWnd, "frame_view");
  CView* view = frame->GetActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Pixel(view->m_hWnd, 5, 5), RGB(20, 30, 60));
  frame->DestroyWindow();  // frame and view delete themselves
}

class CPaintedDialog : public CDialog {
 public:
  CPaintedDialog(CWnd* parent) : CDialog(4200, parent) {}
  COLORREF corner = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    PostMessage(WM_USER + 1);
    return TRUE;
  }
  BOOL OnEraseBkgnd(CDC* dc) {
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, RGB(240, 240, 230));
    dc->Draw3dRect(&rc, RGB(200, 0, 0), RGB(0, 0, 200));
    return TRUE;
  }
  void OnPaint() {
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    CRect rc(10, 10, 300, 40);
    dc.DrawText(L"\u8ba2\u5355\u786e\u8ba4 Order", rc, DT_LEFT | DT_TOP | DT_SINGLELINE);
  }
  LRESULT OnShot(WPARAM, LPARAM) {
    UpdateWindow();
    corner = Pixel(m_hWnd, 0, 0);
    Save(m_hWnd, "dialog_modal");
    EndDialog(IDOK);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPaintedDialog, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_MESSAGE(WM_USER + 1, OnShot)
END_MESSAGE_MAP()

TEST(Screens, ModalDialogPaints) {
  PfDialogTemplate t{};
  t.head = DLGTEMPLATE{WS_POPUP | DS_CENTER, 0, 0, 0, 0, 200, 60};
  pf::RegisterDialogTemplate(4200, t);
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  CPaintedDialog dlg(&owner);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.corner, RGB(200, 0, 0));
}

}  // namespace
