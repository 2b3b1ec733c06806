#pragma once

#include <vector>

#include "win/comptr.h"

// CComPtr's move assignment does not compile here (it compares `this` with the overloaded `&o`), and
// std::vector::erase needs it; these hand references over without it.
template <class T>
void MoveInto(CComPtr<T>& to, CComPtr<T> from) {
  to.Attach(from.Detach());
}

template <class T>
void EraseAt(std::vector<CComPtr<T>>& list, size_t index) {
  std::vector<CComPtr<T>> rest;
  rest.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i)
    if (i != index) rest.push_back(list[i]);
  list.swap(rest);
}
