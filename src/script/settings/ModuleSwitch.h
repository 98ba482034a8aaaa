#pragma once

#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "core/singleton/Singleton.h"
#include "script/Fwd.h"

#include <map>
#include <string>

namespace Q7::ScriptCore {

/// The developer's and the log's switches. Each is stored by its name.
enum class SwitchKey
{
    GmSystemEnable,
    DebugConsoleEnable,
    LogAppenderFile,
    LogAppenderUdp,
    LogAppenderS3,
    LogConsoleEnable,
    LogEnable,
    SDKLogEnable,
    SDKAnalyticsDebug,
    SDKAnalyticsTestFlag,
    GmFpsEnable,
    GuideTriggerClose,
};
ENUM_NAMES(SwitchKey, GmSystemEnable, DebugConsoleEnable, LogAppenderFile, LogAppenderUdp, LogAppenderS3,
           LogConsoleEnable, LogEnable, SDKLogEnable, SDKAnalyticsDebug, SDKAnalyticsTestFlag, GmFpsEnable,
           GuideTriggerClose)

/// Named switches in the preference file "Switch", with one change callback each. Main thread only.
class SwitchManager final : public Singleton<SwitchManager>
{
public:
    static constexpr const char* m_SwitchSavePath = "Switch";

    bool Get(const std::string& name, bool defaultValue) const;
    /// Stores and saves, then tells the callback.
    void Set(const std::string& name, bool value);
    /// Replaces any earlier callback.
    void RegisterValueChangeCb(const std::string& name, Action<bool> callback);
    void UnRegister(const std::string& name) { m_SwitchChangeCbMap.erase(name); }

private:
    std::map<std::string, Action<bool>> m_SwitchChangeCbMap;
};

/// The switches with their defaults, which depend on the environment of the build until they are first set.
namespace ModuleSwitch {

bool Get(SwitchKey key);
/// Turning the GM panel on sets again each switch that depends on it and is on, so that its callback runs.
void Set(SwitchKey key, bool value);
/// With `executeCb`, a switch that is on is set at once, unless it depends on the GM panel.
void RegisterValueChangeCb(SwitchKey key, Action<bool> callback, bool executeCb);
void UnRegisterValueChangeCb(SwitchKey key);

} // namespace ModuleSwitch

} // namespace Q7::ScriptCore
