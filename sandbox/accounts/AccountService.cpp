/*
 * Signs users in over HTTP and answers the sandbox's other services about accounts, characters and
 * tokens. A user is a string such as "phone:123", held as an identity of an account; the log-in
 * routes prove it by a hashed password or a platform token, and Welcome then issues the account
 * token that later requests bring back to Bearer. Routes work on the members directly, while most
 * methods meant for other callers go through Http().Run to reach the same state. Pointers to
 * accounts and identities point into m_Accounts, so they must not be kept across a change of that
 * list.
 */
#include "sandbox/accounts/AccountService.h"

#include "base/crypto/Hash.h"
#include "base/crypto/SecureRandom.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "core/settings/ClientSettings.h"
#include "sandbox/Sandbox.h"
#include "sandbox/files/SavedRoutes.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/time/ServerClock.h"

#include <algorithm>

namespace sandbox {
namespace {

// The salt goes in front of the password. Both the making and the checking of a password come
// through here, so a change of the order or the hash would make every password hashed before it
// stop matching.
std::string HashOf(const std::string& salt, const std::string& password)
{
    return Sha256Hex(salt + password);
}

/// The password of an e-mail or phone user arrives as {"password": ...}.
std::string IssuedPasswordIn(const std::string& password)
{
    // Only a JSON object is unwrapped: {"password": "abc"} gives abc. A plain password may be
    // valid JSON too, as 123456 is a number, and must then be taken as it stands, as is text that
    // does not parse.
    const std::optional<Json> json = Json::TryParse(password);
    return json && json->IsObject() ? json->Get("password").Text() : password;
}

// The part before the first colon: "phone:123" gives "phone". Without a colon, find returns npos
// and the whole string comes back, which callers that cut off the platform and its colon must bear
// in mind.
std::string PlatformOf(const std::string& user)
{
    return user.substr(0, user.find(':'));
}

// Tells the two kinds of proof apart. Users of these platforms are checked against a salted hash
// kept in their identity, and all others against the tokens that AddPlatformUser has registered.
bool HasPasswordOfOurs(const std::string& platform)
{
    return platform == "anonymous" || platform == "email" || platform == "phone";
}

} // namespace

AccountService::AccountService(Sandbox& sandbox)
    : m_Sandbox(sandbox), m_File(Path::Combine(sandbox.DataFolder(), "accounts.json"))
{
    // The saved accounts have to be there before the first route is added, since the routes look
    // users up in them and would otherwise make known users anew.
    Load();
    HttpHost& http = sandbox.Http();
    RetryAtEachTick(sandbox, m_File);
    http.Post("/authorize/anonymous", Saved([this](const Request& request) { return AuthorizeAnonymous(request); }));
    http.Post("/authorize", Saved([this](const Request& request) { return Authorize(request); }));
    http.Get("/refresh/token", Saved([this](const Request& request) { return RefreshToken(request); }));
    http.Get("/account/find", Saved([this](const Request& request) { return FindAccount(request); }));
    http.Post("/account_link", Saved([this](const Request& request) { return LinkAccount(request); }));
    // Phone and e-mail share their handlers. The first name is the request's parameter that holds
    // the address; the second becomes the prefix of the user, as in "phone:123", and of the
    // password's field in VerifyCode's answer.
    http.Post("/sms/verification/code",
              Saved([this](const Request& request) { return SendCode(request, "phone_number", "phone"); }));
    http.Post("/email/verification/code",
              Saved([this](const Request& request) { return SendCode(request, "email", "email"); }));
    http.Post("/sms/verify/verification/code",
              Saved([this](const Request& request) { return VerifyCode(request, "phone_number", "phone"); }));
    http.Post("/email/verify/verification/code",
              Saved([this](const Request& request) { return VerifyCode(request, "email", "email"); }));
    http.Post("/account/idcard/authentication", Saved([this](const Request& request) { return Certify(request); }));

    http.Get("/characters/query/or/create",
             Saved([this](const Request& request) { return QueryOrCreateCharacters(request); }));
    http.Post("/characters", Saved([this](const Request& request) { return ListCharacters(request); }));
    http.Post("/character/create", Saved([this](const Request& request) { return CreateCharacter(request); }));
    http.Post("/authorize/character", Saved([this](const Request& request) { return AuthorizeCharacter(request); }));
    http.Post("/character/heartbeat", Saved([this](const Request& request) { return HeartBeat(request); }));
    http.Post("/device/register/aws", Saved([this](const Request& request) { return RegisterDevice(request); }));
}

// Registers what IsPlatformToken accepts. The platform is put in lower case here but not in
// Authorize, so a request has to name it in lower case to match. Registering the same user again
// replaces its token.
void AccountService::AddPlatformUser(const std::string& platform, const std::string& userId, const std::string& token)
{
    m_Sandbox.Http().Run([&] { m_PlatformTokens[ToLower(platform) + ":" + userId] = token; });
}

// Empty where no code was sent to the address, or where VerifyCode has already used it up. The
// local variable is filled by reference, which relies on Run having finished its work when it
// returns.
std::string AccountService::LastCode(const std::string& address) const
{
    std::string code;
    m_Sandbox.Http().Run([&] {
        const auto found = m_Codes.find(address);
        code = found == m_Codes.end() ? "" : found->second;
    });
    return code;
}

// A positive count is used up by SendCode, zero refuses at once, and a negative count sets no
// limit. After LimitCodes(2), two codes are sent and the third request gets kTooManyCodes.
void AccountService::LimitCodes(int count)
{
    m_Sandbox.Http().Run([&] { m_CodesLeft = count; });
}

std::optional<int64_t> AccountService::AccountOf(const std::string& user) const
{
    std::optional<int64_t> id;
    m_Sandbox.Http().Run([&] {
        // FindByUser is not const because it hands out accounts that can be changed. The cast is
        // sound only as long as nothing here writes through the pointer.
        if (const Account* account = const_cast<AccountService*>(this)->FindByUser(user)) {
            id = account->Id;
        }
    });
    return id;
}

// Sets or lifts the ban, which Welcome checks at log-in before it issues a token. An unknown
// account is ignored and nothing is saved for it.
void AccountService::Ban(int64_t accountId, bool isBanned)
{
    m_Sandbox.Http().Run([&] {
        if (Account* account = Find(accountId)) {
            account->IsBanned = isBanned;
            Save();
        }
    });
}

// Reads the accounts without going through Http().Run, unlike HasCity, so it is meant for callers
// that already run where the routes do.
bool AccountService::IsCharacter(int64_t characterId) const
{
    return std::ranges::any_of(m_Accounts, [&](const Account& account) {
        return std::ranges::find(account.Characters, characterId, &Character::Id) != account.Characters.end();
    });
}

bool AccountService::HasCity(int64_t characterId) const
{
    bool hasCity = false;
    m_Sandbox.Http().Run([&] {
        for (const Account& account : m_Accounts) {
            hasCity = hasCity || std::ranges::any_of(account.Characters, [&](const Character& character) {
                          return character.Id == characterId && character.HasCity;
                      });
        }
    });
    return hasCity;
}

// The mark is only ever set: the "or" with the old value keeps it for characters that are not
// meant here. An id that no account holds changes nothing.
void AccountService::NoteCity(int64_t characterId)
{
    m_Sandbox.Http().Run([&] {
        for (Account& account : m_Accounts) {
            for (Character& character : account.Characters) {
                character.HasCity = character.HasCity || character.Id == characterId;
            }
        }
        Save();
    });
}

// Wraps a route so that its answer is tied to the outcome of Save, with kNotSaved as the refusal.
// A route that changes accounts therefore does not call Save itself, while methods outside the
// routes, such as Ban, have to.
HttpHost::Handler AccountService::Saved(std::function<Response(const Request&)> route)
{
    return AnswerOnceSaved([this] { return Save(); }, kNotSaved, "the accounts cannot be saved", std::move(route));
}

// The id is compared with the request's device_id as it stands, in CheckClient, so it must be
// written just as the client sends it.
void AccountService::BanDevice(const std::string& deviceId)
{
    m_Sandbox.Http().Run([&] { m_BannedDevices.push_back(deviceId); });
}

// Marks the character and leaves all others as they are. Unlike Ban, it has no way to lift the
// mark again.
void AccountService::BanCharacter(int32_t characterId)
{
    m_Sandbox.Http().Run([&] {
        for (Account& account : m_Accounts) {
            for (Character& character : account.Characters) {
                character.IsBanned = character.IsBanned || character.Id == characterId;
            }
        }
        Save();
    });
}

std::vector<int32_t> AccountService::CharactersOf(int64_t accountId) const
{
    std::vector<int32_t> ids;
    m_Sandbox.Http().Run([&] {
        if (const Account* account = const_cast<AccountService*>(this)->Find(accountId)) {
            for (const Character& character : account->Characters) {
                ids.push_back(character.Id);
            }
        }
    });
    return ids;
}

// The token must be of the game kind, belong to this very character and not have expired; a
// character token for the same character is refused. Goes through Http().Run, so it is for callers
// outside the routes.
bool AccountService::IsGameToken(const std::string& token, int64_t characterId) const
{
    bool isValid = false;
    m_Sandbox.Http().Run([&] {
        const auto found = m_Tokens.find(token);
        isValid = found != m_Tokens.end() && found->second.Kind == TokenKind::Game &&
                  found->second.CharacterId == characterId && found->second.ExpireAt > Now();
    });
    return isValid;
}

// The counterpart of IsGameToken for character tokens. It reads m_Tokens directly, so the caller
// must already be where the routes run.
bool AccountService::IsCharacterToken(const std::string& token, int64_t characterId) const
{
    const auto found = m_Tokens.find(token);
    return found != m_Tokens.end() && found->second.Kind == TokenKind::Character &&
           found->second.CharacterId == characterId && found->second.ExpireAt > Now();
}

// Neither the kind nor the expiry is looked at, so a token that has run out still counts.
bool AccountService::WasGivenToken(int64_t characterId) const
{
    return std::ranges::any_of(m_Tokens, [&](const auto& token) { return token.second.CharacterId == characterId; });
}

// Issues a token without a log-in. Its account id is 0, so it vouches for the character alone:
// CharacterOf returns 0 as the account, and code that needs the real one must not take it from
// there.
std::string AccountService::GrantCharacterToken(int32_t characterId)
{
    std::string token;
    m_Sandbox.Http().Run([&] { token = NewToken(TokenKind::Character, 0, characterId); });
    return token;
}

std::string AccountService::GrantGameToken(int32_t characterId)
{
    std::string token;
    m_Sandbox.Http().Run([&] { token = NewToken(TokenKind::Game, 0, characterId); });
    return token;
}

// Creation times, log-ins and expiries all use the sandbox's clock. Mixing in another clock would
// make the comparisons with ExpireAt meaningless.
int64_t AccountService::Now() const
{
    return m_Sandbox.Time().UnixSeconds();
}

// The first check of both log-in routes, made before any account is looked up or created. Returns
// the refusal to send, or nothing where the request may go on.
std::optional<Response> AccountService::CheckClient(const Request& request) const
{
    const std::string clientId = request.Param("client_id");
    if (!clientId.starts_with("q7:")) {
        return Response::Code(1001, "unknown client");
    }
    const std::string key = request.Param("client_key");
    if (!key.empty() && key != QEL::ClientSettings().Gold.ClientKey) {
        return Response::Code(1002, "wrong client key");
    }
    if (std::ranges::find(m_BannedDevices, request.Param("device_id")) != m_BannedDevices.end()) {
        return Response::Code(kDeviceBanned, "device is banned");
    }
    return std::nullopt;
}

// Gives the account that the request's token stands for, or null. A token is already invalid in
// the second of its expiry: with ExpireAt 100 it works at 99 and no longer at 100. Null also comes
// back where the token is good but its account is gone, as after LinkAccount has merged it into
// another.
AccountService::Account* AccountService::Bearer(const Request& request, TokenKind kind)
{
    const auto found = m_Tokens.find(request.BearerToken());
    if (found == m_Tokens.end() || found->second.Kind != kind || found->second.ExpireAt <= Now()) {
        return nullptr;
    }
    return Find(found->second.AccountId);
}

// Returns ids instead of a pointer, since it does not look the account up: the account need not
// exist, as with tokens from GrantCharacterToken.
std::optional<std::pair<int64_t, int32_t>> AccountService::CharacterOf(const Request& request) const
{
    const auto found = m_Tokens.find(request.BearerToken());
    if (found == m_Tokens.end() || found->second.Kind != TokenKind::Character || found->second.ExpireAt <= Now()) {
        return std::nullopt;
    }
    return std::pair(found->second.AccountId, found->second.CharacterId);
}

AccountService::Account* AccountService::Find(int64_t accountId)
{
    const auto found = std::ranges::find(m_Accounts, accountId, &Account::Id);
    return found == m_Accounts.end() ? nullptr : &*found;
}

// The identity is written only on a hit, so callers set their pointer to null first and may then
// take a null account and a null identity to mean the same. The first match wins, which relies on
// a user belonging to one account at a time; LinkAccount keeps to that when it moves one.
AccountService::Account* AccountService::FindByUser(const std::string& user, Identity** identity)
{
    for (Account& account : m_Accounts) {
        for (Identity& known : account.Identities) {
            if (known.User == user) {
                if (identity) {
                    *identity = &known;
                }
                return &account;
            }
        }
    }
    return nullptr;
}

// The new identity has no password hash yet, so IsPassword refuses it until the caller sets salt
// and hash. Platform users keep it empty, as they are proven by their token. Adding can move the
// other accounts, so pointers taken before the call must not be used after it.
AccountService::Account& AccountService::NewAccount(const std::string& user)
{
    Account account{.Id = m_Sandbox.Ids(IdKind::Account).Next(), .Name = user, .CreateTime = Now()};
    account.Identities.push_back({.User = user, .CreateTime = Now(), .LastLogin = Now()});
    m_Accounts.push_back(std::move(account));
    return m_Accounts.back();
}

bool AccountService::IsPassword(const Identity& identity, const std::string& password) const
{
    // An empty hash means that no password was set, and must match nothing.
    return !identity.PasswordHash.empty() &&
           SecretsEqual(AsBytes(HashOf(identity.Salt, password)), AsBytes(identity.PasswordHash));
}

// The user has to be registered and the token given must not be empty, so a platform user
// registered with an empty token cannot log in.
bool AccountService::IsPlatformToken(const std::string& user, const std::string& password) const
{
    const auto found = m_PlatformTokens.find(user);
    return found != m_PlatformTokens.end() && !password.empty() &&
           SecretsEqual(AsBytes(found->second), AsBytes(password));
}

// The token is noted with the sandbox as well, so that tests can look for it where it must not
// stand. Earlier tokens stay in m_Tokens and go on working until they expire.
std::string AccountService::NewToken(TokenKind kind, int64_t accountId, int32_t characterId)
{
    const std::string token = NewGuidDigits() + NewGuidDigits();
    m_Sandbox.HandOut(token);
    m_Tokens[token] = {
        .Kind = kind, .AccountId = accountId, .CharacterId = characterId, .ExpireAt = Now() + kTokenSeconds};
    return token;
}

// The common end of every successful log-in; callers must have proven the user before. The ban
// comes first, so that a banned account gets neither a token nor a new log-in time.
Response AccountService::Welcome(Account& account, const std::string& user)
{
    if (account.IsBanned) {
        return Response::Of(Json::Object({{"error_code", kAccountBanned},
                                          {"error_msg", "account is banned"},
                                          {"forbid_type", "1"},
                                          {"forbid_until", Now() + kTokenSeconds}}));
    }
    // The identity is looked up again by the user's name because one account may hold several, and
    // only the one used now gets the new log-in time.
    Identity* identity = nullptr;
    FindByUser(user, &identity);
    if (identity) {
        identity->LastLogin = Now();
    }
    return Response::Of(Json::Object({
        {"jwt", NewToken(TokenKind::Account, account.Id)},
        {"account_id_str", std::to_string(account.Id)},
        {"account_id", account.Id},
        {"account_name", user},
        {"allowed_scopes", Json::Array({"auth", "pay", "message"})},
        {"expire_at", Now() + kTokenSeconds},
        {"acc_create_at", std::to_string(account.CreateTime)},
        {"is_bind_phone_number",
         std::ranges::any_of(account.Identities,
                             [](const Identity& known) { return known.User.starts_with("phone:"); })},
        {"ext_info", ""},
    }));
}

// Registers and logs in at once: the first request of a device makes its account and fixes the
// password, and later ones must bring the same. Authorize, by contrast, refuses an anonymous user
// that it does not know.
Response AccountService::AuthorizeAnonymous(const Request& request)
{
    if (std::optional<Response> refusal = CheckClient(request)) {
        return *refusal;
    }
    const std::string device = request.Param("user");
    const std::string password = request.Param("password");
    if (device.empty() || password.empty()) {
        return Response::Code(1003, "user and password are required");
    }
    const std::string user = "anonymous:" + device;
    Identity* identity = nullptr;
    Account* account = FindByUser(user, &identity);
    if (!account) {
        account = &NewAccount(user);
        // FindByUser found nothing and left the pointer null, so it is set to the new account's
        // only identity before salt and hash are written.
        identity = &account->Identities.front();
        identity->Salt = NewGuidDigits();
        identity->PasswordHash = HashOf(identity->Salt, password);
    } else if (!IsPassword(*identity, password)) {
        return Response::Code(kWrongPassword, "password does not match");
    }
    return Welcome(*account, user);
}

// Takes one of three ways by the user's platform: an anonymous user must already have an account,
// an e-mail or phone user needs the password that VerifyCode issued, and any other needs its
// platform's token. The last two get an account at their first log-in.
Response AccountService::Authorize(const Request& request)
{
    if (std::optional<Response> refusal = CheckClient(request)) {
        return *refusal;
    }
    const std::string user = request.Param("user");
    const std::string password = request.Param("password");
    const std::string platform = PlatformOf(user);
    Identity* identity = nullptr;
    Account* account = FindByUser(user, &identity);
    if (platform == "anonymous") {
        if (!account) {
            return Response::Code(kNoSuchAccount, "account does not exist");
        }
        if (!IsPassword(*identity, password)) {
            return Response::Code(kWrongPassword, "password does not match");
        }
        return Welcome(*account, user);
    }
    if (HasPasswordOfOurs(platform)) {
        const std::string issued = IssuedPasswordIn(password);
        const auto verified = m_Verified.find(user);
        // A user with an account is checked against its identity; one without may still wait in
        // m_Verified, where VerifyCode put it. Past the check below, a user without an account
        // thus has an entry there, and the iterator may be read.
        const bool isKnown = identity ? IsPassword(*identity, issued)
                                      : verified != m_Verified.end() && IsPassword(verified->second, issued);
        if (!isKnown) {
            return Response::Code(account || verified != m_Verified.end() ? kWrongPassword : kNoSuchAccount,
                                  "password does not match");
        }
        if (!account) {
            account = &NewAccount(user);
            Identity& fresh = account->Identities.front();
            fresh.Salt = verified->second.Salt;
            fresh.PasswordHash = verified->second.PasswordHash;
            // Salt and hash now live in the account's identity, so the waiting entry goes, but
            // only after both were copied out of it.
            m_Verified.erase(verified);
        }
        return Welcome(*account, user);
    }
    if (!IsPlatformToken(user, password)) {
        return Response::Code(kWrongPassword, "the platform does not know this token");
    }
    return Welcome(account ? *account : NewAccount(user), user);
}

// Needs a token that still works, so a client has to refresh before the expiry. The account stays
// the same and only the token is new.
Response AccountService::RefreshToken(const Request& request)
{
    Account* account = Bearer(request, TokenKind::Account);
    if (!account) {
        return Response::Code(401, "token is invalid or expired");
    }
    return Response::Of(
        Json::Object({{"jwt", NewToken(TokenKind::Account, account->Id)}, {"expire_at", Now() + kTokenSeconds}}));
}

Response AccountService::FindAccount(const Request& request)
{
    Account* account = Bearer(request, TokenKind::Account);
    // The account asked for has to be the token's own, so one account cannot read another's
    // identities.
    if (!account || request.Param("account_id") != std::to_string(account->Id)) {
        return Response::Code(401, "token is invalid or expired");
    }
    Json accounts = Json::Array();
    std::string phone;
    for (const Identity& identity : account->Identities) {
        const std::string platform = PlatformOf(identity.User);
        if (platform == "phone") {
            // Skips the platform and its colon: for "phone:123" that is 5 + 1 characters, which
            // leaves "123". With several phones, the last one is reported.
            phone = identity.User.substr(platform.size() + 1);
        }
        accounts.Add(Json::Object({{"user_type", platform},
                                   {"user_name", identity.User.substr(platform.size() + 1)},
                                   {"last_login", std::to_string(identity.LastLogin)},
                                   {"create_time", std::to_string(identity.CreateTime)}}));
    }
    return Response::Of(Json::Object({{"accounts", accounts},
                                      {"ext_info", Json::Object({{"idcard", account->IdCard},
                                                                 {"idname", account->IdName},
                                                                 {"language", "en"},
                                                                 {"others", ""},
                                                                 {"phone_num", phone},
                                                                 {"region", "US"}})}}));
}

// Moves a proven user into the account of the token. A user that is only verified does not count
// as proven: Authorize must first have made an account for it, which is then merged here as long
// as it has no characters.
Response AccountService::LinkAccount(const Request& request)
{
    Account* account = Bearer(request, TokenKind::Account);
    if (!account) {
        return Response::Code(401, "token is invalid or expired");
    }
    // Kept as a number because erasing the other account below may shift the list, after which the
    // pointer could mean a different account.
    const int64_t accountId = account->Id;
    const std::string user = request.Param("user");
    const std::string password = request.Param("password");
    Identity* identity = nullptr;
    Account* owner = FindByUser(user, &identity);
    const bool isProven = HasPasswordOfOurs(PlatformOf(user))
                              ? identity && IsPassword(*identity, IssuedPasswordIn(password))
                              : IsPlatformToken(user, password);
    if (!isProven) {
        return Response::Of(Json::Object(
            {{"success", false}, {"error_code", kWrongPassword}, {"error_msg", "the user is not proven"}}));
    }
    // The other account is erased further down, and its characters would be lost with it, so an
    // account that has some is refused before anything changes.
    if (owner && owner->Id != accountId && !owner->Characters.empty()) {
        return Response::Of(Json::Object({{"success", false},
                                          {"error_code", 5010},
                                          {"error_msg", "the user belongs to an account with characters"}}));
    }
    // Copied before the owner is erased, since the identity lives inside it. The copy carries salt
    // and hash along, so the same password works after the move. A platform user without an
    // account gets a fresh identity.
    Identity moved = identity ? *identity : Identity{.User = user, .CreateTime = Now()};
    moved.BoundSns = request.Param("bound_sns");
    if (owner && owner->Id != accountId) {
        const int64_t ownerId = owner->Id;
        std::erase_if(m_Accounts, [ownerId](const Account& known) { return known.Id == ownerId; });
    }
    Account* target = Find(accountId);
    // A user that this account already holds is not added twice; linking it again succeeds and
    // leaves the list as it is.
    if (std::ranges::none_of(target->Identities, [&user](const Identity& known) { return known.User == user; })) {
        target->Identities.push_back(std::move(moved));
    }
    return Response::Of(Json::Object({{"success", true}}));
}

// Needs an account token, so the client must have logged in before, for instance anonymously. The
// address is checked before the limit, so that a request without one uses up no code.
Response AccountService::SendCode(const Request& request, const std::string& addressField, const std::string& kind)
{
    if (!Bearer(request, TokenKind::Account)) {
        return Response::Code(401, "token is invalid or expired");
    }
    const std::string address = request.Param(addressField);
    if (address.empty()) {
        return Response::Code(1003, addressField + " is required");
    }
    if (m_CodesLeft == 0) {
        return Response::Code(kTooManyCodes, "too many codes");
    }
    if (m_CodesLeft > 0) {
        --m_CodesLeft;
    }
    const Bytes random = SecureRandomBytes(4);
    const uint32_t number =
        (uint32_t(random[0]) << 24 | uint32_t(random[1]) << 16 | uint32_t(random[2]) << 8 | uint32_t(random[3])) %
        1'000'000;
    // Padding keeps the code at six digits: the bytes 00 0F 42 47 make 1,000,007, the remainder is
    // 7, and the code is "000007". A new code for the same address replaces the one before.
    m_Codes[address] = PadLeft(std::to_string(number), 6, '0');
    (void)kind;
    return Response::Of(Json::Object({{"success", true}}));
}

// Trades a code for a new password, which the client then presents to Authorize or LinkAccount.
// Only its hash is kept, so this answer is the one place where the password itself is given out.
Response AccountService::VerifyCode(const Request& request, const std::string& addressField, const std::string& kind)
{
    if (!Bearer(request, TokenKind::Account)) {
        return Response::Code(401, "token is invalid or expired");
    }
    const std::string address = request.Param(addressField);
    const auto found = m_Codes.find(address);
    if (found == m_Codes.end() || found->second != request.Param("verification_code")) {
        return Response::Code(kWrongPassword, "the code does not match");
    }
    // A code works once. The iterator is not used after this.
    m_Codes.erase(found);
    const std::string user = kind + ":" + address;
    const std::string password = NewGuidDigits();
    Identity* identity = nullptr;
    if (FindByUser(user, &identity)) {
        // For a user with an account, the new password replaces the old one, which stops working
        // at once.
        identity->Salt = NewGuidDigits();
        identity->PasswordHash = HashOf(identity->Salt, password);
    } else {
        // Without an account the user waits here, and Authorize makes the account at the first
        // log-in. Verifying again before that overwrites the entry, so only the newest password
        // counts.
        Identity& verified = m_Verified[user];
        verified = {.User = user, .Salt = NewGuidDigits(), .CreateTime = Now()};
        verified.PasswordHash = HashOf(verified.Salt, password);
    }
    return Response::Of(Json::Object({{"success", true}, {kind + "_password", password}}));
}

// Both values only have to be present; they are stored as given, and FindAccount reports them
// later. The figures in the answer are fixed and do not depend on what was sent.
Response AccountService::Certify(const Request& request)
{
    Account* account = Bearer(request, TokenKind::Account);
    if (!account) {
        return Response::Code(401, "token is invalid or expired");
    }
    if (request.Param("id_name").empty() || request.Param("id_num").empty()) {
        return Response::Code(1003, "id_name and id_num are required");
    }
    account->IdName = request.Param("id_name");
    account->IdCard = request.Param("id_num");
    return Response::Of(Json::Object({{"fail_count", 0},
                                      {"status", 0},
                                      {"is_adult", true},
                                      {"play_left_seconds", 0},
                                      {"play_end_at", 0},
                                      {"is_holiday", false},
                                      {"status_latest", 0},
                                      {"is_play_allow_time", true}}));
}

} // namespace sandbox
