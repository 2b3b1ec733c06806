#include "Envelope.h"

#include <lzma/LzmaDec.h>
#include <lzma/LzmaEnc.h>

#include <algorithm>
#include <cstdlib>

#include "MultiCompress.h"
#include "ZdxRecords.h"

namespace domestic_derurir {

namespace {

void* LzAlloc(void*, size_t size) { return size ? std::malloc(size) : nullptr; }
void LzFree(void*, void* address) { std::free(address); }
ISzAlloc g_alloc = {LzAlloc, LzFree};

constexpr uint32_t kPackThreshold = 2048;
constexpr unsigned kPropsSize = LZMA_PROPS_SIZE;

} // namespace

bool LzmaAppend(multicommon::OutputBuffer& out, const uint8_t* bytes, uint32_t n) {
    if (!bytes || n == 0) return false;
    const uint32_t start = out.Length();
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = 1;
    props.dictSize = 1u << 14;
    props.lc = 3;
    props.lp = 0;
    props.pb = 2;
    props.fb = 32;
    props.numThreads = 1;
    uint64_t room = uint64_t(n);
    for (;;) {
        if (start + kPropsSize + room > multicommon::OutputBuffer::kMaxCapacity) break;
        out.Resize(uint32_t(start + kPropsSize + room));
        SizeT destLen = SizeT(room), propsSize = kPropsSize;
        SRes res = LzmaEncode(out.At(start + kPropsSize), &destLen, bytes, n, &props, out.At(start), &propsSize, 0,
                              nullptr, &g_alloc, &g_alloc);
        if (res == SZ_OK) {
            out.SetLength(uint32_t(start + kPropsSize + destLen));
            return true;
        }
        if (res != SZ_ERROR_OUTPUT_EOF) break;
        room *= 2;
    }
    out.SetLength(start);
    return false;
}

bool LzmaExpand(std::vector<uint8_t>& out, const uint8_t* bytes, uint32_t n, uint32_t cap) {
    if (!bytes || n == 0) throw CZdxException(1, "pchPacket == NULL || intPacketSize == 0");
    if (out.empty()) out.resize(std::min(n, cap));
    if (n <= kPropsSize) throw CZdxException(1, "intPacketSize <= LZMA_PROPS_SIZE");
    CLzmaDec dec;
    LzmaDec_Construct(&dec);
    if (LzmaDec_AllocateProbs(&dec, bytes, kPropsSize, &g_alloc) == SZ_OK) {
        LzmaDec_Init(&dec);
        const uint8_t* src = bytes + kPropsSize;
        SizeT left = n - kPropsSize;
        // The stream is read once: when the output fills up it doubles (up to the cap) and the decoder
        // goes on where it stopped. It stops at the sizes a decode started afresh would have had.
        for (;;) {
            dec.dic = out.data();
            dec.dicBufSize = out.size();
            SizeT srcLen = left;
            ELzmaStatus status;
            const SRes res = LzmaDec_DecodeToDic(&dec, out.size(), src, &srcLen, LZMA_FINISH_ANY, &status);
            src += srcLen;
            left -= srcLen;
            // A stream without end mark that used all its input ends cleanly when
            // the range coder is drained; anything else ran out of input.
            if (res == SZ_OK && status == LZMA_STATUS_NEEDS_MORE_INPUT && left == 0 && dec.code == 0 &&
                dec.remainLen == 0)
                status = LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK;
            if (res != SZ_OK) break;
            if (status == LZMA_STATUS_FINISHED_WITH_MARK || status == LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK) {
                out.resize(dec.dicPos);
                LzmaDec_FreeProbs(&dec, &g_alloc);
                return true;
            }
            // Only an output that filled up may grow, and never past the cap.
            if (status != LZMA_STATUS_NOT_FINISHED || out.size() >= cap) break;
            out.resize(std::min<size_t>(out.size() * 2, cap));
        }
        LzmaDec_FreeProbs(&dec, &g_alloc);
    }
    out.clear();
    throw CZdxException(1, "res != 0");
}

bool StorePacked(multicommon::OutputBuffer& body, multicommon::OutputBuffer& out) {
    const uint32_t n = body.Length();
    if (n <= kPackThreshold) {
        out.PutByte(0);
        out.Append(body.At(0), n);
        return true;
    }
    out.PutByte(1);
    return LzmaAppend(out, body.At(0), n);
}

bool OpenListMessage(const char* data, int32_t len, std::vector<uint8_t>& scratch, const uint8_t*& body,
                     uint32_t& size) {
    if (!data || len <= 0) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    if (bytes[0] == 1) {
        LzmaExpand(scratch, bytes + 1, uint32_t(len - 1), CMultiCompress::kMaxExpanded);
        if (scratch.empty()) return false;
        body = scratch.data();
        size = uint32_t(scratch.size());
    } else {
        body = bytes + 1;
        size = uint32_t(len - 1);
    }
    return true;
}

} // namespace domestic_derurir
