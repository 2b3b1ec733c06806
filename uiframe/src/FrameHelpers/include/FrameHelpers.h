// The common-infrastructure helpers the frame uses: paths, text splitting, the configuration root,
// text conversions and the configuration unscrambler.
#pragma once

#include "Marketcore/ConfigRoot.h"
#include "Marketcore/Digests.h"
#include "Marketcore/FileHelpers.h"
#include "Marketcore/TextConv.h"
