// An HTTP request whose answer body is parsed into a JSON document before the requester's handler
// runs. In the handler: an empty GetErrorMessage() means the document is ready for ExtractResult().
#pragma once

#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "Marketcore/AsyncHttpBase.h"

class ReqHttpToJson : public AsyncHttpBase {
 public:
  ReqHttpToJson();
  // Stops a running request and waits for its end; the handlers are not called.
  ~ReqHttpToJson() override;
  ReqHttpToJson(const ReqHttpToJson&) = delete;
  ReqHttpToJson& operator=(const ReqHttpToJson&) = delete;

  void InitDataBeforeStart() override;
  CString BuildResult(const char* data, unsigned length) override;

  // Hands the document to the caller, who frees it with delete; a new empty one takes its place.
  rapidjson::Document* ExtractResult();
  const rapidjson::Document& Result() const { return *m_pResult; }
  const std::string& RawText() const { return m_strRaw; }

 private:
  std::string m_strRaw;
  std::unique_ptr<rapidjson::Document> m_pResult;
};
