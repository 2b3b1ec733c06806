// The library's application object: it exists so that the library has one, and does nothing.
namespace {
class COddmentsApp {
 public:
  COddmentsApp() = default;
};
[[maybe_unused]] COddmentsApp theApp;
}  // namespace
