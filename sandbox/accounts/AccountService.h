#pragma once

#include "base/json/Json.h"
#include "sandbox/Service.h"
#include "sandbox/files/SavedFile.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/http/HttpMessages.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

/// The account service and the part of the gateway that knows characters. It checks passwords and tokens, keeps
/// accounts, their bound platforms and their characters in the data folder, and hands out tokens that last two
/// hours. Any thread may call it.
///
/// A refusal is a 200 answer whose body holds "error_code" and "error_msg", as the client expects of these services.
/// What a request changes is saved before it is answered; when that fails the answer is a 503, the change is kept,
/// and saving it is tried again at each tick of the game host.
class AccountService : public Service
{
public:
    static constexpr int kWrongPassword = 5006;
    static constexpr int kNoSuchAccount = 5005;
    static constexpr int kCharacterBanned = 5003;
    static constexpr int kDeviceBanned = 9006;
    static constexpr int kAccountBanned = 9011;
    static constexpr int kTooManyCodes = 5020;
    static constexpr int64_t kTokenSeconds = 7200;
    /// With a 503: what the request changed is not saved yet.
    static constexpr int kNotSaved = 5000;

    explicit AccountService(Sandbox& sandbox);

    /// What an outside platform accepts, such as "facebook": the user id and the token that its sign-in gives.
    void AddPlatformUser(const std::string& platform, const std::string& userId, const std::string& token);
    /// The last verification code that was sent to a phone number or a mail address.
    std::string LastCode(const std::string& address) const;
    /// Refuses codes to everyone after this many more.
    void LimitCodes(int count);

    /// The account of a user such as "anonymous:device@q7"; none if there is no such account.
    std::optional<int64_t> AccountOf(const std::string& user) const;
    void Ban(int64_t accountId, bool isBanned = true);
    void BanDevice(const std::string& deviceId);
    void BanCharacter(int32_t characterId);
    /// The character ids of an account, oldest first.
    std::vector<int32_t> CharactersOf(int64_t accountId) const;
    /// Whether a game server may let this token in as this character.
    bool IsGameToken(const std::string& token, int64_t characterId) const;
    /// Whether the character's authorisation gave this token, and it has not expired. For handlers of the HTTP host.
    bool IsCharacterToken(const std::string& token, int64_t characterId) const;
    /// Whether a token was given for the character, as to one that a test signs in without an account. For handlers
    /// of the HTTP host.
    bool WasGivenToken(int64_t characterId) const;
    /// A character token, as the gateway's authorisation gives it, for tests that skip the HTTP steps.
    std::string GrantCharacterToken(int32_t characterId);
    /// A game token for a character, as the gateway's authorisation gives it, for callers that sign in to the game
    /// server without the HTTP steps.
    std::string GrantGameToken(int32_t characterId);
    /// The account and character of a request's valid character token; none for another token. For the handlers of
    /// other services on the same host.
    std::optional<std::pair<int64_t, int32_t>> CharacterOf(const Request& request) const;
    /// Whether a city was founded for the character.
    bool HasCity(int64_t characterId) const;
    /// Whether an account has the character. For the handlers of other services on the same host.
    bool IsCharacter(int64_t characterId) const;
    /// Notes that a city was founded for the character, if it belongs to an account.
    void NoteCity(int64_t characterId);
    /// The push registrations that the message service took, oldest first: the form fields of each.
    std::vector<Json> PushRegistrations() const;

private:
    struct Identity
    {
        std::string User;
        std::string Salt;
        std::string PasswordHash;
        std::string BoundSns;
        int64_t CreateTime = 0;
        int64_t LastLogin = 0;
    };
    struct Character
    {
        int32_t Id = 0;
        int32_t ServerId = 0;
        std::string Nickname;
        int64_t LastLogin = 0;
        int LoginCount = 0;
        bool IsBanned = false;
        bool HasCity = false;
    };
    struct Account
    {
        int64_t Id = 0;
        std::string Name;
        int64_t CreateTime = 0;
        bool IsBanned = false;
        std::vector<Identity> Identities;
        std::vector<Character> Characters;
        std::string IdName;
        std::string IdCard;
    };
    enum class TokenKind
    {
        Account,
        Character,
        Game,
    };
    struct Grant
    {
        TokenKind Kind = TokenKind::Account;
        int64_t AccountId = 0;
        int32_t CharacterId = 0;
        int64_t ExpireAt = 0;
    };

    // Routes of the account service.
    Response AuthorizeAnonymous(const Request& request);
    Response Authorize(const Request& request);
    Response RefreshToken(const Request& request);
    Response FindAccount(const Request& request);
    Response LinkAccount(const Request& request);
    Response SendCode(const Request& request, const std::string& addressField, const std::string& kind);
    Response VerifyCode(const Request& request, const std::string& addressField, const std::string& kind);
    Response Certify(const Request& request);
    // Routes of the gateway.
    Response QueryOrCreateCharacters(const Request& request);
    Response ListCharacters(const Request& request);
    Response CreateCharacter(const Request& request);
    Response AuthorizeCharacter(const Request& request);
    Response HeartBeat(const Request& request);
    Response RegisterDevice(const Request& request);

    /// The refusal that fits the client's key, or none.
    std::optional<Response> CheckClient(const Request& request) const;
    /// The account of a valid token of that kind, or null.
    Account* Bearer(const Request& request, TokenKind kind);
    Account* Find(int64_t accountId);
    Account* FindByUser(const std::string& user, Identity** identity = nullptr);
    Account& NewAccount(const std::string& user);
    bool IsPassword(const Identity& identity, const std::string& password) const;
    /// Checks the password that the client sends for a user of a platform with no passwords of ours.
    bool IsPlatformToken(const std::string& user, const std::string& password) const;
    Response Welcome(Account& account, const std::string& user);
    std::string NewToken(TokenKind kind, int64_t accountId, int32_t characterId = 0);
    Json CharacterJson(const Character& character) const;
    Character& AddCharacter(Account& account, int32_t serverId);
    int64_t Now() const;

    /// Saves what has changed, and then answers.
    HttpHost::Handler Saved(std::function<Response(const Request&)> route);

    /// Throws when the file is there but damaged.
    void Load();
    /// Whether the JSON has what every accounts file that the sandbox writes has.
    static bool IsAccountsFile(const Json& json);
    void Read(const Json& json);
    std::string Text() const;
    /// Whether the file holds all that is known.
    bool Save();

    Sandbox& m_Sandbox;
    SavedFile m_File;
    std::vector<Account> m_Accounts;
    /// The passwords that verified codes earned, by user, before the user belongs to an account.
    std::map<std::string, Identity> m_Verified;
    std::map<std::string, Grant> m_Tokens;
    std::map<std::string, std::string> m_PlatformTokens;
    std::map<std::string, std::string> m_Codes;
    std::vector<std::string> m_BannedDevices;
    int m_CodesLeft = -1;
    std::vector<Json> m_PushRegistrations;
};

} // namespace sandbox
