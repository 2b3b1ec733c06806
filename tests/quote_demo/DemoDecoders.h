// Our own decoders as the tests hold them: one codec object per stream, freed with the test.
#pragma once

#include "DemoPackets.h"
#include "ListCompressIf.h"
#include "MultiCompressIf.h"

namespace demotest {

// Fields of the packed records, read by value (a reference to them would be misaligned).
template <class T>
T V(T v) {
  return v;
}

template <class Codec>
struct Owned {
  Codec* p;
  Owned();
  ~Owned() { Codec::FreeInstance(p); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Codec* operator->() { return p; }
};

// The futures link's decoder at the version the demo announces.
using Zdx = Owned<domestic_derurir::CMultiCompressIf>;
template <>
inline Owned<domestic_derurir::CMultiCompressIf>::Owned()
    : p(domestic_derurir::CMultiCompressIf::CreateInstance(qpeer::kDemoZdxVersion)) {}

using Vrq = Owned<CListCompressIf>;
template <>
inline Owned<CListCompressIf>::Owned() : p(CListCompressIf::CreateInstance()) {}

}  // namespace demotest
