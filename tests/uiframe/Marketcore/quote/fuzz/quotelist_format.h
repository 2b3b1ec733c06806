// Input of the quote-list fuzz target: a run of answers, each a selector byte (low 3 bits: the answer
// kind of kAnswers; high 5 bits times 256: the answer id, so reserved ids come up), a uint16 body length
// and the body. Decoders live across the answers of one input, so full lists and their changes meet.
#pragma once

#include <cstdint>
#include <vector>

namespace quotelistfuzz {

struct AnswerKind {
  int server;
  uint16_t packetType;
};
constexpr AnswerKind kAnswers[] = {{8, 8110}, {5, 8110}, {4, 718}, {4, 720}, {4, 721}, {4, 723}, {4, 724}, {4, 793}};

inline void Append(std::vector<uint8_t>& out, uint8_t kindIndex, uint8_t idSlot, const std::vector<uint8_t>& body) {
  out.push_back(static_cast<uint8_t>((idSlot << 3) | (kindIndex & 7)));
  out.push_back(static_cast<uint8_t>(body.size()));
  out.push_back(static_cast<uint8_t>(body.size() >> 8));
  out.insert(out.end(), body.begin(), body.end());
}

}  // namespace quotelistfuzz
