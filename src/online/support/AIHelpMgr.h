#pragma once

#include "base/json/Json.h"
#include "base/object/CallbackList.h"
#include "core/sdkhost/SDKBase.h"
#include "engine/scene/Component.h"
#include "online/proxies/ProxyRegistry.h"

#include <string>
#include <vector>

namespace QEL {

class ISDKInfoProvider;

/// The customer-support service: it starts the service's SDK with the game's keys and the player's language, tells
/// it who the player is and how much they paid, opens the FAQ and the conversation, and relays the count of unread
/// answers. Without the service's SDK it builds what it would send and sends nothing. A component on a node of its
/// own, "AIHelpRoot", made on first use under the SDK plug-ins' root, or, before there is one, kept across scene
/// loads. Main thread only.
class AIHelpMgr final : public Component
{
public:
    static constexpr const char* platform = "Android";

    /// Makes the node and the component when there is none, or when the last was destroyed.
    static AIHelpMgr& Instance();

    void Init(ISDKInfoProvider& provider);
    /// Sends only once the service's SDK is ready.
    void InitUserInfo();
    void ShowFaqs(float payTotal);
    void ShowConversation();
    static std::string GetAppID();
    /// The player's language in the service's codes; "en" when it has none.
    static std::string GetChoosedLanguage();
    bool ISInAIhelp() const;

    /// "unpaid", or "paid" and the tier of the pay total.
    static std::vector<std::string> GenPayInfo(float payNum);

    int UnreadMsgCount = 0;
    CallbackList<int> OnAIHelpMsgArrived;

    /// What `InitUserInfo` built last, as JSON.
    const Json& FaqInfo() const { return m_FaqInfoMap; }

private:
    void OnAIHelpInitializedCallback();
    void OnAIHelpMessageArrived(int count);

    bool m_isAIHelpInited = false;
    float m_PayNum = 0;
    int m_ServerID = 0;
    ISDKInfoProvider* m_CurSdkInfoProvider = nullptr;
    Json m_FaqInfoMap = Json::Object();
};

/// The door to a second support service; no proxy exists for it in this client, so its calls only log.
/// A plug-in of `SDKMgr`. Main thread only.
class SDKHelper final : public SDKBase
{
public:
    enum class Mode
    {
        Helpshift = 0,
    };

    static void Bootstrap();
    static void Init(Mode mode, const std::string& appkey, const std::string& domainName, const std::string& appid,
                     const std::string& configData, bool debugMode);
    static void Login(Mode mode, const std::string& userID, const std::string& userName, const std::string& userEmail);
    static void Logout(Mode mode);
    static void ShowFAQSection(Mode mode, const std::string& sectionPublishId, const std::string& configData);
    static void ShowSingleFAQ(Mode mode, const std::string& questionPublishId, const std::string& configData);
    static void ShowFAQs(Mode mode, const std::string& configData);
    static void ShowConversation(Mode mode, const std::string& configData);
    static void SetSDKLanguage(Mode mode, const std::string& locale);
};
ENUM_NAMES(SDKHelper::Mode, Helpshift)

namespace Helper {

/// The base of the support proxies of `SDKHelper`; what one does not override does nothing.
class Proxy : public Object, public ProxyRegistry<Proxy, SDKHelper::Mode>
{
public:
    SDKHelper::Mode mode() const { return m_Mode; }

    virtual void Init(const std::string& /*appkey*/, const std::string& /*domainName*/, const std::string& /*appid*/,
                      const Json& /*configData*/, bool /*debugMode*/)
    {}
    virtual void Login(const std::string& /*userID*/, const std::string& /*userName*/, const std::string& /*userEmail*/)
    {}
    virtual void Logout() {}
    virtual void ShowFAQSection(const std::string& /*sectionPublishId*/, const Json& /*configData*/) {}
    virtual void ShowSingleFAQ(const std::string& /*questionPublishId*/, const Json& /*configData*/) {}
    virtual void ShowFAQs(const Json& /*configData*/) {}
    virtual void SetSDKLanguage(const std::string& /*locale*/) {}
    virtual void ShowConversation(const Json& /*configData*/) {}
    virtual void Update() {}
    virtual void OnAppPauseChange(bool /*isPause*/) {}

protected:
    explicit Proxy(SDKHelper::Mode mode) : m_Mode(mode) {}

private:
    SDKHelper::Mode m_Mode;
};

} // namespace Helper
} // namespace QEL
