// Plugs the info-server lists and their update into the quote server lists and the quote module.
#include "Marketcore/MineServerMgr.h"
#include "Marketcore/NewMineServerUpdateMgr.h"
#include "Marketcore/QuoteNeighbours.h"

void InstallMineServerHooks() {
  MineServerHooks& h = GetMineServerHooks();
  h.getSelServer = [](int& index, bool random, bool level2) -> const QuoteServerAddrInfo& {
    return MineServerMgr::GetInstance()->GetSelNewMineServer(index, random, level2);
  };
  h.isServerInCurrentList = [](const std::string& host, int port, bool level2) {
    return MineServerMgr::GetInstance()->IsServerInCurrentMineServerList(host, port, level2) != 0;
  };
  h.reloadServers = [](bool level2, bool gray) { MineServerMgr::GetInstance()->ReLoadNewMineServer(level2, gray); };
  h.setSelectServerByName = [](const std::wstring& name) { MineServerMgr::GetInstance()->SetSelectServerByName(name); };
  GetQuoteNeighbourHooks().requestMineServerUpdate = [](HWND window, bool level2, bool gray) {
    NewMineServerUpdateMgr::GetInstance()->StartCheck(window, level2, gray);
  };
}
