#pragma once

#include "online/Fwd.h"
#include "sdk/auth/AuthCallbacks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QEL {

/// The game's view of one automatic log-in through the SDK: it chooses the character and keeps the outcome.
/// Main thread only.
class AuthCallBack final : public Object, public ZUB::IAuthCallBack
{
public:
    /// What the gateway's authorisation of the character answered.
    struct AuthData
    {
        /// Absent keys stay empty.
        static AuthData FromJson(const std::string& text);

        std::string access_token;
        std::string jwt;
        std::string id_token;
        int64_t expire_at = 0;
        std::string account_id;
        std::string data;
    };

    /// `serverId` 1 or more prefers that server's character.
    explicit AuthCallBack(int serverId = 0) : m_ServeId(serverId) {}

    /// The character of the server asked for, else the one played last. A `LastLogin` that is empty or no date and
    /// time counts as oldest.
    Task<std::string> FilterCharacter(std::vector<ZUB::CharacterStruct> characters) override;
    void OnSuccess(const std::string& data) override;
    void OnCancel() override;
    void OnFail(ZUB::AuthV3CallbackCode code, const std::string& message) override;

    bool Completed = false;
    ZUB::AuthV3CallbackCode Code = ZUB::AuthV3CallbackCode::AUTH_UNKNOWN_ERROR;
    std::string Message;
    AuthData Data;
    std::vector<ZUB::CharacterStruct> Characters;
    ZUB::CharacterStruct SelectedCharacter;
    int SelectedServerId = 0;
    /// 64 bits, as the game server's player ids are.
    int64_t SelectedCharacterId = 0;

private:
    int m_ServeId;
};

} // namespace QEL
