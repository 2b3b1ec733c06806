// Marketcore as a module: the class ids it serves and the holder of the trade transport.
//
// Thread affinity: UI thread only.
#pragma once

#include "MarketcoreObjects.h"
#include "ModuleProtocol.h"

#define TRANS_OPER_GETTER_CLSID L"{ACCE6A18-DAB3-4CAD-A64C-653D36E0552C}"
#define TRADE_COPERATION_CLSID L"{55E195D8-94B4-21FA-A132-266124B91F4F}"

class IStkTransOper;

// The trade transport comes from the trade transport library, a later subsystem; until it is there the
// holder keeps null (its failure value) and says so once.
class __attribute__((visibility("default"))) CTransOperGetterImpl final : public CTransOperGetter {
 public:
  CTransOperGetterImpl();
  ~CTransOperGetterImpl();
  void Release() override;
  IStkTransOper* GetStkTransOper() const { return trans_; }
  static CTransOperGetterImpl* GetInstance();
  static void ReleaseInstance();
  static IStkTransOper* StkTransOper();

 private:
  IStkTransOper* trans_ = nullptr;
};

DECLARE_MODULE_PROTOCOL()
