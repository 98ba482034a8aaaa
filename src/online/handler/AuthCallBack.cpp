/*
 * Picks the character for an automatic log-in and records how that log-in ended. FilterCharacter
 * stores the SDK's list, selects one entry and hands back its id as the SDK's text, while the
 * parsed numbers stay in the Selected members. The outcome handlers set Code and Completed; Data
 * is filled only on success and Message only on failure.
 */
#include "online/handler/AuthCallBack.h"

#include "base/json/Json.h"
#include "base/text/Parse.h"
#include "base/time/DateTime.h"
#include "core/log/D.h"

#include <algorithm>

namespace QEL {
namespace {

/// An empty or unreadable time counts as the oldest, so that such a character is chosen last.
DateTime LastLoginOf(const ZUB::CharacterStruct& character)
{
    return DateTime::TryParse(character.LastLogin).value_or(DateTime::MinValue());
}

Json ListForLog(const std::vector<ZUB::CharacterStruct>& characters)
{
    Json list = Json::Array();
    for (const ZUB::CharacterStruct& character : characters) {
        list.Add(Json::Object({{"character_id", character.CharacterId},
                               {"server_id", character.ServerId},
                               {"last_login", character.LastLogin},
                               {"level", character.Level}}));
    }
    return list;
}

} // namespace

AuthCallBack::AuthData AuthCallBack::AuthData::FromJson(const std::string& text)
{
    AuthData data;
    const std::optional<Json> json = Json::TryParse(text);
    // Text that is no JSON object gives the defaults rather than an error, so OnSuccess still
    // reports AUTH_SUCCESS with empty tokens.
    if (!json || !json->IsObject()) {
        return data;
    }
    data.access_token = json->Get("access_token").StringOr("");
    data.jwt = json->Get("jwt").StringOr("");
    data.id_token = json->Get("id_token").StringOr("");
    data.expire_at = json->Get("expire_at").Int64Or(0);
    data.account_id = json->Get("account_id").StringOr("");
    data.data = json->Get("data").StringOr("");
    return data;
}

Task<std::string> AuthCallBack::FilterCharacter(std::vector<ZUB::CharacterStruct> characters)
{
    D::G("Login").Log("filter character: {0}", ListForLog(characters).Dump());
    // The search, the sort and the pointer below all work on this member, not on the parameter, so
    // the chosen entry outlives the call.
    Characters = characters;
    const ZUB::CharacterStruct* selected = nullptr;
    if (m_ServeId >= 1) {
        const auto found = std::ranges::find_if(Characters, [this](const ZUB::CharacterStruct& character) {
            // Server ids arrive as text. One that is no number parses to nothing and so equals no
            // server.
            return TryParse<int>(character.ServerId) == m_ServeId;
        });
        if (found != Characters.end()) {
            selected = &*found;
        }
    }
    // Also reached when the server asked for has no character. Times of yesterday, empty and today
    // sort to today, yesterday, empty. The stable sort keeps the SDK's order among equal times,
    // and the pointer is taken only afterwards, since sorting moves the entries.
    if (!selected && !Characters.empty()) {
        std::ranges::stable_sort(Characters, [](const ZUB::CharacterStruct& a, const ZUB::CharacterStruct& b) {
            return LastLoginOf(a) > LastLoginOf(b);
        });
        selected = &Characters.front();
    }
    // Only an empty list gets here; the Selected members then keep their earlier values.
    if (!selected) {
        co_return std::string();
    }
    SelectedCharacter = *selected;
    SelectedServerId = Parse<int>(SelectedCharacter.ServerId);
    SelectedCharacterId = Parse<int64_t>(SelectedCharacter.CharacterId);
    D::G("Login").Log("selected server id: {0}, character id: {1}", SelectedServerId, SelectedCharacterId);
    co_return SelectedCharacter.CharacterId;
}

void AuthCallBack::OnSuccess(const std::string& data)
{
    Completed = true;
    Code = ZUB::AuthV3CallbackCode::AUTH_SUCCESS;
    Data = AuthData::FromJson(data);
}

void AuthCallBack::OnCancel()
{
    Completed = true;
    Code = ZUB::AuthV3CallbackCode::AUTH_USER_CANCEL;
    D::G("Login").Log("code: {0}", Code);
}

void AuthCallBack::OnFail(ZUB::AuthV3CallbackCode code, const std::string& message)
{
    Code = code;
    Message = message;
    Completed = true;
    D::G("Login").Log("code: {0}, message: {1}", code, message);
}

} // namespace QEL
