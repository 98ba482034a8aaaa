#pragma once

#include "sdk/push/PushProxy.h"

namespace ZUB {

/// The device's push-messaging client, reached through the Java bridge in the class `kJavaClass`. Its answers come on
/// the Java side's threads. For any thread.
///
/// The class offers, all static: checkDependencies(listener) answered by onStatus(status); setAutoInitEnabled(bool);
/// subscribe(listener) followed by onNewToken(token) and onMessageReceived(message) whenever they happen;
/// getToken(listener) answered by onToken(token); requestPermission(listener) answered by onPermission(outcome,
/// errors), with the outcome "completed", "cancelled" or "faulted" and each error a list of its code's name and text.
/// A message has the field "data": a list of key and value lists, or null.
class JavaPushClient final : public PushMessagingClient
{
public:
    static constexpr const char* kJavaClass = "com.k8zzub.push.PushMessaging";

    void CheckDependencies(StatusCallback done) override;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override;
    void Subscribe(TokenCallback onToken, MessageCallback onMessage) override;
    void GetToken(TokenCallback done) override;
    void RequestPermission(PermissionCallback done) override;
};

} // namespace ZUB
