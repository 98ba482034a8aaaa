/*
 * Takes signed log records over HTTP and tells clients which kinds of log to send. The constructor
 * binds both upload routes to one handler, Take, and gives each its own store. Each route checks
 * the signature before anything else. The flags and stores have no lock here: the public methods
 * reach them through the HTTP host's Run.
 */
#include "sandbox/services/CollectorService.h"

#include "base/crypto/Hash.h"
#include "base/crypto/SecureRandom.h"
#include "sandbox/Sandbox.h"
#include "sandbox/http/HttpHost.h"

namespace sandbox {
namespace {

constexpr size_t kSigningKeyLength = 17;

Response Refusal(int code, std::string_view message)
{
    // The code goes into the JSON body; no HTTP status is passed on.
    return Response::Of(Json::Object({{"success", false}, {"error_code", code}, {"error_msg", message}}));
}

} // namespace

CollectorService::CollectorService(Sandbox& sandbox)
    : SigningKey(sandbox.Kept("log_signing_key", [] { return NewGuidDigits().substr(0, kSigningKeyLength); })),
      m_Http(sandbox.Http())
{
    sandbox.HandOut(SigningKey);
    m_Http.Get("/sdklog/config", [this](const Request& request) { return Config(request); });
    m_Http.Post("/sdklog/upload", [this](const Request& request) { return Take(request, m_Events); });
    m_Http.Post("/sdklog/batchupload", [this](const Request& request) { return Take(request, m_BatchRecords); });
}

void CollectorService::Enable(bool events, bool batchRecords)
{
    m_Http.Run([&] {
        m_WantsEvents = events;
        m_WantsBatchRecords = batchRecords;
    });
}

JsonArray CollectorService::Events() const
{
    return CopyOf(m_Events);
}

JsonArray CollectorService::BatchRecords() const
{
    return CopyOf(m_BatchRecords);
}

JsonArray CollectorService::CopyOf(const JsonArray& store) const
{
    JsonArray copy;
    // The lambda fills a local by reference, so this relies on Run returning only once it has run.
    m_Http.Run([&] { copy = store; });
    return copy;
}

Response CollectorService::Config(const Request& request) const
{
    std::string values;
    // The values are joined in this order without separators, so a client must sign them in the
    // same order.
    for (const char* key :
         {"account_id", "bundle_id", "character_id", "client_id", "device_id", "game_version", "sdk_version"}) {
        values += request.Param(key);
    }
    if (!IsSigned(request, values)) {
        return Refusal(401, "wrong signature");
    }
    const Json info = Json::Object({{"enable_log", m_WantsEvents}, {"enable_batchlog", m_WantsBatchRecords}});
    return Response::Of(Json::Object({{"info", info}}));
}

Response CollectorService::Take(const Request& request, JsonArray& store) const
{
    if (!IsSigned(request, request.Param("client_id") + request.Body)) {
        return Refusal(401, "wrong signature");
    }
    // Text that does not parse becomes a default value, so the type checks below handle it too.
    const Json body = Json::TryParse(request.Body).value_or(Json());
    if (body.IsObject()) {
        store.push_back(body);
    } else if (body.IsArray()) {
        // A list is stored record by record: a body of two records adds two entries, and an empty
        // list adds none but still succeeds.
        store.insert(store.end(), body.Items().begin(), body.Items().end());
    } else {
        return Refusal(400, "the body is no record and no list");
    }
    return Response::Of(Json::Object({{"success", true}}));
}

bool CollectorService::IsSigned(const Request& request, const std::string& text) const
{
    return SecretsEqual(AsBytes(request.Param("sign")), AsBytes(Md5Hex(text + SigningKey)));
}

} // namespace sandbox
