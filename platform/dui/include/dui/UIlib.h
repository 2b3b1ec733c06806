// The skinned-dialog kit in one include.
#pragma once

#include "dui/UIBase.h"
#include "dui/UIButton.h"
#include "dui/UIContainer.h"
#include "dui/UIControl.h"
#include "dui/UIDlgBuilder.h"
#include "dui/UIEdit.h"
#include "dui/UILabel.h"
#include "dui/UILayouts.h"
#include "dui/UIManager.h"
#include "dui/UIRender.h"
#include "dui/UIScrollBar.h"
#include "dui/UIWindow.h"
#include "dui/ResLoadColor.h"
#include "dui/WinImplBase.h"
#include "dui/DGridCtrl.h"
#include "dui/DGridList.h"
