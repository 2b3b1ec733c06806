// Whole request packets (header and body) of the option, field-list and extra-information requests of
// the futures server: 8510 option chains and varieties, 8543 option underlyings, 8545 and 8546 field values
// of chosen codes, 8539 an extra-information file. Pure functions over bytes; tables of bytes test them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

struct ContainerInfo8545;

namespace optionfield {

using Bytes = std::vector<uint8_t>;

// 8510 kind 14: the option chain of (number, first, second).
Bytes Build8510Option(uint32_t window, int32_t requestId, uint8_t push, int32_t id, uint16_t number,
                      const std::string& first, const std::string& second);
// 8510 kind 14, variety form: the option types of `number`.
Bytes Build8510Variety(uint32_t window, int32_t requestId, int32_t id, uint16_t number);
// 8510 kind 22 with its composed text (ComposeOptionText).
Bytes Build8510WithMS(uint32_t window, int32_t requestId, uint8_t push, int32_t id, uint16_t number,
                      const std::string& composed);
// "1" or "0" (series options switched off or on), the two texts and "0", joined by commas.
std::string ComposeOptionText(bool seriesOptionsOpen, const std::string& first, const std::string& second);
// 8543: mode 1 plain, 2 the MS form.
Bytes Build8543(uint32_t window, int32_t requestId, int32_t a, uint16_t b, uint16_t c, uint8_t mode);
Bytes Build8545(uint32_t window, int32_t requestId, uint8_t mode, const std::vector<ContainerInfo8545>& containers);
// 8546 with the code keys as texts.
Bytes Build8546(uint32_t window, int32_t requestId, uint8_t mode, int32_t id, uint8_t option,
                const std::vector<std::string>& keys, const std::vector<uint16_t>& fields);
Bytes Build8539(uint32_t window, int32_t requestId, uint8_t type, uint8_t first, const std::string& name,
                uint8_t second);

}  // namespace optionfield
