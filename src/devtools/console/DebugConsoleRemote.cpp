#include "devtools/console/DebugConsoleRemote.h"

#include "base/crypto/Hash.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/object/Callback.h"
#include "base/random/Random.h"
#include "base/text/Format.h"
#include "base/text/Utf.h"
#include "base/time/Clock.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Device.h"
#include "engine/tasks/MainThread.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace DebugConosle {

namespace {

struct Link
{
    std::mutex Lock;
    int Socket = -1;
    sockaddr_in Remote{};
    std::string AppName;
    std::string DebugInfo;
    std::atomic<bool> Handshaking = false;
    std::jthread Handshake;
};

Link& TheLink()
{
    static auto* const link = new Link;
    return *link;
}

void CloseSocket(Link& link)
{
    const std::scoped_lock lock(link.Lock);
    if (link.Socket >= 0) {
        ::close(link.Socket);
        link.Socket = -1;
    }
}

void Send(Link& link, const std::string& datagram)
{
    const std::scoped_lock lock(link.Lock);
    if (link.Socket >= 0) {
        ::sendto(link.Socket, datagram.data(), datagram.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&link.Remote),
                 sizeof(link.Remote));
    }
}

void Fail(const std::string& error)
{
    CloseSocket(TheLink());
    TheLink().Handshaking = false;
    engine::MainThread::Post([error] { base::LogWarning("RemoteDebugConsoleSetup failed\n" + error); });
}

// Waits for the answer from the viewer's address, from any of its ports, until the time is up. Another address is not
// heard: a stranger that answered first would be sent the whole log from then on.
std::optional<std::string> AwaitAnswer(int socket, in_addr viewer, sockaddr_in& sender)
{
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(DebugConsoleRemote::kTimeoutMilliseconds);
    char buffer[2048];
    while (std::chrono::steady_clock::now() < end) {
        socklen_t length = sizeof(sender);
        const ssize_t received =
            ::recvfrom(socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&sender), &length);
        if (received < 0) {
            continue;
        }
        if (sender.sin_addr.s_addr == viewer.s_addr) {
            return std::string(buffer, static_cast<size_t>(received));
        }
    }
    return std::nullopt;
}

void RunHandshake(std::string ip, std::string challenge, std::string key, int port, base::Action<> onSuccess)
{
    Link& link = TheLink();
    DebugConsoleRemote::LaunchTime = base::Clock::Now().ToString("yyyy_MM_dd_HH_mm_ss");
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket < 0) {
        return Fail("the UDP socket could not be made");
    }
    timeval timeout{0, 200 * 1000};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    ::bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    {
        const std::scoped_lock lock(link.Lock);
        link.Socket = socket;
    }
    if (::inet_pton(AF_INET, ip.c_str(), &remote.sin_addr) != 1) {
        return Fail("FormatException: An invalid IP address was specified: " + ip);
    }
    {
        const std::scoped_lock lock(link.Lock);
        link.Remote = remote;
    }
    Send(link, DebugConsoleRemote::MessageJson(&challenge, nullptr));
    sockaddr_in sender{};
    const std::optional<std::string> answer = AwaitAnswer(socket, remote.sin_addr, sender);
    if (!answer) {
        return Fail("SocketException: no answer from " + ip + " within 2000 ms");
    }
    // A wrong answer is told as a failure, not passed over in silence: the player would not learn why no log arrives.
    if (*answer != DebugConsoleRemote::ComputeHash(challenge + key)) {
        return Fail("the viewer at " + ip + " gave a wrong answer to the challenge");
    }
    {
        const std::scoped_lock lock(link.Lock);
        link.Remote = sender;
    }
    DebugConsoleRemote::Enabled = true;
    link.Handshaking = false;
    engine::MainThread::Post([ip, onSuccess] {
        DebugConsoleRemote::LogFileUrl =
            base::Format("http://{0}:{1}/{2}/{3}/{4}.log", ip, DebugConsoleRemote::LogBrowsePort, TheLink().AppName,
                         DebugConsoleRemote::DeviceInfo, DebugConsoleRemote::LaunchTime);
        base::LogInfo("RemoteDebugConsoleSetup success\n" + DebugConsoleRemote::LogFileUrl);
        if (onSuccess) {
            onSuccess();
        }
    });
}

} // namespace

void DebugConsoleRemote::Connect(const std::string& ip, std::function<void()> onConnectSuccess,
                                 const std::string& appName, const std::string& debugInfo)
{
    Link& link = TheLink();
    if (Enabled || link.Handshaking.exchange(true)) {
        return;
    }
    base::LogInfo("RemoteDebugConsoleSetup start");
    DeviceInfo = engine::Device::Profile().Name + "_" + TakeLast(engine::Device::UniqueId(), 3);
    const std::string challenge = std::to_string(base::Random::Range(0, 2147483647));
    link.AppName = appName;
    link.DebugInfo = debugInfo;
    if (link.Handshake.joinable()) {
        link.Handshake.join();
    }
    CloseSocket(link);
    const QEL::ClientSettings& settings = QEL::ClientSettings::Current();
    base::Action<> onSuccess = onConnectSuccess ? base::Action<>(std::move(onConnectSuccess)) : base::Action<>();
    link.Handshake = std::jthread(&RunHandshake, ip, challenge, settings.RemoteConsoleKey, settings.RemoteConsolePort,
                                  std::move(onSuccess));
}

void DebugConsoleRemote::Uninstall()
{
    Link& link = TheLink();
    if (link.Handshake.joinable()) {
        link.Handshake.join();
    }
    CloseSocket(link);
    Enabled = false;
}

std::vector<std::string> DebugConsoleRemote::SplitLog(const std::string& log)
{
    const std::u16string units = base::ToUtf16(log);
    std::vector<std::string> pieces;
    if (units.size() < kLogSendMtu) {
        pieces.push_back(log);
        return pieces;
    }
    for (size_t start = 0; start < units.size();) {
        size_t length = std::min(kLogSendMtu, units.size() - start);
        const char16_t last = units[start + length - 1];
        // A piece never ends inside a surrogate pair: each half alone would arrive as a replacement character.
        if (length == kLogSendMtu && start + length < units.size() && last >= 0xD800 && last <= 0xDBFF) {
            --length;
        }
        pieces.push_back(base::ToUtf8(std::u16string_view(units).substr(start, length)));
        start += length;
    }
    return pieces;
}

void DebugConsoleRemote::SendLog(const std::string& log)
{
    for (const std::string& piece : SplitLog(log)) {
        Send(TheLink(), MessageJson(nullptr, &piece));
    }
}

std::string DebugConsoleRemote::MessageJson(const std::string* loginStr, const std::string* log)
{
    Link& link = TheLink();
    base::Json message = base::Json::Object();
    message.Set("appName", link.AppName);
    message.Set("deviceInfo", DeviceInfo);
    message.Set("launchTime", LaunchTime);
    message.Set("loginStr", loginStr ? base::Json(*loginStr) : base::Json(nullptr));
    message.Set("log", log ? base::Json(*log) : base::Json(nullptr));
    message.Set("debugInfo", link.DebugInfo);
    return message.Dump();
}

std::string DebugConsoleRemote::ComputeHash(const std::string& bytes)
{
    return base::Md5Hex(std::string_view(bytes));
}

std::string DebugConsoleRemote::TakeLast(const std::string& source, size_t count)
{
    const std::u16string units = base::ToUtf16(source);
    return units.size() <= count ? source : base::ToUtf8(std::u16string_view(units).substr(units.size() - count));
}

} // namespace DebugConosle
