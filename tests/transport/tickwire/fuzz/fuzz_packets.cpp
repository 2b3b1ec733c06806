// Received bytes cut into 17-byte-header packets as a channel engine reads them. The first byte picks
// the engine kind, the second how long each read is; the rest is the stream from the server. Every
// answer is taken back out of the store, so nothing piles up across inputs.
#include <cstdint>
#include <memory>

#include "QuoteEngines.h"

namespace {

// An engine without its thread: the reads are handed to it directly.
template <class Engine>
class Reader final : public Engine {
 public:
  void Read(const uint8_t* data, size_t size, size_t piece) {
    {
      Locker<CriticalSection> lock(&this->recvLock_);
      this->RecvClear();
    }
    this->inbox_.clear();
    this->inboxHead_ = 0;
    this->carry_.clear();
    for (size_t at = 0; at < size; at += piece) {
      const size_t n = size - at < piece ? size - at : piece;
      SampleSocketArchitectureImpl::OnData(reinterpret_cast<const char*>(data + at), static_cast<int>(n), 0);
      this->OnRecvPack();
      this->Deliver();
    }
  }
};

struct Readers {
  virtual ~Readers() = default;
  virtual void Read(const uint8_t* data, size_t size, size_t piece) = 0;
};
template <class Engine>
struct ReaderOf final : Readers {
  Reader<Engine> engine;
  void Read(const uint8_t* data, size_t size, size_t piece) override { engine.Read(data, size, piece); }
};

Readers& Pick(uint8_t kind) {
  // Made once and kept: each engine registers with the library's reactor.
  static Readers* const all[] = {new ReaderOf<CQuotePcEngine>,          new ReaderOf<CQuoteExtendEngine>,
                                 new ReaderOf<CQuoteMdsWpEngine>,       new ReaderOf<CQuoteMineEngine>,
                                 new ReaderOf<CQuotePCHistoryEngine>,   new ReaderOf<CQuoteServerListEngine>,
                                 new ReaderOf<CQuoteStockDictEngine>};
  return *all[kind % 7];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool limited = (SetTransportLimits(TransportLimits{1u << 20, 4u << 20}), true);
  (void)limited;
  if (size < 2) return 0;
  CQuoteMsgDatas* store = CQuoteMsgDatas::GetInstance();
  const int first = store->Push(nullptr) + 1;
  Pick(data[0]).Read(data + 2, size - 2, 1 + data[1] * 4u);
  const int last = store->Push(nullptr);
  for (int id = first - 1; id != last + 1; ++id) store->Pop(nullptr, id);
  return 0;
}
