#include "sandbox/services/RecordStreamService.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/SecureRandom.h"
#include "base/json/Json.h"
#include "sandbox/Sandbox.h"
#include "sandbox/http/HttpHost.h"

#include <algorithm>

namespace sandbox {
namespace {

Response Failure(int status, std::string_view message)
{
    return Response::Of(Json::Object({{"message", message}}), status);
}

} // namespace

RecordStreamService::RecordStreamService(Sandbox& sandbox) : PoolId("us-west-2:" + NewGuid()), m_Http(sandbox.Http())
{
    m_Http.Post(std::string(kPath) + "/identity", [this](const Request& request) { return Identity(request); });
    m_Http.Post(std::string(kPath) + "/records", [this](const Request& request) { return Put(request); });
}

std::vector<RecordStreamService::Record> RecordStreamService::Records() const
{
    std::vector<Record> copy;
    m_Http.Run([&] { copy = m_Records; });
    return copy;
}

void RecordStreamService::AnswerPutsWith(int status)
{
    m_Http.Run([&] { m_PutStatus = status; });
}

Response RecordStreamService::Identity(const Request& request)
{
    const std::optional<Json> body = Json::TryParse(request.Body);
    if (!body || body->Get("IdentityPoolId").StringOr("") != PoolId) {
        return Failure(400, "unknown identity pool");
    }
    m_Tokens.push_back(NewGuidDigits());
    return Response::Of(Json::Object({{"Token", m_Tokens.back()}}));
}

Response RecordStreamService::Put(const Request& request)
{
    if (std::ranges::find(m_Tokens, request.BearerToken()) == m_Tokens.end()) {
        return Failure(401, "no valid credentials");
    }
    const std::optional<Json> body = Json::TryParse(request.Body);
    const std::optional<Bytes> data = body ? TryFromBase64(body->Get("Data").StringOr("")) : std::nullopt;
    if (!data || body->Get("StreamName").StringOr("").empty() || body->Get("PartitionKey").StringOr("").empty()) {
        return Failure(400, "a record needs a stream, a partition key and data");
    }
    if (m_PutStatus != 200) {
        return Failure(m_PutStatus, "the stream does not take records now");
    }
    Record record{.StreamName = body->Get("StreamName").AsString(),
                  .PartitionKey = body->Get("PartitionKey").AsString(),
                  .Data = *data,
                  .SequenceNumber = std::to_string(m_Records.size() + 1)};
    m_Records.push_back(record);
    return Response::Of(Json::Object({{"SequenceNumber", record.SequenceNumber}}));
}

} // namespace sandbox
