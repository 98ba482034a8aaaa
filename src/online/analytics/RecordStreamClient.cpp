/*
 * Sends records to the stream service as JSON posts and turns the answers into result objects.
 * PutRecord and PutRecords build a body and hand it to Post, which goes through Authorise first
 * when the credentials hold no token; Authorise stores the new token and calls Post again. One
 * count of attempts travels through that chain, so identity requests and record posts draw on the
 * same allowance. Each request's handler holds the shared State, which carries the credentials
 * between them.
 */
#include "online/analytics/RecordStreamClient.h"

#include "base/bytes/Encoding.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "engine/http/Http.h"
#include "online/analytics/IdentityPoolCredentials.h"

namespace QEL {

struct RecordStreamClient::State
{
    std::shared_ptr<IdentityPoolCredentials> Credentials;
    std::string StreamRegion;
    // The starting count for each put; Post and Authorise count down a copy of their own.
    int Retries = 0;
};

namespace {

using StatePtr = std::shared_ptr<RecordStreamClient::State>;

// True for a request that did not finish, a 5xx or a 401. A 401 counts because Post drops the
// token before it repeats, so the next try carries a new one. Other refusals, such as a 400, are
// reported at once.
bool ShouldRetry(const HttpResponse& response)
{
    return response.State != HttpState::Finished || response.StatusCode >= 500 || response.StatusCode == 401;
}

HttpRequest JsonPost(const std::string& url, const Json& body, const std::string& token)
{
    HttpRequest request{.Url = url, .Method = HttpMethod::Post, .Body = ToBytes(body.Dump())};
    request.Headers.Set("Content-Type", "application/json");
    if (!token.empty()) {
        request.Headers.Set("Authorization", "Bearer " + token);
    }
    return request;
}

void Post(StatePtr state, std::string path, Json body, int attemptsLeft, Action<const HttpResponse&> onEnd);

/// Takes fresh credentials, then posts.
void Authorise(StatePtr state, std::string path, Json body, int attemptsLeft, Action<const HttpResponse&> onEnd)
{
    const IdentityPoolCredentials& credentials = *state->Credentials;
    const Json identity = Json::Object({{"IdentityPoolId", credentials.PoolId()}, {"Region", credentials.Region()}});
    // Path and body can be moved into the handler because the identity request uses neither. The
    // handler moves its captures on in turn, so it can serve one answer only.
    Http::Send(JsonPost(credentials.Endpoint() + "/identity", identity, ""),
               [state, path = std::move(path), body = std::move(body), attemptsLeft,
                onEnd](const HttpResponse& response) mutable {
                   const std::optional<Json> answer = Json::TryParse(response.Text());
                   const std::string token = answer ? answer->Get("Token").StringOr("") : "";
                   if (response.IsSuccess() && !token.empty()) {
                       state->Credentials->SetToken(token);
                       Post(std::move(state), std::move(path), std::move(body), attemptsLeft, std::move(onEnd));
                       return;
                   }
                   if (attemptsLeft > 0 && ShouldRetry(response)) {
                       Authorise(std::move(state), std::move(path), std::move(body), attemptsLeft - 1,
                                 std::move(onEnd));
                       return;
                   }
                   HttpResponse refused = response;
                   if (refused.Error.empty()) {
                       refused.Error = "no credentials";
                   }
                   onEnd(refused);
               });
}

/// Posts with the pool's token, taking one first when there is none, and repeats what may pass another time.
void Post(StatePtr state, std::string path, Json body, int attemptsLeft, Action<const HttpResponse&> onEnd)
{
    const std::string token = state->Credentials->Token();
    if (token.empty()) {
        Authorise(std::move(state), std::move(path), std::move(body), attemptsLeft, std::move(onEnd));
        return;
    }
    // The handler takes copies: the order in which the two arguments are evaluated is unspecified,
    // so a move could empty path and body before JsonPost reads them.
    Http::Send(JsonPost(state->Credentials->Endpoint() + path, body, token),
               [state, path, body, attemptsLeft, onEnd](const HttpResponse& response) mutable {
                   // Done even when no attempt is left, so that the next put asks for a new token.
                   if (response.StatusCode == 401) {
                       state->Credentials->Forget();
                   }
                   // With one retry and an expired token, the first post gets a 401 and Post runs
                   // again with 0 left. It finds no token, Authorise fetches one without using up
                   // an attempt, and the record goes out a second time.
                   if (attemptsLeft > 0 && ShouldRetry(response)) {
                       Post(std::move(state), std::move(path), std::move(body), attemptsLeft - 1, std::move(onEnd));
                       return;
                   }
                   onEnd(response);
               });
}

RecordBatchResult BatchResultOf(const HttpResponse& response, size_t entryCount)
{
    RecordBatchResult result{
        .Answered = response.State == HttpState::Finished, .StatusCode = response.StatusCode, .Error = response.Error};
    const std::optional<Json> answer = Json::TryParse(response.Text());
    if (!response.IsSuccess() || !answer || !answer->IsObject()) {
        // Nothing of the batch is known to be stored.
        if (result.Error.empty()) {
            result.Error = Format("the batch was refused with status {0}", response.StatusCode);
        }
        // Without a usable answer the count comes from the request: 20 entries refused with 503
        // give 20 failed and an empty Records, so check its size before indexing it by entry.
        result.FailedRecordCount = static_cast<int>(entryCount);
        return result;
    }
    result.FailedRecordCount = static_cast<int>(answer->Get("FailedRecordCount").IntOr(0));
    for (const Json& record : answer->Get("Records").Items()) {
        result.Records.push_back({.SequenceNumber = record.Get("SequenceNumber").StringOr(""),
                                  .ErrorCode = record.Get("ErrorCode").StringOr(""),
                                  .ErrorMessage = record.Get("ErrorMessage").StringOr("")});
    }
    return result;
}

} // namespace

RecordStreamClient::RecordStreamClient(std::shared_ptr<IdentityPoolCredentials> credentials, std::string streamRegion,
                                       int retries)
    : m_State(std::make_shared<State>())
{
    m_State->Credentials = std::move(credentials);
    m_State->StreamRegion = std::move(streamRegion);
    m_State->Retries = retries;
}

// Requests under way hold the state themselves, so they can still call onEnd after the client is
// gone.
RecordStreamClient::~RecordStreamClient() = default;

void RecordStreamClient::PutRecord(const std::string& streamName, const std::string& partitionKey, ByteSpan data,
                                   Action<const RecordPutResult&> onEnd)
{
    Json body = Json::Object({{"StreamName", streamName}, {"PartitionKey", partitionKey}, {"Data", ToBase64(data)}});
    Post(m_State, "/records", std::move(body), m_State->Retries, [onEnd](const HttpResponse& response) {
        RecordPutResult result{.Answered = response.State == HttpState::Finished,
                               .StatusCode = response.StatusCode,
                               .Error = response.Error};
        // Read whatever the status, since IsStored asks for a 200 as well.
        if (const std::optional<Json> answer = Json::TryParse(response.Text()); answer && answer->IsObject()) {
            result.SequenceNumber = answer->Get("SequenceNumber").StringOr("");
        }
        onEnd(result);
    });
}

void RecordStreamClient::PutRecords(const std::string& streamName, const std::vector<RecordEntry>& entries,
                                    Action<const RecordBatchResult&> onEnd)
{
    Json records = Json::Array();
    for (const RecordEntry& entry : entries) {
        records.Add(Json::Object({{"PartitionKey", entry.PartitionKey}, {"Data", ToBase64(entry.Data)}}));
    }
    Json body = Json::Object({{"StreamName", streamName}, {"Records", std::move(records)}});
    // The count is taken now because entries belongs to the caller and may be gone when the answer
    // comes. An empty list still makes a request.
    Post(m_State, "/records/batch", std::move(body), m_State->Retries,
         [onEnd, count = entries.size()](const HttpResponse& response) { onEnd(BatchResultOf(response, count)); });
}

const std::string& RecordStreamClient::StreamRegion() const
{
    // No request here carries this region; the identity request sends the credentials' own. The
    // reference points into the state and must not outlive it.
    return m_State->StreamRegion;
}

} // namespace QEL
