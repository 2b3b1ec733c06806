// Command tables: which handler a command, a range, an update request or a
// notification reaches, through derived and base tables.
#include "mfc/cmdtarget.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NMHDR_ {  // the notification header the controls send, as the window layer defines it
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

class CBaseTarget : public CCmdTarget {
 public:
  std::string log;

 protected:
  void OnOpen() { log += "base-open;"; }
  void OnSave() { log += "base-save;"; }
  void OnUpdateSave(CCmdUI* ui) { ui->Enable(FALSE); log += "base-update-save;"; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
  ON_COMMAND(100, OnOpen)
  ON_COMMAND(101, OnSave)
  ON_UPDATE_COMMAND_UI(101, OnUpdateSave)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
 protected:
  void OnSaveHere() { log += "derived-save;"; }
  void OnColour(UINT id) { log += "colour" + std::to_string(id) + ";"; }
  BOOL OnMaybe(UINT id) {
    log += "maybe;";
    return id == 300;
  }
  void OnChanged(NMHDR* hdr, LRESULT* result) {
    log += "notify" + std::to_string(reinterpret_cast<NMHDR_*>(hdr)->code) + ";";
    *result = 42;
  }
  void OnEditChange() { log += "edit-change;"; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
  ON_COMMAND(101, OnSaveHere)
  ON_COMMAND_RANGE(200, 209, OnColour)
  ON_COMMAND_EX(300, OnMaybe)
  ON_COMMAND_EX(301, OnMaybe)
  ON_NOTIFY(7, 500, OnChanged)
  ON_EN_CHANGE(600, OnEditChange)
END_MESSAGE_MAP()

class CRecordingUI : public CCmdUI {
 public:
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    enabled = on;
  }
  int enabled = -1;
};

TEST(CommandTable, CommandsReachTheMostDerivedHandler) {
  struct Case {
    UINT id;
    int code;
    BOOL handled;
    const char* log;
  } cases[] = {
      {100, CN_COMMAND, TRUE, "base-open;"},        // only in the base table
      {101, CN_COMMAND, TRUE, "derived-save;"},     // the derived entry hides the base one
      {200, CN_COMMAND, TRUE, "colour200;"},        // ranges are inclusive
      {209, CN_COMMAND, TRUE, "colour209;"},
      {210, CN_COMMAND, FALSE, ""},
      {300, CN_COMMAND, TRUE, "maybe;"},            // _EX: the handler says it handled it
      {301, CN_COMMAND, FALSE, "maybe;"},           // _EX: declined, routing goes on
      {600, EN_CHANGE, TRUE, "edit-change;"},       // a control notification by code and id
      {600, EN_KILLFOCUS, FALSE, ""},
      {601, EN_CHANGE, FALSE, ""},
  };
  for (const Case& c : cases) {
    CDerivedTarget t;
    EXPECT_EQ(t.OnCmdMsg(c.id, c.code, nullptr, nullptr), c.handled) << c.id;
    EXPECT_EQ(t.log, c.log) << c.id;
  }
}

TEST(CommandTable, NotificationsCarryHeaderAndResult) {
  CDerivedTarget t;
  NMHDR_ hdr{nullptr, 500, 7};
  LRESULT result = 0;
  AFX_NOTIFY notify{&result, reinterpret_cast<NMHDR*>(&hdr)};
  EXPECT_TRUE(t.OnCmdMsg(500, MAKELONG(7, WM_NOTIFY), &notify, nullptr));
  EXPECT_EQ(result, 42);
  EXPECT_EQ(t.log, "notify7;");
  EXPECT_FALSE(t.OnCmdMsg(500, MAKELONG(8, WM_NOTIFY), &notify, nullptr));
  EXPECT_FALSE(t.OnCmdMsg(500, 7, nullptr, nullptr));  // the same code as WM_COMMAND is another entry
}

TEST(CommandTable, UpdateHandlersAndTheHandlerQuery) {
  CDerivedTarget t;
  CRecordingUI ui;
  ui.m_nID = 101;
  EXPECT_TRUE(ui.DoUpdate(&t, TRUE));  // the base's update handler runs
  EXPECT_EQ(ui.enabled, FALSE);
  EXPECT_EQ(t.log, "base-update-save;");

  CRecordingUI open;
  open.m_nID = 100;  // a command handler but no update handler: enabled
  EXPECT_FALSE(open.DoUpdate(&t, TRUE));
  EXPECT_EQ(open.enabled, TRUE);
  CRecordingUI none;
  none.m_nID = 999;  // no handler at all: disabled when asked to
  none.DoUpdate(&t, TRUE);
  EXPECT_EQ(none.enabled, FALSE);
  CRecordingUI keep;
  keep.m_nID = 999;
  keep.DoUpdate(&t, FALSE);
  EXPECT_EQ(keep.enabled, -1);

  t.log.clear();
  AFX_CMDHANDLERINFO info{nullptr};
  EXPECT_TRUE(t.OnCmdMsg(200, CN_COMMAND, nullptr, &info));  // asking does not call
  EXPECT_EQ(info.pTarget, &t);
  EXPECT_EQ(t.log, "");
}

}  // namespace
