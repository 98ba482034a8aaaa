#include "sdk/push/PushProxy.h"

#include "sdk/dispatch/ThreadManager.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"
#include "sdk/util/Secrets.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace ZUB {
namespace {

std::shared_ptr<PushMessagingClient>& ClientSlot()
{
    static std::shared_ptr<PushMessagingClient> client;
    return client;
}

Push::FcmPushProxy& Fcm()
{
    static Push::FcmPushProxy proxy;
    return proxy;
}

template <class Handler>
void Remove(std::vector<Handler>& handlers, const Handler& handler)
{
    const auto found = std::find(handlers.begin(), handlers.end(), handler);
    if (found != handlers.end()) {
        handlers.erase(found);
    }
}

} // namespace

const std::shared_ptr<PushMessagingClient>& PushMessagingClient::Installed()
{
    return ClientSlot();
}

void PushMessagingClient::Install(std::shared_ptr<PushMessagingClient> client)
{
    ClientSlot() = std::move(client);
}

namespace Push {

Proxy* Proxy::P(SDKPush::Mode mode)
{
    return mode == SDKPush::Mode::FCM ? &Fcm() : nullptr;
}

void FcmPushProxy::Init(const SDKPush::InitCallBack& cb, const std::string&, const std::string&, bool)
{
    SdkLog("FcmPushProxy init the push-messaging client");
    notifiedToken.reset();
    if (cb) {
        _actions.push_back(cb);
    }
    if (_isCheckingDependencies) {
        return;
    }
    _isCheckingDependencies = true;
    SdkLog("FcmPushProxy check the dependencies of the push-messaging client");
    const std::shared_ptr<PushMessagingClient> client = PushMessagingClient::Installed();
    const int generation = m_Generation;
    const auto done = [this, generation](const std::string& status) {
        ThreadManager::RunInMainThread([this, generation, status] {
            if (generation == m_Generation) {
                OnDependencies(status);
            }
        });
    };
    if (!client) {
        done(PushMessagingClient::kNotAvailable);
        return;
    }
    client->CheckDependencies(done);
}

void FcmPushProxy::OnDependencies(const std::string& status)
{
    SdkLog("FcmPushProxy the dependency check has ended: {0}", status);
    _isCheckingDependencies = false;
    const std::vector<SDKPush::InitCallBack> actions = std::exchange(_actions, {});
    for (const SDKPush::InitCallBack& cb : actions) {
        if (status != PushMessagingClient::kAvailable) {
            const std::string message = "Could not resolve all push-messaging dependencies: " + status;
            // Without a client this is how a desktop answers, and no error of the device.
            if (PushMessagingClient::Installed()) {
                SdkError("{0}", message);
            } else {
                SdkLog("{0}", message);
            }
            cb(SDKPush::ResultCode::Error, message, std::string());
            continue;
        }
        try {
            Available(cb);
        } catch (const std::exception& e) {
            const std::string message = Format("Push-messaging client {0}, but init failed: {1}", status, e.what());
            SdkError("{0}", message);
            cb(SDKPush::ResultCode::Error, message, std::string());
        }
    }
    SdkLog("FcmPushProxy the dependency handlers have run");
}

void FcmPushProxy::Available(const SDKPush::InitCallBack& cb)
{
    SdkLog("FcmPushProxy the push-messaging client is available");
    cb(SDKPush::ResultCode::OK, std::string(), std::string());
    const std::shared_ptr<PushMessagingClient> client = PushMessagingClient::Installed();
    if (!client) {
        return;
    }
    const int generation = m_Generation;
    const void* sender = client.get();
    // Each answer of the client is brought to the main thread, and dropped after a reset.
    const auto onMain = [this, generation](auto work) {
        ThreadManager::RunInMainThread([this, generation, work = std::move(work)] {
            if (generation == m_Generation) {
                work();
            }
        });
    };
    client->SetTokenRegistrationOnInitEnabled(true);
    // Each log-in initialises again; a second subscription would hand every message over twice.
    if (m_SubscribedClient != client.get()) {
        m_SubscribedClient = client.get();
        client->Subscribe(
            [onMain, sender, this](const std::string& token) {
                onMain([this, token, sender] {
                    SdkLog("FCM Received Registration Token: {0}", Secrets::kMask);
                    NotifyToken(token, sender);
                });
            },
            [onMain, this](const std::optional<SDKPush::PushMessage>& message) {
                onMain([this, message] { OnMessage(message); });
            });
    }
    client->GetToken([onMain, this](const std::string& token) {
        onMain([this, token] {
            SdkLog("Get push token.{0}", Secrets::kMask);
            NotifyToken(token, nullptr);
        });
    });
    client->RequestPermission([onMain](PushMessagingClient::PermissionOutcome outcome,
                                       const std::vector<PushMessagingClient::Error>& errors) {
        onMain([outcome, errors] {
            switch (outcome) {
            case PushMessagingClient::PermissionOutcome::Cancelled:
                SdkLog("Push request permission is cancelled.");
                break;
            case PushMessagingClient::PermissionOutcome::Faulted:
                SdkLog("Push request permission is faulted.");
                for (const PushMessagingClient::Error& error : errors) {
                    const std::string code = error.CodeName.empty() ? "" : "Error." + error.CodeName + ": ";
                    SdkLog("Push request permission exception. {0}{1}", code, error.Text);
                }
                break;
            case PushMessagingClient::PermissionOutcome::Completed:
                SdkLog("Push request permission is completed.");
                break;
            }
        });
    });
}

void FcmPushProxy::NotifyToken(const std::optional<std::string>& token, const void* sender)
{
    if (token && notifiedToken == token) {
        SdkLog("FcmPushProxy the push token has been passed on already");
        return;
    }
    notifiedToken = token;
    const SDKPush::PushTokenReceivedEventArgs args{.Token = token};
    // A listener may remove itself.
    const std::vector<SDKPush::OnTokenReceived> listeners = _tokenReceivedFm;
    for (const SDKPush::OnTokenReceived& listener : listeners) {
        (*listener)(sender, args);
    }
    if (const SDKPush::TokenCallback waiting = SDKPush::TakeReceivedTokenCallback()) {
        waiting(token);
    }
}

void FcmPushProxy::OnMessage(const std::optional<SDKPush::PushMessage>& message)
{
    SdkLog("FCM Received a new Message");
    SDKPush::PushMessageReceivedEventArgs args;
    if (message) {
        SDKPush::PushMessage decoded = *message;
        for (auto& [key, value] : decoded.Data) {
            value = CommonUtil::DecodeBase64(value, value);
        }
        args.Message = std::move(decoded);
    }
    const std::vector<SDKPush::OnMessageReceived> listeners = _messageReceivedFm;
    for (const SDKPush::OnMessageReceived& listener : listeners) {
        (*listener)(nullptr, args);
    }
}

void FcmPushProxy::AddTokenReceived(const SDKPush::OnTokenReceived& handler)
{
    if (handler) {
        _tokenReceivedFm.push_back(handler);
    }
}

void FcmPushProxy::RemoveTokenReceived(const SDKPush::OnTokenReceived& handler)
{
    Remove(_tokenReceivedFm, handler);
}

void FcmPushProxy::AddMessageReceived(const SDKPush::OnMessageReceived& handler)
{
    if (handler) {
        _messageReceivedFm.push_back(handler);
    }
}

void FcmPushProxy::RemoveMessageReceived(const SDKPush::OnMessageReceived& handler)
{
    Remove(_messageReceivedFm, handler);
}

void FcmPushProxy::Reset()
{
    ++m_Generation;
    _tokenReceivedFm.clear();
    _messageReceivedFm.clear();
    _isCheckingDependencies = false;
    m_SubscribedClient = nullptr;
    notifiedToken.reset();
    _actions.clear();
}

} // namespace Push
} // namespace ZUB
