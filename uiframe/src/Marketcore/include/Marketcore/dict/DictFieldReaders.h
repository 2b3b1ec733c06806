// The readers of the code dictionary's item answers (104 to 107 instruments, 110 contract aliases): an
// answer lists the field types every item carries, then gives each item as the values of those fields in
// that order. Each reader advances a cursor over the answer body and never past `end`; a read that does
// not fit leaves the cursor where it was and returns false. A field type a reader does not know reads and
// stores nothing, so the field-type list must name known types only for the items to stay aligned.
//
// Thread affinity: none (pure functions).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/ContractAlias.h"
#include "Marketcore/dict/DictTypes.h"

class BufferReader;

// uint8 n, then n field types.
bool ReadFieldTypeList(std::vector<uint8_t>& out, const uint8_t*& cursor, const uint8_t* end);
// uint8 length, then that many bytes.
bool ReadShortText(std::string& out, const uint8_t*& cursor, const uint8_t* end);
// The value of one field of an instrument item (types 1 to 9, 11, 13, 14).
bool ReadStockDictField(StockDictFileItem& item, const uint8_t*& cursor, const uint8_t* end, uint8_t type);
// The value of one field of an alias item (types 1 to 9).
bool ReadAliasField(InternalDetails::AliasInfo& item, const uint8_t*& cursor, const uint8_t* end, uint8_t type);

// The same over the answer parsers' bounded reader (a failed read fails the reader).
bool ReadStockDictField(StockDictFileItem& item, BufferReader& reader, uint8_t type);
bool ReadAliasField(InternalDetails::AliasInfo& item, BufferReader& reader, uint8_t type);
