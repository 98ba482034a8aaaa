/*
 * Serves three POST routes: one gives a token to a caller that names the pool id, the other two
 * keep records, one at a time or in a batch, for callers that show such a token. The handlers
 * share the lists of tokens and records and two switches that make puts fail. The handlers touch
 * these fields directly, while the public methods reach them through `m_Http.Run`; a new public
 * accessor needs the same detour.
 */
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

// `PoolId` is declared before `m_Sandbox` and so is made first, which is why it reads the
// parameter and not the member. The routes capture `this`, so the service must stay at its address
// for as long as the host can call them.
RecordStreamService::RecordStreamService(Sandbox& sandbox)
    : PoolId(sandbox.Kept("record_stream_pool", [] { return "us-west-2:" + NewGuid(); })),
      m_Sandbox(sandbox),
      m_Http(sandbox.Http())
{
    m_Http.Post(std::string(kPath) + "/identity", [this](const Request& request) { return Identity(request); });
    m_Http.Post(std::string(kPath) + "/records", [this](const Request& request) { return Put(request); });
    m_Http.Post(std::string(kPath) + "/records/batch", [this](const Request& request) { return PutBatch(request); });
}

std::vector<RecordStreamService::Record> RecordStreamService::Records() const
{
    std::vector<Record> copy;
    // `copy` is filled by reference and returned right after, so this relies on `Run` having
    // finished the work when it returns.
    m_Http.Run([&] { copy = m_Records; });
    return copy;
}

void RecordStreamService::AnswerPutsWith(int status)
{
    m_Http.Run([&] { m_PutStatus = status; });
}

void RecordStreamService::RefuseBatchEntriesOf(std::string partitionKeyEnd)
{
    m_Http.Run([&] { m_RefusedEntries = std::move(partitionKeyEnd); });
}

// Tokens are only added, never dropped, so one that was given stays good for the life of the
// service.
bool RecordStreamService::HasToken(const Request& request) const
{
    return std::ranges::find(m_Tokens, request.BearerToken()) != m_Tokens.end();
}

std::string RecordStreamService::Store(std::string streamName, std::string partitionKey, Bytes data)
{
    // The number is worked out before the record goes in, hence the plus one: with two records
    // kept, the third gets "3". Nothing removes records, so no number comes twice.
    m_Records.push_back(Record{.StreamName = std::move(streamName),
                               .PartitionKey = std::move(partitionKey),
                               .Data = std::move(data),
                               .SequenceNumber = std::to_string(m_Records.size() + 1)});
    return m_Records.back().SequenceNumber;
}

Response RecordStreamService::Identity(const Request& request)
{
    const std::optional<Json> body = Json::TryParse(request.Body);
    if (!body || body->Get("IdentityPoolId").StringOr("") != PoolId) {
        return Failure(400, "unknown identity pool");
    }
    m_Tokens.push_back(NewGuidDigits());
    m_Sandbox.HandOut(m_Tokens.back());
    return Response::Of(Json::Object({{"Token", m_Tokens.back()}}));
}

Response RecordStreamService::Put(const Request& request)
{
    // The order of the checks decides the answer: a bad token gives 401 and a malformed record
    // 400, even while `AnswerPutsWith` has puts refused. Only a well-formed record meets the set
    // status.
    if (!HasToken(request)) {
        return Failure(401, "no valid credentials");
    }
    const std::optional<Json> body = Json::TryParse(request.Body);
    const std::optional<Bytes> data = body ? TryFromBase64(body->Get("Data").StringOr("")) : std::nullopt;
    // `data` is set only when the body was parsed, so testing it first guards each `body->` after
    // it.
    if (!data || body->Get("StreamName").StringOr("").empty() || body->Get("PartitionKey").StringOr("").empty()) {
        return Failure(400, "a record needs a stream, a partition key and data");
    }
    if (m_PutStatus != 200) {
        return Failure(m_PutStatus, "the stream does not take records now");
    }
    const std::string sequence = Store(body->Get("StreamName").AsString(), body->Get("PartitionKey").AsString(), *data);
    return Response::Of(Json::Object({{"SequenceNumber", sequence}}));
}

Response RecordStreamService::PutBatch(const Request& request)
{
    if (!HasToken(request)) {
        return Failure(401, "no valid credentials");
    }
    const std::optional<Json> body = Json::TryParse(request.Body);
    const std::string stream = body ? body->Get("StreamName").StringOr("") : "";
    // A body that is not JSON leaves `stream` empty, and the test stops there before it reaches
    // through `body`.
    if (stream.empty() || !body->Get("Records").IsArray() || body->Get("Records").Size() == 0) {
        return Failure(400, "a batch needs a stream and records");
    }
    if (m_PutStatus != 200) {
        return Failure(m_PutStatus, "the stream does not take records now");
    }
    // Gets one answer per entry, in the order of the request, so a client finds the failed ones by
    // position. A bad entry does not stop those after it: with "-2" refused, the keys "a-1",
    // "b-2", "a-3" on an empty stream give number 1, an error, number 2, and a failed count of 1.
    Json answers = Json::Array();
    int failed = 0;
    for (const Json& entry : body->Get("Records").Items()) {
        const std::string partitionKey = entry.Get("PartitionKey").StringOr("");
        const std::optional<Bytes> data = TryFromBase64(entry.Get("Data").StringOr(""));
        if (partitionKey.empty() || !data) {
            ++failed;
            answers.Add(Json::Object({{"ErrorCode", "InvalidArgumentException"},
                                      {"ErrorMessage", "a record needs a partition key and data"}}));
        } else if (!m_RefusedEntries.empty() && partitionKey.ends_with(m_RefusedEntries)) {
            // The switch is tested for being empty first, since every text ends with the empty one
            // and each entry would be refused.
            ++failed;
            answers.Add(Json::Object({{"ErrorCode", "ProvisionedThroughputExceededException"},
                                      {"ErrorMessage", "Rate exceeded for shard of " + partitionKey}}));
        } else {
            answers.Add(Json::Object({{"SequenceNumber", Store(stream, partitionKey, *data)}}));
        }
    }
    return Response::Of(Json::Object({{"FailedRecordCount", failed}, {"Records", std::move(answers)}}));
}

} // namespace sandbox
