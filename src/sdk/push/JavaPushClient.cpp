#include "sdk/push/JavaPushClient.h"

#include "engine/java/Java.h"
#include "sdk/util/LogUtil.h"

#include <exception>

namespace ZUB {
namespace {

JavaObject Messaging()
{
    return Java::Class(JavaPushClient::kJavaClass);
}

std::optional<SDKPush::PushMessage> MessageOf(const JavaObject& message)
{
    if (!message) {
        return std::nullopt;
    }
    const JavaValue data = message.Get<JavaValue>("data");
    if (data.IsNull()) {
        return SDKPush::PushMessage{};
    }
    SDKPush::PushMessage read;
    for (const JavaValue& entry : data.As<JavaList>()) {
        const JavaList pair = entry.As<JavaList>();
        if (pair.size() == 2) {
            read.Data.emplace_back(pair[0].As<std::string>(), pair[1].As<std::string>());
        }
    }
    return read;
}

} // namespace

void JavaPushClient::CheckDependencies(StatusCallback done)
{
    try {
        Messaging().Call(
            "checkDependencies",
            JavaObject("com.k8zzub.push.StatusListener").Define("onStatus", [done](const std::string& status) {
                done(status);
            }));
    } catch (const std::exception& e) {
        SdkLog("The push-messaging client cannot be reached: {0}", e.what());
        done(kNotAvailable);
    }
}

void JavaPushClient::SetTokenRegistrationOnInitEnabled(bool enabled)
{
    Messaging().Call("setAutoInitEnabled", enabled);
}

void JavaPushClient::Subscribe(TokenCallback onToken, MessageCallback onMessage)
{
    const JavaObject listener =
        JavaObject("com.k8zzub.push.MessagingListener")
            .Define("onNewToken", [onToken](const std::string& token) { onToken(token); })
            .Define("onMessageReceived", [onMessage](const JavaObject& message) { onMessage(MessageOf(message)); });
    Messaging().Call("subscribe", listener);
}

void JavaPushClient::GetToken(TokenCallback done)
{
    Messaging().Call("getToken",
                     JavaObject("com.k8zzub.push.TokenListener").Define("onToken", [done](const std::string& token) {
                         done(token);
                     }));
}

void JavaPushClient::RequestPermission(PermissionCallback done)
{
    const auto answer = [done](const std::string& outcome, const JavaList& errors) {
        std::vector<Error> read;
        for (const JavaValue& error : errors) {
            const JavaList parts = error.As<JavaList>();
            read.push_back(
                {parts.empty() ? "" : parts[0].As<std::string>(), parts.size() < 2 ? "" : parts[1].As<std::string>()});
        }
        const PermissionOutcome kind = outcome == "completed"   ? PermissionOutcome::Completed
                                       : outcome == "cancelled" ? PermissionOutcome::Cancelled
                                                                : PermissionOutcome::Faulted;
        done(kind, read);
    };
    Messaging().Call("requestPermission",
                     JavaObject("com.k8zzub.push.PermissionListener").Define("onPermission", answer));
}

} // namespace ZUB
