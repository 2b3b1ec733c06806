#include "ElementClassRegistry.h"

#include <string>

#include "MissingPiece.h"
#include "OwnChoiceList.h"
#include "QuoteList.h"

namespace {

// The element classes are built by later work; until then their ids are known but create nothing.
const ElementClassEntry kElementClasses[] = {
    {L"{48F24F7E-E59C-1c62-5560-D2703C3898B8}", L"ECDIYPage", nullptr},
    {L"{23B736FE-40CA-508e-C1DA-C684ABF0A8B5}", L"ECDealBrief", nullptr},
    {L"{F041C015-DAA8-6261-2282-86E839825DE3}", L"ECExpandBar", nullptr},
    {L"{4952F5A4-AD9F-106C-2EEF-3F8FC74C194F}", L"ECFirmBargain", nullptr},
    {L"{EFD53F2F-1298-5cb1-EC96-9A5615517CBF}", L"ECKLine", nullptr},
    {L"{442A4755-A1C6-5B5F-B59D-BBB9E81B83C4}", L"ECMainPage", nullptr},
    {L"{ED2B32CF-161A-6A83-A204-890AE570B0E4}", L"ECOptionBrief", nullptr},
    {L"{E91CC39B-C411-2e7b-A575-4FE61ADB505E}", L"ECOwnChoiceBrief", nullptr},
    {L"{CE7FDA0E-D2F7-8bf5-2513-50913BF3CCEB}", L"ECOwnChoiceList", &CreateOwnChoiceListElement},
    {L"{A2E92225-5137-59ad-EC6F-9A57008EB61D}", L"ECQuoteBriefList", nullptr},
    {L"{C654105A-72F1-4943-7375-4178B31908F7}", L"ECQuoteDetails", nullptr},
    {L"{1C94A62B-2A3D-7f1f-24C1-9A740D3F415E}", L"ECQuoteFenjia", nullptr},
    {L"{B3C03669-0BC5-1e10-CEF4-2D24793846AC}", L"ECQuoteList", &CreateQuoteListElement},
    {L"{F300E190-8D60-2c85-8631-F01A766E4719}", L"ECQuoteNaviMainSecond", nullptr},
    {L"{87BD9315-B89F-52AA-C580-8318716E3471}", L"ECQuoteOptionList", nullptr},
    {L"{2F182CAC-40F7-4799-3B24-B4845D114B5F}", L"ECQuotePankou", nullptr},
    {L"{30FB6E9F-C227-4B85-DA4F-B5DDADC5D892}", L"ECSimulateTrade", nullptr},
    {L"{3AED0094-FB9A-3DE8-F918-66E12A241CB8}", L"ECStockInfo", nullptr},
    {L"{008BF38E-BD8D-77B7-7423-57D1704C44A1}", L"ECTradeChoiceBrief", nullptr},
    {L"{82d5c59a-5302-ae69-6ebe-6e091b3aef44}", L"ECTradeCtp", nullptr},
    {L"{86F79E1E-B24B-4a58-2379-D6238A0897B0}", L"ECWebZixun", nullptr},
};

struct Registration {
  ElementCreator creator = nullptr;
  const wchar_t* className = nullptr;
};

// CString's ordinal comparison.
struct Ordinal {
  bool operator()(const CString& a, const CString& b) const { return a.Compare(b) < 0; }
};
using Registry = std::map<CString, Registration, Ordinal>;

// Made on first use and kept until the process ends.
Registry& TheRegistry() {
  static Registry* registry = [] {
    auto* made = new Registry;
    for (const ElementClassEntry& e : kElementClasses) (*made)[e.classId] = {e.creator, e.className};
    return made;
  }();
  return *registry;
}

}  // namespace

const ElementClassEntry* ElementClassTable(size_t* count) {
  if (count) *count = std::size(kElementClasses);
  return kElementClasses;
}

void RegisterElementClass(const CString& classId, ElementCreator creator) {
  TheRegistry()[classId] = {creator, nullptr};
}

CUnknown* CreateElementByClassId(const CString& classId) {
  const Registry& registry = TheRegistry();
  const auto it = registry.find(classId);
  if (it == registry.end()) return nullptr;
  if (!it->second.creator) {
    if (it->second.className) NoteMissingPiece(L"Tilebench", std::wstring(L"element class ") + it->second.className);
    return nullptr;
  }
  return it->second.creator();
}
