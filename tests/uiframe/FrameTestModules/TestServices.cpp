// Test services served by class id; the compile definition picks the library they stand in for.
#include <string>

#include "FrameInterfaces.h"
#include "Lumberly/Logger.h"
#include "MarketcoreObjects.h"
#include "ModuleProtocol.h"

namespace {

void Note(const std::wstring& what) {
  Lumberly::CLogger::GetLogger(L"TestModule")->WriteLogLine(what.c_str(), Lumberly::LOG_LEVEL_INFO);
}

// A plain counted service that notes its destruction.
template <const wchar_t* Name>
class TestService : public CUnknown {
 public:
  ~TestService() override { Note(std::wstring(Name) + L".Destroy"); }
};

template <const wchar_t* Name, class Interface>
class TestManager : public Interface {
 public:
  int InitObject() override {
    Note(std::wstring(Name) + L".InitObject");
    return 1;
  }
  int ReleaseObject() override {
    Note(std::wstring(Name) + L".ReleaseObject");
    return 1;
  }
  ~TestManager() override { Note(std::wstring(Name) + L".Destroy"); }
};

template <const wchar_t* Name>
class TestKeyward : public TestManager<Name, IKeyward> {
 public:
  int ProcessKeyMessage(UINT, WPARAM, LPARAM) override { return 1; }
  int ShowWizard(int, int, int, int) override { return 1; }
  int ShowWizardInAddMode(int, int, int, int, HWND) override { return 1; }
};

template <const wchar_t* Name>
class TestAddChoice : public TestManager<Name, IAddChoiceKeyBoardManager> {
 public:
  int ProcessKeyMessage(UINT, WPARAM, LPARAM) override { return 1; }
  int ShowWizard(RECT, int, int, bool, HWND) override { return 1; }
  int IsWizardVisible() override { return 0; }
};

template <const wchar_t* Name>
class TestProcessor : public TestManager<Name, IElementEventProcessor> {
 public:
  int EventProcessor(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*) override {
    return 1;
  }
  int EventProcessorEx(_EVENT_DATA_*, const wchar_t*) override { return 1; }
  int SetDefaultFocusForCurrentStyle() override { return 1; }
  void SetExtOperDelegate(IEventProcessorExtOper*) override {}
  int ExcuteBackSpace() override { return 1; }
};

class TestCommandCenter : public ICommandCenter {
 public:
  int HandleFrameMessage(UINT, WPARAM, LPARAM, int* result) override {
    if (result) *result = 0;
    return 0;
  }
  int RegisterBusinessFunctions() override { return 1; }
  ~TestCommandCenter() override { Note(L"CommandCenter.Destroy"); }
};

class TestBitmapFactory : public IBitmapFactory {
 public:
  int SetResourceDir(const wchar_t* folder) override {
    Note(L"BitmapFactory.SetResourceDir " + std::wstring(folder ? folder : L""));
    return 1;
  }
  CBitmap* GetBitmap(const wchar_t*) override { return nullptr; }
  CBitmap* GetDirBitmap(const wchar_t*, const wchar_t*) override { return nullptr; }
  Gdiplus::Bitmap* GetDirImage(const wchar_t*, const wchar_t*) override { return nullptr; }
  Gdiplus::Image* LoadImageFile(const wchar_t*, bool) override { return nullptr; }
  ~TestBitmapFactory() override { Note(L"BitmapFactory.Destroy"); }
};

template <const wchar_t* Name, class Base>
class TestPlain final : public Base {  // final: Release deletes the whole object
 public:
  using BaseType = Base;
  TestPlain() { Note(std::wstring(Name) + L".Create"); }
  void Release() override {
    Note(std::wstring(Name) + L".Release");
    delete this;
  }
};

template <class T>
int ServePlain(IUnknown** out) {
  // Outside the counted family: the pointer to the base the environment keeps, no reference.
  *out = reinterpret_cast<IUnknown*>(static_cast<typename T::BaseType*>(new T));
  return S_OK;
}

constexpr wchar_t kKeyward[] = L"Keyward";
constexpr wchar_t kAddChoice[] = L"AddChoice";
constexpr wchar_t kSignalworks[] = L"Signalworks";
constexpr wchar_t kWindowry[] = L"Windowry";
constexpr wchar_t kDialogFactory[] = L"DialogFactory";
constexpr wchar_t kDuidlgFactory[] = L"DuidlgFactory";
constexpr wchar_t kWindowToolFactory[] = L"WindowToolFactory";
constexpr wchar_t kTransOperGetter[] = L"TransOperGetter";
constexpr wchar_t kQuoteOperGetter[] = L"QuoteOperGetter";
constexpr wchar_t kTradeCoperation[] = L"TradeCoperation";

template <const wchar_t* Name, class Base>
using Plain = TestPlain<Name, Base>;

}  // namespace

