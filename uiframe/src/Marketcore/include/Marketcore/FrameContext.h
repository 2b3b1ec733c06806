// Records the libraries share through the environment's named contexts (main frame bars, quick-trade,
// firm-bargain and simulated-trading layouts, logon page request, quote menu): made from their INI files,
// saved back, and read or changed field by field in place.
// Thread: UI thread (the environment serialises each lookup).
#pragma once

#include <string>

#include "GlobalContext.h"

void LoadMainframeContext();
void LoadQuickTradeContext();
void LoadFirmBargainContext();
void LoadSimulateTradeContext();
void SaveQuickTradeContext();
void SaveFirmBargainContext();
void SaveSimulateTradeContext();
void ResetQuickTradeLayoutHeight();
void ResetFirmBargainLayoutHeight();
void ResetSimulateTradeLayoutHeight();

bool GetMainframeContext(MainFrameInfo** info);
int GetShowToolBarTop();
int GetShowToolBarLeft();
// Look the record up and change nothing (the tool bars keep their switches elsewhere).
void SetShowToolBarTop(int show);
void SetShowToolBarLeft(int show);

QuickTradeDlgShowType GetQuickTradeShowType();
void SetQuickTradeShowType(QuickTradeDlgShowType type);
int GetEmbedQuickDlgHeight();  // scaled by the DPI percentage
void SetEmbedQuickDlgHeight(int height);  // stored unscaled
void SetQuickDlgLogonStatus(int status);

// The quick-trade record, or null; false when the context holds another type.
bool GetQuickTradeDlgInfoContext(QuickTradeDlgInfo** info);

int GetLogonPageType(ContextLogonPageType** type);
int SetLogonPageType(int type);
int SwitchMarketPlate(const std::wstring& plate, bool flag);
