#include "online/analytics/RecordStreamClient.h"

#include "base/bytes/Encoding.h"
#include "base/json/Json.h"
#include "engine/http/Http.h"

#include <mutex>

namespace QEL {

struct RecordStreamClient::State
{
    std::string Endpoint;
    std::string PoolId;
    std::string PoolRegion;
    std::string StreamRegion;
    int Retries = 0;

    std::mutex Mutex;
    std::string Token;
};

namespace {

using StatePtr = std::shared_ptr<RecordStreamClient::State>;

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

std::string TokenOf(const StatePtr& state)
{
    const std::scoped_lock lock(state->Mutex);
    return state->Token;
}

void Put(StatePtr state, Json body, int attemptsLeft, Action<const RecordPutResult&> onEnd);

/// Takes fresh credentials, then puts.
void Authorise(StatePtr state, Json body, int attemptsLeft, Action<const RecordPutResult&> onEnd)
{
    const Json identity = Json::Object({{"IdentityPoolId", state->PoolId}, {"Region", state->PoolRegion}});
    Http::Send(JsonPost(state->Endpoint + "/identity", identity, ""),
               [state, body = std::move(body), attemptsLeft, onEnd](const HttpResponse& response) mutable {
                   const std::optional<Json> answer = Json::TryParse(response.Text());
                   const std::string token = answer ? answer->Get("Token").StringOr("") : "";
                   if (response.IsSuccess() && !token.empty()) {
                       {
                           const std::scoped_lock lock(state->Mutex);
                           state->Token = token;
                       }
                       Put(std::move(state), std::move(body), attemptsLeft, std::move(onEnd));
                       return;
                   }
                   if (attemptsLeft > 0 && ShouldRetry(response)) {
                       Authorise(std::move(state), std::move(body), attemptsLeft - 1, std::move(onEnd));
                       return;
                   }
                   onEnd(RecordPutResult{.Answered = response.State == HttpState::Finished,
                                         .StatusCode = response.StatusCode,
                                         .Error = response.Error.empty() ? "no credentials" : response.Error});
               });
}

void Put(StatePtr state, Json body, int attemptsLeft, Action<const RecordPutResult&> onEnd)
{
    const std::string token = TokenOf(state);
    if (token.empty()) {
        Authorise(std::move(state), std::move(body), attemptsLeft, std::move(onEnd));
        return;
    }
    Http::Send(JsonPost(state->Endpoint + "/records", body, token),
               [state, body, attemptsLeft, onEnd](const HttpResponse& response) mutable {
                   if (response.StatusCode == 401) {
                       const std::scoped_lock lock(state->Mutex);
                       state->Token.clear();
                   }
                   if (attemptsLeft > 0 && ShouldRetry(response)) {
                       Put(std::move(state), std::move(body), attemptsLeft - 1, std::move(onEnd));
                       return;
                   }
                   RecordPutResult result{.Answered = response.State == HttpState::Finished,
                                          .StatusCode = response.StatusCode,
                                          .Error = response.Error};
                   if (const std::optional<Json> answer = Json::TryParse(response.Text())) {
                       result.SequenceNumber = answer->Get("SequenceNumber").StringOr("");
                   }
                   onEnd(result);
               });
}

} // namespace

RecordStreamClient::RecordStreamClient(std::string endpoint, std::string poolId, std::string poolRegion,
                                       std::string streamRegion, int retries)
    : m_State(std::make_shared<State>())
{
    m_State->Endpoint = std::move(endpoint);
    m_State->PoolId = std::move(poolId);
    m_State->PoolRegion = std::move(poolRegion);
    m_State->StreamRegion = std::move(streamRegion);
    m_State->Retries = retries;
}

RecordStreamClient::~RecordStreamClient() = default;

void RecordStreamClient::PutRecord(const std::string& streamName, const std::string& partitionKey, ByteSpan data,
                                   Action<const RecordPutResult&> onEnd)
{
    Json body = Json::Object({{"StreamName", streamName}, {"PartitionKey", partitionKey}, {"Data", ToBase64(data)}});
    Put(m_State, std::move(body), m_State->Retries, std::move(onEnd));
}

const std::string& RecordStreamClient::PoolRegion() const
{
    return m_State->PoolRegion;
}

const std::string& RecordStreamClient::StreamRegion() const
{
    return m_State->StreamRegion;
}

} // namespace QEL
