// Keeps the library non-empty until its first class lands.
namespace mfc_detail {
int placeholder = 0;
}
