// The parsers the fuzz target drives, by selector byte; shared with the seed writer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Marketcore/dict/BankuaiData.h"
#include "Marketcore/dict/DictPackets.h"
#include "Marketcore/dict/StockAdjust.h"
#include "Marketcore/dict/StockDictDownload.h"
#include "Marketcore/dict/StockDictList.h"

// The assistant table's JSON parser is left out: Debian 12's RapidJSON adds an offset to its still-null
// parse stack on the first push, which clang's pointer-overflow check stops at in any JSON document.
enum DictParser : uint8_t {
  kDictAnswer = 0,
  kAliasAnswer,
  kAnswer105,
  kAnswer719,
  kAnswer8132,
  kMarketFile,
  kDownloadTable,
  kEventFile,
  kPlateAnswer,
  kParserCount
};

inline void RunDictParser(uint8_t selector, const uint8_t* data, size_t size) {
  switch (selector % kParserCount) {
    case kDictAnswer: {
      dictpkt::DictAnswer a;
      dictpkt::ParseDictAnswer(data, size, a);
      break;
    }
    case kAliasAnswer: {
      dictpkt::AliasAnswer a;
      dictpkt::ParseAliasAnswer(data, size, a);
      break;
    }
    case kAnswer105: {
      uint64_t seq = 0;
      std::vector<StockDictFileItem> e;
      dictpkt::Parse105_107(data, size, seq, e);
      break;
    }
    case kAnswer719: {
      std::vector<dictpkt::Item719> items;
      dictpkt::Parse719(data, size, items);
      break;
    }
    case kAnswer8132: {
      uint8_t kind = 0;
      std::vector<MarketCode> a, b;
      dictpkt::Parse8132(data, size, kind, a, b);
      break;
    }
    case kMarketFile: {
      StockDictFileHeader h;
      std::vector<StockDictFileItem> items;
      InternalDetails::CStockDictList::DecodeFile(data, size, h, items);
      break;
    }
    case kDownloadTable: {
      StockDictResult r;
      ParseStockDictData(reinterpret_cast<const char*>(data), size, r);
      break;
    }
    case kEventFile: {
      std::vector<CQCXDataStock> stock;
      cqcx::DecodeFile(data, size, stock);
      std::vector<CQCXDataFund> fund;
      cqcx::DecodeFile(data, size, fund);
      break;
    }
    case kPlateAnswer:
      // Merges into the process's plate table; its file goes to the fuzzer's own folder tree.
      CBankuaiData::GetInstance()->ProcessBankuaiBufferData(BufferReader(data, size));
      break;
    default:
      break;
  }
}
