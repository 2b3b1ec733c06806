// Class ids and colours of the test elements, shared by the module and the tests that look at pixels.
#pragma once

#include "win/types.h"

namespace testelements {

struct Kind {
  const wchar_t* classId;
  COLORREF colour;
};

// The shipped default page's four elements, then four of the tests' own.
inline constexpr Kind kKinds[] = {
    {L"{5C2B7E10-9A4D-4E61-8F37-B06D2C1A9E84}", RGB(200, 40, 40)},   // QuoteList
    {L"{A47E02D9-6B3C-4F18-9D25-E8C1B70F3A62}", RGB(40, 160, 40)},   // MinuteChart
    {L"{E2914C6F-7D0A-4B3E-A158-3F6B92D07C41}", RGB(40, 40, 200)},   // OrderTicket
    {L"{0F6D3B92-C8E1-4A57-B24D-91A7E53C6F08}", RGB(200, 160, 0)},   // Positions
    {L"{7E57E1E0-0000-4000-8000-0000000000A1}", RGB(220, 0, 0)},
    {L"{7E57E1E0-0000-4000-8000-0000000000B2}", RGB(0, 200, 0)},
    {L"{7E57E1E0-0000-4000-8000-0000000000C3}", RGB(0, 0, 220)},
    {L"{7E57E1E0-0000-4000-8000-0000000000D4}", RGB(220, 220, 0)},
};

// The logic class id the tests' styles name; its objects are CLogicalBase.
inline constexpr wchar_t kLogicClassId[] = L"{8D1E4A27-0C6B-4F93-B5A8-2E7D19C3F046}";

// Exported by the module: how many elements of a class id it made so far.
using MadeCountFn = int (*)(const wchar_t* classId);

}  // namespace testelements
