/*
 * Answers the entrance request with defaults computed per request, then lays the overrides over
 * them. The maintenance, version and refusal methods are shorthands that write particular override
 * keys, so they share one map with Override and ClearOverride, and the last write to a key wins.
 * Changes to that map and to the client configuration go through the HTTP host's Run. The storage
 * credentials are made anew with each instance and handed out unchanged with the configuration.
 */
#include "sandbox/services/EntranceService.h"

#include "base/crypto/SecureRandom.h"
#include "base/text/Format.h"
#include "sandbox/Sandbox.h"
#include "sandbox/content/ContentService.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/time/ServerClock.h"

namespace sandbox {

EntranceService::EntranceService(Sandbox& sandbox)
    : StorageAccessKey(NewGuidDigits()),
      StorageSecretKey(NewGuidDigits()),
      StorageSessionToken(NewGuidDigits()),
      m_Sandbox(sandbox),
      m_Content(sandbox.Get<ContentService>())
{
    sandbox.HandOut(StorageSecretKey);
    sandbox.HandOut(StorageSessionToken);
    sandbox.Http().Get("/entrance", [this](const Request& request) { return Entrance(request); });
    sandbox.Http().Get("/client/config", [this](const Request&) { return ClientConfig(); });
}

void EntranceService::BeginMaintenance(TimeSpan duration)
{
    const int64_t now = m_Sandbox.Time().UnixMilliseconds();
    Override("mt_start_at_ts", now);
    // Both ends are Unix milliseconds: a start at 1000000 with the default hour ends at 4600000.
    Override("mt_end_at_ts", now + static_cast<int64_t>(duration.TotalMilliseconds()));
}

void EntranceService::EndMaintenance()
{
    // Both keys go in one Run, and erasing a key that is not there does nothing, so this may be
    // called without a maintenance.
    m_Sandbox.Http().Run([this] {
        m_Overrides.erase("mt_start_at_ts");
        m_Overrides.erase("mt_end_at_ts");
    });
}

void EntranceService::SetMinimumVersion(const std::string& version)
{
    Override("min_compatible_version", version);
}

void EntranceService::SetPatchVersion(const std::string& version)
{
    Override("res_version", version);
}

void EntranceService::Refuse(int errorCode, const std::string& message)
{
    // Each Override is a Run of its own. With the message first, an answer built between the two
    // does not carry the code without its message. Clearing both keys takes the refusal back.
    Override("error_msg", message);
    Override("error_code", errorCode);
}

void EntranceService::Override(const std::string& key, Json value)
{
    m_Sandbox.Http().Run([&] { m_Overrides[key] = std::move(value); });
}

void EntranceService::ClearOverride(const std::string& key)
{
    m_Sandbox.Http().Run([&] { m_Overrides.erase(key); });
}

void EntranceService::SetClientConfig(Json config)
{
    m_Sandbox.Http().Run([&] { m_ClientConfig = std::move(config); });
}

Response EntranceService::Entrance(const Request& request) const
{
    Json answer = Json::Object({
        {"gate_addr", Concat(GameHost::Address(), ":", m_Sandbox.Game().Port())},
        {"min_compatible_version", "0.0.0"},
        {"cdn_url", m_Content.CdnUrl()},
        {"res_version", m_Content.NewestVersion()},
        {"bundle_id", request.Param("bundle_id")},
        {"client_ip", GameHost::Address()},
        {"iso_code", "US"},
        {"now_ts", m_Sandbox.Time().UnixSeconds()},
        {"server_now_ts_millisecond", m_Sandbox.Time().UnixMilliseconds()},
    });
    // The overrides must come last to replace the defaults. A key without a default, such as
    // "mt_start_at_ts", is added to the answer.
    for (const auto& [key, value] : m_Overrides) {
        answer.Set(key, value);
    }
    return Response::Of(answer);
}

Response EntranceService::ClientConfig() const
{
    return Response::Of(Json::Object({
        {"s3_ak", StorageAccessKey},
        {"s3_sk", StorageSecretKey},
        {"s3_session_token", StorageSessionToken},
        {"config", m_ClientConfig},
    }));
}

} // namespace sandbox
