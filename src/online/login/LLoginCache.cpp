#include "core/log/D.h"
#include "engine/platform/Preferences.h"
#include "net/time/GameTime.h"
#include "online/login/LLogin.h"

#include <algorithm>

// The cache of the characters played on this device.

namespace QEL {

void LLogin::LoadCacheAccounts()
{
    const std::string text = Preferences::GetString(AccountLoginCacheKey);
    D::I().Log("[LoginManager] Account login cache loaded: {0}", text);
    if (!text.empty()) {
        m_CachedAccounts = AccountSaveData::FromJsonText(text);
    }
}

void LLogin::SaveAccounts()
{
    Preferences::SetString(AccountLoginCacheKey, m_CachedAccounts.ToJsonText());
    Preferences::Save();
}

void LLogin::SaveCacheCharacter(const CharacterData* character)
{
    std::vector<CharacterData>& list = m_CachedAccounts.Account_List;
    if (character) {
        std::erase_if(list, [&](const CharacterData& entry) {
            return (entry.playerid == character->playerid && entry.serverid == character->serverid) ||
                   entry.action != LoginAction::None;
        });
        if (character->action == LoginAction::None) {
            CharacterData added = character->Clone();
            added.lastlogintime = GameTime::I().Time();
            list.push_back(std::move(added));
        }
    }
    std::ranges::stable_sort(list, LoginTimeComparer());
    SaveAccounts();
}

void LLogin::ClearCacheAccounts()
{
    Preferences::SetString(AccountLoginCacheKey, "");
    m_CachedAccounts.Account_List.clear();
}

void LLogin::SetCharacterOrder(const CharacterData& character, size_t index)
{
    std::vector<CharacterData>& list = m_CachedAccounts.Account_List;
    const auto found =
        std::ranges::find_if(list, [&](const CharacterData& entry) { return entry.playerid == character.playerid; });
    if (found != list.end()) {
        list.erase(found);
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), character);
}

void LLogin::DeleteCacheByAction(LoginAction action)
{
    std::erase_if(m_CachedAccounts.Account_List,
                  [action](const CharacterData& entry) { return entry.action == action; });
}

const CharacterData* LLogin::GetLastCharacter() const
{
    const std::vector<CharacterData>& list = m_CachedAccounts.Account_List;
    return list.empty() ? nullptr : &list.front();
}

const CharacterData* LLogin::FindCharacterByServerID(int serverID) const
{
    for (const CharacterData& entry : m_CachedAccounts.Account_List) {
        if (entry.serverid == serverID && entry.action == LoginAction::None) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace QEL
