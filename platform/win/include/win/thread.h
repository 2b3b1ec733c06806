// Thread identity.
#pragma once

#include "win/types.h"

// Nonzero, unique among live threads of the system.
DWORD GetCurrentThreadId();
