#pragma once

#include <functional>
#include <string>

namespace Q7::ScriptCore {

/// Turns the error codes that `PType::OnMessageGotErrorCode` reports into floating tips.
class MessageMgrEx
{
public:
    /// Whether the developer console is set up; then codes without a text are shown too. Empty while the client has
    /// no console.
    static inline std::function<bool()> HasDebugConsole;

    /// At start-up; a second call replaces the first.
    static void Init();
    /// For any thread. The tip follows in the next update.
    static void LocalizeAckErrorCodeAndShowItByFloatTips(int errorCode, const std::string& typeName);
};

} // namespace Q7::ScriptCore
