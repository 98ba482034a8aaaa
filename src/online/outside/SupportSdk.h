#pragma once

#include "base/object/Callback.h"
#include "online/outside/OutsideSdk.h"

#include <string>

namespace QEL {

/// What the game uses of the customer-support service's SDK. Main thread; its callbacks come on it too.
class SupportSdk : public OutsideSdk<SupportSdk>
{
public:
    struct UserConfig
    {
        std::string UserId;
        std::string UserName;
        std::string ServerId;
        /// JSON text.
        std::string CustomData;
    };

    virtual ~SupportSdk() = default;

    virtual std::string Version() const = 0;
    virtual void EnableLogging(bool enable) = 0;
    virtual void SetOnInitialized(Action<> callback) = 0;
    virtual void Init(const std::string& appKey, const std::string& domain, const std::string& appId,
                      const std::string& language) = 0;
    virtual void UpdateUserInfo(const UserConfig& config) = 0;
    virtual void StartUnreadMessagePolling(Action<int> onCount) = 0;
    virtual void ShowAllFAQSections(bool showHumanSupportOnBotPage) = 0;
    virtual void ShowConversation() = 0;
    virtual bool IsShowing() const = 0;
};

} // namespace QEL
