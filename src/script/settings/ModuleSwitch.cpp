/*
 * Stores on/off switches by name and tells one callback per switch whenever it is set, even to the
 * value it had. The ModuleSwitch functions turn a key into its enum name and pick the default;
 * SwitchManager does the storing and calling. Switches that depend on the GM switch get their
 * callbacks replayed when GM turns on.
 */
#include "script/settings/ModuleSwitch.h"

#include "core/prefs/FilePrefs.h"
#include "online/platform/AppInfos.h"

#include <algorithm>
#include <vector>

namespace Q7::ScriptCore {
namespace {

// A listed switch is on until a value is stored for it; an unlisted one is off.
const std::vector<SwitchKey> kEnvBetaList = {SwitchKey::LogAppenderFile, SwitchKey::LogConsoleEnable,
                                             SwitchKey::LogEnable, SwitchKey::SDKAnalyticsTestFlag,
                                             SwitchKey::LogAppenderUdp};
const std::vector<SwitchKey> kEnvGoldList = {SwitchKey::LogEnable, SwitchKey::LogAppenderFile};
const std::vector<SwitchKey> kDependentGmSystemKey = {SwitchKey::GmFpsEnable};

/// Beta is 1, dev 2 and gold 3; any other value, which the entrance type never takes, reads gold's list, where a
/// failed lookup would throw at every read of a switch.
const std::vector<SwitchKey>& DefaultsOf(int environment)
{
    return environment == 1 || environment == 2 ? kEnvBetaList : kEnvGoldList;
}

bool Contains(const std::vector<SwitchKey>& keys, SwitchKey key)
{
    return std::ranges::find(keys, key) != keys.end();
}

IPrefs& Store()
{
    return FilePrefs::I(SwitchManager::m_SwitchSavePath);
}

} // namespace

bool SwitchManager::Get(const std::string& name, bool defaultValue) const
{
    return Store().Get<bool>(name, defaultValue);
}

void SwitchManager::Set(const std::string& name, bool value)
{
    // Saved before the callback runs, so a callback that reads the switch gets the new value.
    Store().Set(name, Json(value));
    Store().Save();
    const auto found = m_SwitchChangeCbMap.find(name);
    if (found != m_SwitchChangeCbMap.end() && found->second) {
        // Called through a copy, because the callback may replace or remove its own entry in the
        // map while it runs.
        const Action<bool> callback = found->second;
        callback(value);
    }
}

void SwitchManager::RegisterValueChangeCb(const std::string& name, Action<bool> callback)
{
    m_SwitchChangeCbMap.insert_or_assign(name, std::move(callback));
}

namespace ModuleSwitch {

bool Get(SwitchKey key)
{
    const bool fallback = Contains(DefaultsOf(AppInfos::EntranceType()), key);
    return SwitchManager::I().Get(std::string(EnumName(key)), fallback);
}

void Set(SwitchKey key, bool value)
{
    SwitchManager::I().Set(std::string(EnumName(key)), value);
    if (key == SwitchKey::GmSystemEnable && value) {
        for (const SwitchKey dependent : kDependentGmSystemKey) {
            // Only switches that are already on are set again. The nested call ends there, since
            // no dependent key is GmSystemEnable itself.
            if (Get(dependent)) {
                Set(dependent, true);
            }
        }
    }
}

void RegisterValueChangeCb(SwitchKey key, Action<bool> callback, bool executeCb)
{
    SwitchManager::I().RegisterValueChangeCb(std::string(EnumName(key)), std::move(callback));
    // Going through Set also writes the value, so a switch that was on only by default is stored
    // as on from here.
    if (!Contains(kDependentGmSystemKey, key) && executeCb && Get(key)) {
        Set(key, true);
    }
}

void UnRegisterValueChangeCb(SwitchKey key)
{
    SwitchManager::I().UnRegister(std::string(EnumName(key)));
}

} // namespace ModuleSwitch
} // namespace Q7::ScriptCore
