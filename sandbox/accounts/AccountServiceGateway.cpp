/*
 * Answers the gateway's requests about characters and moves every account between memory and one
 * JSON file. A route first finds the account by the request's token, then reads or changes its
 * characters in `m_Accounts`; none of them writes the file itself. `Text` turns the accounts and
 * verified users into JSON and `Read` does the reverse, so a field added to one belongs in the
 * other too. `Load` joins them at the start, and takes care that a new character cannot be given
 * the id of a kept one.
 */
#include "base/crypto/SecureRandom.h"
#include "base/files/File.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/time/DateTime.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/city/CityFile.h"
#include "sandbox/http/HttpHost.h"

#include <algorithm>
#include <stdexcept>

// The gateway's routes of the characters.

namespace sandbox {
namespace {

// Stands in when a request forces no server, and for a character in the file that has no server
// id.
constexpr int32_t kDefaultServer = 1;
// Goes to the client as it is, in minutes: 1440 are one day. The tokens beside it expire by
// `kTokenSeconds` instead.
constexpr int64_t kDeviceTokenMinutes = 1440;

} // namespace

// The client's view of a character, which is not the form that `Text` saves. Ids and levels go out
// as strings but `login_count` as a number, and a ban is told by the word "Success", with an empty
// string for a character that is not banned.
Json AccountService::CharacterJson(const Character& character) const
{
    return Json::Object({
        {"character_id", std::to_string(character.Id)},
        {"forbidden", character.IsBanned ? "Success" : ""},
        {"icon", ""},
        {"icon_frame", ""},
        {"last_login", DateTime::FromUnixSeconds(character.LastLogin).ToString("yyyy-MM-dd HH:mm:ss")},
        {"level", "1"},
        {"meta_info", ""},
        {"nickname", character.Nickname},
        {"power", "0"},
        {"server_id", std::to_string(character.ServerId)},
        {"title", ""},
        {"vip_level", "0"},
        {"login_count", character.LoginCount},
    });
}

// Gives the character the next free id and a name made from it, so id 42 becomes "Captain 42". It
// does not look for another character on the same server; a caller that wants one per server
// checks first. The reference points into the account's vector and ends when another character is
// added.
AccountService::Character& AccountService::AddCharacter(Account& account, int32_t serverId)
{
    const auto id = static_cast<int32_t>(m_Sandbox.Ids(IdKind::Character).Next());
    account.Characters.push_back(
        {.Id = id, .ServerId = serverId, .Nickname = "Captain " + std::to_string(id), .LastLogin = Now()});
    return account.Characters.back();
}

// Makes sure that the account has a character on the wanted server, then answers with all of them.
// A repeated request finds the character of the first one and adds nothing.
Response AccountService::QueryOrCreateCharacters(const Request& request)
{
    Account* account = Bearer(request, TokenKind::Account);
    if (!account) {
        return Response::Code(401, "token is invalid or expired");
    }
    // A server id that is missing, unreadable or below 1 falls back to the default: "7" gives
    // server 7, while "-3" and "abc" give server 1.
    const int32_t forced = ParseOr<int32_t>(request.Param("force_server_id"), 0);
    const int32_t server = forced >= 1 ? forced : kDefaultServer;
    if (std::ranges::none_of(account->Characters,
                             [server](const Character& known) { return known.ServerId == server; })) {
        AddCharacter(*account, server);
    }
    Json characters = Json::Array();
    for (const Character& character : account->Characters) {
        characters.Add(CharacterJson(character));
    }
    return Response::Of(Json::Object({{"characters", characters}}));
}

// Lists without creating, so an account with no characters gets an empty array.
Response AccountService::ListCharacters(const Request& request)
{
    Account* account = Bearer(request, TokenKind::Account);
    // The token may also come as the `access_token` parameter, the name under which
    // `AuthorizeCharacter` hands out a game token. Here the kind of the grant does not matter,
    // only that it has not expired.
    if (!account && !request.Param("access_token").empty()) {
        const auto found = m_Tokens.find(request.Param("access_token"));
        account = found != m_Tokens.end() && found->second.ExpireAt > Now() ? Find(found->second.AccountId) : nullptr;
    }
    if (!account) {
        return Response::Code(401, "token is invalid or expired");
    }
    // Without `account_id` the token alone decides whose characters are listed. With it, the two
    // must agree.
    const std::string wanted = request.Param("account_id");
    if (!wanted.empty() && wanted != std::to_string(account->Id)) {
        return Response::Code(403, "the token belongs to another account");
    }
    Json characters = Json::Array();
    for (const Character& character : account->Characters) {
        characters.Add(CharacterJson(character));
    }
    return Response::Of(Json::Object({{"characters", characters}}));
}

// Adds a character at each call, even on a server where the account has one already, unlike
// `QueryOrCreateCharacters`.
Response AccountService::CreateCharacter(const Request& request)
{
    Account* account = Bearer(request, TokenKind::Account);
    // The account id is compulsory here: a missing one is an empty string, which equals no id, and
    // so ends in the 401.
    if (!account || request.Param("account_id") != std::to_string(account->Id)) {
        return Response::Code(401, "token is invalid or expired");
    }
    // No default server applies: a missing, unreadable or non-positive id is refused before an id
    // is drawn from the counter.
    const std::optional<int32_t> server = TryParse<int32_t>(request.Param("server_id"));
    if (!server || *server < 1) {
        return Response::Code(1003, "server_id is required");
    }
    return Response::Of(CharacterJson(AddCharacter(*account, *server)));
}

// Signs the account in as one of its own characters and trades the account token for two narrower
// ones.
Response AccountService::AuthorizeCharacter(const Request& request)
{
    Account* account = Bearer(request, TokenKind::Account);
    if (!account) {
        return Response::Code(401, "token is invalid or expired");
    }
    const std::optional<int32_t> id = TryParse<int32_t>(request.Param("current_character_id"));
    // The search covers this account alone, so another account's character gets the same 404 as an
    // unknown id. An id that is missing or unreadable is looked up as 0.
    const auto found = std::ranges::find(account->Characters, id.value_or(0), &Character::Id);
    if (found == account->Characters.end()) {
        return Response::Code(404, "the account has no such character");
    }
    // The ban is checked before the login is noted, so a refused attempt changes neither the time
    // nor the count.
    if (found->IsBanned) {
        return Response::Code(kCharacterBanned, "character is forbidden");
    }
    found->LastLogin = Now();
    ++found->LoginCount;
    // Grants hold ids rather than pointers, because the vectors of accounts and characters may
    // move their elements when they grow.
    const int64_t accountId = account->Id;
    const int32_t characterId = found->Id;
    // `jwt` is the token that `HeartBeat` and `RegisterDevice` ask for, and `access_token` is the
    // one for the game server. `expire_at` is an absolute time in seconds: at 1000000 it is
    // 1007200.
    return Response::Of(Json::Object({
        {"jwt", NewToken(TokenKind::Character, accountId, characterId)},
        {"access_token", NewToken(TokenKind::Game, accountId, characterId)},
        {"id_token", NewGuidDigits()},
        {"account_id", std::to_string(accountId)},
        {"expire_at", Now() + kTokenSeconds},
        {"device_token_duration", kDeviceTokenMinutes},
    }));
}

// Tells the client whether its character token still holds. An account token or a game token gets
// the 401 as well.
Response AccountService::HeartBeat(const Request& request)
{
    if (!Bearer(request, TokenKind::Character)) {
        return Response::Code(401, "token is invalid or expired");
    }
    return Response::Of(Json::Object({{"success", true}}));
}

// Takes a push registration for the character that the token was given for. A second registration
// of the same device is added beside the first.
Response AccountService::RegisterDevice(const Request& request)
{
    // May be the end of the map, so it is not read until `Bearer` has accepted the token.
    const auto grant = m_Tokens.find(request.BearerToken());
    if (!Bearer(request, TokenKind::Character)) {
        return Response::Code(401, "token is invalid or expired");
    }
    if (request.Param("device_token").empty() || request.Param("device_type").empty()) {
        return Response::Code(400, "device_token and device_type are needed");
    }
    // The client names the character as text, so the id of the grant is turned into text to
    // compare: character 42 must send "42".
    if (request.Param("user_id") != std::to_string(grant->second.CharacterId)) {
        return Response::Code(403, "the user is not the character of the token");
    }
    // Only the named fields are kept, whatever else the request holds. The list lives in memory
    // and is not part of `Text`, so a restart empties it.
    Json fields = Json::Object();
    for (const char* key : {"device_type", "device_token", "user_id", "for_user", "user_name", "language", "appID"}) {
        fields.Set(key, request.Param(key));
    }
    m_PushRegistrations.push_back(std::move(fields));
    return Response::Of(Json::Object({{"status", true}}));
}

std::vector<Json> AccountService::PushRegistrations() const
{
    std::vector<Json> registrations;
    // The copy is made inside the HTTP host's `Run`, as the handlers there add to the list. The
    // lambda fills a local variable by reference, so this counts on `Run` having finished when it
    // returns.
    m_Sandbox.Http().Run([&] { registrations = m_PushRegistrations; });
    return registrations;
}

// With no file there, the accounts stay empty and only the ids of kept cities are held back.
void AccountService::Load()
{
    if (File::Exists(m_File.Path())) {
        const std::optional<Json> json = Json::TryParse(File::ReadText(m_File.Path()));
        // Set aside, the accounts would be lost, and the count of characters would start again at the ids of the
        // players whose cities stand beside them: a new player would be given another's town. So the start stops.
        if (!json || !IsAccountsFile(*json)) {
            throw std::runtime_error(Format(
                "The accounts in {0} are damaged, so the sandbox does not start. Mend the file, or move it away to "
                "start with no accounts: the cities beside it stay, and no new character is given one of them",
                m_File.Path()));
        }
        Read(*json);
        // Made from what was read rather than from the raw file, so it has the same layout as the
        // text that `Save` passes later.
        m_File = SavedFile(m_File.Path(), Text());
    }
    // Whatever the file said, a new character takes an id that no kept city has either.
    HoldPlayersWithACity(m_Sandbox.DataFolder(), m_Sandbox.Ids(IdKind::Character));
}

// Looks at the outer shape only. Fields inside an account may be missing, since `Read` has
// defaults for them, and so may the list of verified users.
bool AccountService::IsAccountsFile(const Json& json)
{
    // What the counts hold is read as the ids are, and a count that is no number is named as such.
    return json.IsObject() && json.Get("accounts").IsArray() && json.Contains("last_character_id") &&
           json.Contains("last_account_id");
}

// Adds to the accounts in memory without clearing them, so it is meant for an empty service. The
// two counters are read first, and then each id in the file is passed through its counter as well.
void AccountService::Read(const Json& json)
{
    const std::string& file = m_File.Path();
    IdCounter& accountIds = m_Sandbox.Ids(IdKind::Account);
    IdCounter& characterIds = m_Sandbox.Ids(IdKind::Character);
    accountIds.HoldCounter(json.Get("last_account_id"), file, "last_account_id");
    characterIds.HoldCounter(json.Get("last_character_id"), file, "last_character_id");
    const auto readIdentity = [](const Json& entry) {
        return Identity{.User = entry.Get("user").Text(),
                        .Salt = entry.Get("salt").Text(),
                        .PasswordHash = entry.Get("password_hash").Text(),
                        .BoundSns = entry.Get("bound_sns").Text(),
                        .CreateTime = entry.Get("create_time").Int64Or(0),
                        .LastLogin = entry.Get("last_login").Int64Or(0)};
    };
    const JsonArray& accounts = json.Get("accounts").Items();
    for (size_t a = 0; a < accounts.size(); ++a) {
        const Json& entry = accounts[a];
        // Says where an id stands, for messages about the file: the third character of the first
        // account is "accounts[0].characters[2].id".
        const std::string at = Format("accounts[{0}]", a);
        Account account{.Id = accountIds.HoldId(entry.Get("id"), file, at + ".id"),
                        .Name = entry.Get("name").Text(),
                        .CreateTime = entry.Get("create_time").Int64Or(0),
                        .IsBanned = entry.Get("banned").BoolOr(false),
                        .IdName = entry.Get("id_name").Text(),
                        .IdCard = entry.Get("id_card").Text()};
        for (const Json& identity : entry.Get("identities").Items()) {
            account.Identities.push_back(readIdentity(identity));
        }
        const JsonArray& characters = entry.Get("characters").Items();
        for (size_t c = 0; c < characters.size(); ++c) {
            const Json& character = characters[c];
            const auto id = static_cast<int32_t>(
                characterIds.HoldId(character.Get("id"), file, Format("{0}.characters[{1}].id", at, c)));
            // Missing fields make a plain character: default server, never logged in, not banned,
            // no city.
            account.Characters.push_back({.Id = id,
                                          .ServerId = character.Get("server_id").IntOr(kDefaultServer),
                                          .Nickname = character.Get("nickname").Text(),
                                          .LastLogin = character.Get("last_login").Int64Or(0),
                                          .LoginCount = character.Get("login_count").IntOr(0),
                                          .IsBanned = character.Get("banned").BoolOr(false),
                                          .HasCity = character.Get("has_city").BoolOr(false)});
        }
        m_Accounts.push_back(std::move(account));
    }
    for (const Json& identity : json.Get("verified").Items()) {
        Identity verified = readIdentity(identity);
        // Keyed by user, so of two entries for one user the later one stays.
        m_Verified[verified.User] = verified;
    }
}

// Passes the whole state each time, not just the part that changed.
bool AccountService::Save()
{
    return m_File.Write(Text());
}

// The saved form of the state, with ids as numbers. Tokens, codes, platform tokens and banned
// devices are not in it, so they last only as long as the process.
std::string AccountService::Text() const
{
    const auto identityJson = [](const Identity& identity) {
        return Json::Object({{"user", identity.User},
                             {"salt", identity.Salt},
                             {"password_hash", identity.PasswordHash},
                             {"bound_sns", identity.BoundSns},
                             {"create_time", identity.CreateTime},
                             {"last_login", identity.LastLogin}});
    };
    Json accounts = Json::Array();
    for (const Account& account : m_Accounts) {
        Json identities = Json::Array();
        for (const Identity& identity : account.Identities) {
            identities.Add(identityJson(identity));
        }
        Json characters = Json::Array();
        for (const Character& character : account.Characters) {
            characters.Add(Json::Object({{"id", character.Id},
                                         {"server_id", character.ServerId},
                                         {"nickname", character.Nickname},
                                         {"last_login", character.LastLogin},
                                         {"login_count", character.LoginCount},
                                         {"banned", character.IsBanned},
                                         {"has_city", character.HasCity}}));
        }
        accounts.Add(Json::Object({{"id", account.Id},
                                   {"name", account.Name},
                                   {"create_time", account.CreateTime},
                                   {"banned", account.IsBanned},
                                   {"id_name", account.IdName},
                                   {"id_card", account.IdCard},
                                   {"identities", identities},
                                   {"characters", characters}}));
    }
    // The map is sorted by user and the accounts keep their order, so an unchanged state gives its
    // entries in the same order each time.
    Json verified = Json::Array();
    for (const auto& [user, identity] : m_Verified) {
        verified.Add(identityJson(identity));
    }
    // The last ids are saved beside the accounts, so the count goes on from there after a restart
    // and does not depend on which entries are still in the list.
    return Json::Object({{"last_account_id", m_Sandbox.Ids(IdKind::Account).Last()},
                         {"last_character_id", m_Sandbox.Ids(IdKind::Character).Last()},
                         {"accounts", accounts},
                         {"verified", verified}})
        .DumpIndented();
}

} // namespace sandbox
