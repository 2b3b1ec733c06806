#include <lzma/LzmaDec.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "Internal.h"

namespace vrq {

namespace {

void* LzAlloc(void*, size_t size) { return size ? std::malloc(size) : nullptr; }
void LzFree(void*, void* address) { std::free(address); }
ISzAlloc kAlloc = {LzAlloc, LzFree};

[[noreturn]] void Undecodable(std::vector<uint8_t>& out) {
    out.clear();
    throw CVrqException(1, "res != 0");
}

} // namespace

bool UncompressLzmaBlock(const uint8_t* block, int size, std::vector<uint8_t>& out, size_t cap) {
    if (!block || size <= 0) return false;
    if (out.empty()) out.resize(std::min<size_t>(size_t(size), cap));
    if (size <= LZMA_PROPS_SIZE) throw CVrqException(1, "intPacketSize <= LZMA_PROPS_SIZE");
    CLzmaDec dec;
    LzmaDec_Construct(&dec);
    if (LzmaDec_AllocateProbs(&dec, block, LZMA_PROPS_SIZE, &kAlloc) != SZ_OK) Undecodable(out);
    LzmaDec_Init(&dec);
    const uint8_t* src = block + LZMA_PROPS_SIZE;
    SizeT left = SizeT(size) - LZMA_PROPS_SIZE;
    // The stream is read once: when the output fills up it doubles (up to the cap) and the decoder goes
    // on where it stopped. It stops at the sizes a decode started afresh would have had.
    for (;;) {
        dec.dic = out.data();
        dec.dicBufSize = out.size();
        SizeT srcLen = left;
        ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
        const SRes res = LzmaDec_DecodeToDic(&dec, out.size(), src, &srcLen, LZMA_FINISH_ANY, &status);
        src += srcLen;
        left -= srcLen;
        // Input used up before the end mark: a truncated block.
        if (res != SZ_OK || status == LZMA_STATUS_NEEDS_MORE_INPUT) break;
        if (status == LZMA_STATUS_FINISHED_WITH_MARK) {
            out.resize(dec.dicPos);
            LzmaDec_FreeProbs(&dec, &kAlloc);
            return true;
        }
        // Only an output that filled up grows; a stream that would expand
        // past the cap is treated as undecodable.
        if (status != LZMA_STATUS_NOT_FINISHED || out.size() >= cap) break;
        out.resize(std::min(out.size() * 2, cap));
    }
    LzmaDec_FreeProbs(&dec, &kAlloc);
    Undecodable(out);
}

bool TakeBody(const char* packet, int length, Body& body) {
    if (!packet || length < 1) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(packet);
    if (bytes[0] == 1) {
        if (!UncompressLzmaBlock(bytes + 1, length - 1, body.unpacked)) return false;
        body.empty = body.unpacked.empty();
        if (!body.empty) body.buf.Write(body.unpacked.data(), uint32_t(body.unpacked.size()));
    } else {
        body.empty = length == 1;
        if (!body.empty) body.buf.Write(bytes + 1, uint32_t(length - 1));
    }
    body.buf.SetReadMode(true);
    body.buf.SetNoShrink(true);
    return true;
}

} // namespace vrq
