/*
 * Stands in for the Java class that `JavaPushClient` calls and lets a test act as the push
 * service. The class's methods and the test's calls share one state under a mutex, and every
 * answer goes to its listener through `Java::Post`. Listeners that subscribe are kept until
 * `Reset` and hear of new tokens and messages. `Install` registers the class, while `SetAvailable`
 * decides whether a client that uses it is in place.
 */
#include "sdk/android/DesktopPushMessaging.h"

#include "base/bytes/Encoding.h"
#include "engine/java/Java.h"
#include "sdk/push/JavaPushClient.h"

#include <memory>
#include <mutex>

namespace ZUB {
namespace {

struct Messaging
{
    mutable std::mutex Mutex;
    bool IsAvailable = false;
    std::string Token = "desktop-push-token";
    std::vector<JavaObject> Listeners;
};

Messaging& State()
{
    static Messaging state;
    return state;
}

// Returns a copy, so callers can walk the listeners without holding the mutex while others
// subscribe.
std::vector<JavaObject> Listeners()
{
    const std::scoped_lock lock(State().Mutex);
    return State().Listeners;
}

// Takes its arguments by value and moves them into the posted call, so nothing in it refers to the
// caller or to the shared state.
void Answer(JavaObject listener, std::string method, JavaValue value)
{
    Java::Post([listener = std::move(listener), method = std::move(method), value = std::move(value)] {
        listener.Invoke(method, {value});
    });
}

void InstallClass()
{
    const JavaObject messaging = Java::RegisterClass(JavaPushClient::kJavaClass);
    messaging.Define("checkDependencies", [](const JavaObject& listener) {
        const std::scoped_lock lock(State().Mutex);
        Answer(listener, "onStatus",
               State().IsAvailable ? PushMessagingClient::kAvailable : PushMessagingClient::kNotAvailable);
    });
    messaging.Define("setAutoInitEnabled", [](bool) {});
    messaging.Define("subscribe", [](const JavaObject& listener) {
        const std::scoped_lock lock(State().Mutex);
        // Listeners are not compared: one that subscribes twice is counted twice and gets each
        // message twice.
        State().Listeners.push_back(listener);
    });
    messaging.Define("getToken", [](const JavaObject& listener) {
        const std::scoped_lock lock(State().Mutex);
        Answer(listener, "onToken", State().Token);
    });
    messaging.Define("requestPermission", [](const JavaObject& listener) {
        Java::Post([listener] { listener.Call("onPermission", "completed", JavaList()); });
    });
}

} // namespace

DesktopPushMessaging& DesktopPushMessaging::Install()
{
    InstallClass();
    return I();
}

DesktopPushMessaging& DesktopPushMessaging::I()
{
    static DesktopPushMessaging messaging;
    return messaging;
}

// Installs a client only where there is none and removes only a `JavaPushClient`, so a client of
// another kind is left alone both ways. The lock ends before the client is changed.
void DesktopPushMessaging::SetAvailable(bool isAvailable)
{
    {
        const std::scoped_lock lock(State().Mutex);
        State().IsAvailable = isAvailable;
    }
    // Without a client, the push proxy knows that it runs where there is no push.
    const std::shared_ptr<PushMessagingClient>& installed = PushMessagingClient::Installed();
    if (isAvailable && !installed) {
        PushMessagingClient::Install(std::make_shared<JavaPushClient>());
    } else if (!isAvailable && std::dynamic_pointer_cast<JavaPushClient>(installed)) {
        PushMessagingClient::Install(nullptr);
    }
}

void DesktopPushMessaging::SetToken(std::string token)
{
    const std::scoped_lock lock(State().Mutex);
    State().Token = std::move(token);
}

void DesktopPushMessaging::RefreshToken(std::string token)
{
    // The token is stored first, so a listener that asks for it on hearing the news gets the new
    // one.
    SetToken(token);
    for (const JavaObject& listener : Listeners()) {
        Answer(listener, "onNewToken", token);
    }
}

void DesktopPushMessaging::Deliver(const Data& data)
{
    JavaList entries;
    for (const auto& [key, value] : data) {
        // Each entry is a pair of key and encoded value: "abc" under "k" becomes ["k", "YWJj"].
        // The order of the data and repeated keys are kept.
        entries.emplace_back(JavaList{key, ToBase64(ToBytes(value))});
    }
    const JavaObject message = JavaObject("com.k8zzub.push.RemoteMessage").Set("data", entries);
    for (const JavaObject& listener : Listeners()) {
        Answer(listener, "onMessageReceived", message);
    }
}

std::string DesktopPushMessaging::Token() const
{
    const std::scoped_lock lock(State().Mutex);
    return State().Token;
}

int DesktopPushMessaging::Subscriptions() const
{
    const std::scoped_lock lock(State().Mutex);
    return static_cast<int>(State().Listeners.size());
}

void DesktopPushMessaging::Reset()
{
    // Has to come before the lock, because it locks the same mutex itself.
    SetAvailable(false);
    const std::scoped_lock lock(State().Mutex);
    State().Listeners.clear();
    State().Token = "desktop-push-token";
}

} // namespace ZUB