DECLARE_MODULE_PROTOCOL()

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId) {
  if (!CanServeClassObject(out, classId)) return E_FAIL;
#if defined(TEST_MODULE_Artbin)
  if (IsClassId(classId, L"{F0B0BFAB-E64F-4e34-5C6D-41D622C2441E}")) return ServeClassObject<TestBitmapFactory>(out);
#elif defined(TEST_MODULE_Keyward)
  if (IsClassId(classId, L"{67E50538-1126-769d-D90B-1EC3B70393F8}"))
    return ServeClassObject<TestKeyward<kKeyward>>(out);
  if (IsClassId(classId, L"{C1926EEC-EEDC-2DB0-2E44-8318C482B2E1}"))
    return ServeClassObject<TestAddChoice<kAddChoice>>(out);
#elif defined(TEST_MODULE_Relaydesk)
  if (IsClassId(classId, L"{7C1B3A8C-F12D-9fb2-CF8D-57E150CFADC9}")) return ServeClassObject<TestCommandCenter>(out);
#elif defined(TEST_MODULE_Popbench)
  if (IsClassId(classId, L"{ED71EFFC-197B-7d22-16B9-60538EFD16F5}"))
    return ServeClassObject<TestService<kDialogFactory>>(out);
#elif defined(TEST_MODULE_Popdeck)
  if (IsClassId(classId, L"{B964E42A-6FCE-7FD3-DBCD-95BA001AD372}"))
    return ServeClassObject<TestService<kDuidlgFactory>>(out);
#elif defined(TEST_MODULE_Barsmith)
  if (IsClassId(classId, L"{D07D8A0C-DBB5-58a6-0131-34C6590C7EB1}"))
    return ServeClassObject<TestService<kWindowToolFactory>>(out);
#elif defined(TEST_MODULE_Signalworks)
  if (IsClassId(classId, L"{A6A9C4BE-1AF9-8236-957F-1E0DC0575A54}"))
    return ServeClassObject<TestProcessor<kSignalworks>>(out);
#elif defined(TEST_MODULE_Windowry)
  if (IsClassId(classId, L"{6A232C3A-87AA-0237-0402-DBAD9FCCE1E0}"))
    return ServeClassObject<TestProcessor<kWindowry>>(out);
#elif defined(TEST_MODULE_Marketcore)
  if (IsClassId(classId, L"{ACCE6A18-DAB3-4CAD-A64C-653D36E0552C}"))
    return ServePlain<Plain<kTransOperGetter, CTransOperGetter>>(out);
  if (IsClassId(classId, L"{609CC115-19FC-962D-AE02-1CF28BFD9A72}"))
    return ServePlain<Plain<kQuoteOperGetter, CQuoteOperGetter>>(out);
  if (IsClassId(classId, L"{55E195D8-94B4-21FA-A132-266124B91F4F}"))
    return ServePlain<Plain<kTradeCoperation, CTradeCoperation>>(out);
#elif defined(TEST_MODULE_Mismatch)
  // Serves the hot-key manager's id with an object that lacks the interface.
  if (IsClassId(classId, L"{67E50538-1126-769d-D90B-1EC3B70393F8}"))
    return ServeClassObject<TestService<kKeyward>>(out);
#endif
  return E_FAIL;
}

extern "C" int Init() { return 0; }
extern "C" int Release() { return 0; }
