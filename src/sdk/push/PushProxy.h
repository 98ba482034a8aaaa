#pragma once

#include "sdk/push/SDKPush.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZUB {

/// What the push proxy uses of the device's push-messaging client. Its answers may come on any of its threads.
/// This client ships none: a port installs one, and tests install stand-ins. Without one, the dependency check
/// answers "not available".
class PushMessagingClient
{
public:
    static constexpr const char* kAvailable = "available";
    static constexpr const char* kNotAvailable = "not available";

    enum class PermissionOutcome
    {
        Completed,
        Cancelled,
        Faulted,
    };
    /// A client's error: its code's name, or empty for an error that is not the client's own, and its text.
    struct Error
    {
        std::string CodeName;
        std::string Text;
    };

    using StatusCallback = std::function<void(const std::string& status)>;
    using TokenCallback = std::function<void(const std::string& token)>;
    using MessageCallback = std::function<void(const std::optional<SDKPush::PushMessage>& message)>;
    using PermissionCallback = std::function<void(PermissionOutcome outcome, const std::vector<Error>& errors)>;

    virtual ~PushMessagingClient() = default;

    virtual void CheckDependencies(StatusCallback done) = 0;
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    /// Adds listeners of the token and message events; each call adds one more of each.
    virtual void Subscribe(TokenCallback onToken, MessageCallback onMessage) = 0;
    virtual void GetToken(TokenCallback done) = 0;
    virtual void RequestPermission(PermissionCallback done) = 0;

    static const std::shared_ptr<PushMessagingClient>& Installed();
    static void Install(std::shared_ptr<PushMessagingClient> client);
};

namespace Push {

/// One push channel, found by its mode. Main thread.
class Proxy
{
public:
    virtual ~Proxy() = default;
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    /// The proxy of a mode, or null. Only `FCM` has one here.
    static Proxy* P(SDKPush::Mode mode);

    virtual void Init(const SDKPush::InitCallBack& cb, const std::string& key, const std::string& secret,
                      bool debugMode) = 0;
    virtual void AddTokenReceived(const SDKPush::OnTokenReceived& handler) = 0;
    virtual void RemoveTokenReceived(const SDKPush::OnTokenReceived& handler) = 0;
    virtual void AddMessageReceived(const SDKPush::OnMessageReceived& handler) = 0;
    virtual void RemoveMessageReceived(const SDKPush::OnMessageReceived& handler) = 0;
    /// Forgets listeners and what ran; for the hub's shutdown.
    virtual void Reset() = 0;

    const SDKPush::Mode mode;

protected:
    explicit Proxy(SDKPush::Mode proxyMode) : mode(proxyMode) {}
};

/// The channel of the `FCM` mode, over the installed push-messaging client. Everything the client answers is
/// handled on the main thread.
class FcmPushProxy final : public Proxy
{
public:
    FcmPushProxy() : Proxy(SDKPush::Mode::FCM) {}

    void Init(const SDKPush::InitCallBack& cb, const std::string& key, const std::string& secret,
              bool debugMode) override;
    void AddTokenReceived(const SDKPush::OnTokenReceived& handler) override;
    void RemoveTokenReceived(const SDKPush::OnTokenReceived& handler) override;
    void AddMessageReceived(const SDKPush::OnMessageReceived& handler) override;
    void RemoveMessageReceived(const SDKPush::OnMessageReceived& handler) override;
    void Reset() override;

private:
    void OnDependencies(const std::string& status);
    void Available(const SDKPush::InitCallBack& cb);
    void NotifyToken(const std::optional<std::string>& token, const void* sender);
    void OnMessage(const std::optional<SDKPush::PushMessage>& message);

    std::vector<SDKPush::OnTokenReceived> _tokenReceivedFm;
    std::vector<SDKPush::OnMessageReceived> _messageReceivedFm;
    bool _isCheckingDependencies = false;
    std::optional<std::string> notifiedToken;
    std::vector<SDKPush::InitCallBack> _actions;
    /// The client whose token and message events reach this proxy; compared, never used.
    const PushMessagingClient* m_SubscribedClient = nullptr;
    /// Counts the resets, so that an answer of the client from before one is dropped.
    int m_Generation = 0;
};

} // namespace Push
} // namespace ZUB
