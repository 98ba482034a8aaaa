#pragma once

#include "base/json/Json.h"
#include "base/time/TimeSpan.h"
#include "sandbox/Service.h"
#include "sandbox/http/HttpMessages.h"

#include <string>

namespace sandbox {

class ContentService;

/// The part of the gateway that answers before the log-in: the entrance and the client configuration.
/// Any thread may call it.
class EntranceService : public Service
{
public:
    explicit EntranceService(Sandbox& sandbox);

    void BeginMaintenance(TimeSpan duration = TimeSpan::FromHours(1));
    void EndMaintenance();
    /// Older clients must be updated from the store.
    void SetMinimumVersion(const std::string& version);
    /// In place of the content server's newest; "" announces none.
    void SetPatchVersion(const std::string& version);
    /// Turns every client away.
    void Refuse(int errorCode, const std::string& message);
    /// Sets any member of the entrance answer; null leaves it without a value.
    void Override(const std::string& key, Json value);
    /// The member is answered as it is without an override.
    void ClearOverride(const std::string& key);

    /// The "config" member of the client configuration.
    void SetClientConfig(Json config);

    /// The log storage's credentials, which the client configuration hands out. They are made at the start.
    const std::string StorageAccessKey;
    const std::string StorageSecretKey;
    const std::string StorageSessionToken;

private:
    Response Entrance(const Request& request) const;
    Response ClientConfig() const;

    Sandbox& m_Sandbox;
    const ContentService& m_Content;
    JsonObject m_Overrides;
    Json m_ClientConfig = Json::Object();
};

} // namespace sandbox
