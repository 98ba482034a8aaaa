#pragma once

#include "base/json/Json.h"
#include "online/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QEL {

/// What a log-in does.
enum class LoginAction
{
    None = 0,
    LoginCharacter = 1,
    SDKLogin = 2,
    LoginServer = 3,
};

/// A character that was played on this device, as the log-in's cache keeps it.
struct CharacterData
{
    CharacterData Clone() const { return *this; }

    /// The saved form never holds the password.
    Json ToJson() const;
    /// What is missing or of another type keeps its default.
    static CharacterData FromJson(const Json& json);

    std::string username;
    int level = 0;
    int AvatarCfgID = 0;
    int headFrameID = 0;
    std::string headurl;
    std::string logintype = "anonymous";
    std::string passport;
    std::string password;
    int64_t power = 0;
    int serverid = 0;
    std::string servername;
    int64_t playerid = 0;
    /// Server time in milliseconds.
    int64_t lastlogintime = 0;
    LoginAction action = LoginAction::None;
};

/// The cache of characters, most recent first.
struct AccountSaveData
{
    std::string ToJsonText() const;
    /// Throws FormatError for text that is no such record.
    static AccountSaveData FromJsonText(const std::string& text);

    std::vector<CharacterData> Account_List;
};

/// Orders by `lastlogintime`, larger first.
struct LoginTimeComparer
{
    static int Compare(const CharacterData& a, const CharacterData& b);
    bool operator()(const CharacterData& a, const CharacterData& b) const { return Compare(a, b) < 0; }
};

/// Servers that are closed to new players. This client fills none.
struct ServerLockUtil
{
    static inline std::vector<int> LockServers;

    static bool Check() { return !LockServers.empty(); }
};

} // namespace QEL
