// Joins the code dictionary to the quote connection module: its requests leave through
// HqModule::RequestQuote with ids from the module's counter, link 10's connect sends the registration,
// the registration answer starts the synchronisation, and the dictionary answers reach CRequestStockDict.
// UI thread only.
#pragma once

#include "Marketcore/QuoteLink.h"

// Installs the dictionary's side of the link hooks and its two steps of the trade cooperation's start-up
// (building the dictionary, then the trade code table from it). Until the quote center exists, its dispatch of the
// dictionary answers is installed here too, in front of whatever dispatch was there.
void InstallDictionaryLink();
// Hands a dictionary answer (104/106, 105/107, 110, 719, 8132) to its handler; false for other packets.
bool DispatchDictPacket(const QuoteRecvPacket& packet);
