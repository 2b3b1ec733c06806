#pragma once
// Conversions of internal records into the flat records handed out.
#include "ZdxRecords.h"

namespace domestic_derurir {

void ToRaw(const CStdCacheQt& s, CRawMultiQt& r);
void ToRaw(const CStdCacheQtS& s, CRawMultiQtS& r);

} // namespace domestic_derurir
