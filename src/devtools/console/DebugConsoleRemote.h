#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace DebugConosle {

/// Sends the device's diagnostic texts to a log viewer on a developer's desktop over UDP. A handshake proves the peer
/// first: the device sends a random challenge, and the viewer answers with the MD5 of the challenge joined to the key
/// that both know (a setting). Only an answer from the address given to Connect counts. Afterwards each text goes
/// out as JSON datagrams of at most kLogSendMtu UTF-16 units of text.
///
/// The handshake runs on a thread of its own and posts its outcome to the main thread; sending may start on any
/// thread once `Enabled` is set.
class DebugConsoleRemote
{
public:
    static constexpr int LogBrowsePort = 2018;
    static constexpr size_t kLogSendMtu = 3000;
    static constexpr int kTimeoutMilliseconds = 2000;

    static inline std::atomic<bool> Enabled = false;
    static inline std::string LaunchTime;
    static inline std::string DeviceInfo;
    static inline std::string LogFileUrl;

    /// Starts the handshake with the viewer at `ip`; does nothing while linked or while a handshake runs.
    static void Connect(const std::string& ip, std::function<void()> onConnectSuccess,
                        const std::string& appName = "default", const std::string& debugInfo = "");
    /// Closes the link.
    static void Uninstall();
    /// Sends a text in pieces; a piece never ends between the two halves of a character.
    static void SendLog(const std::string& log);

    /// The answer that the viewer must give to a challenge.
    static std::string ComputeHash(const std::string& bytes);
    /// The last `count` characters, or all of a shorter text.
    static std::string TakeLast(const std::string& source, size_t count);
    /// The pieces that SendLog sends, in order.
    static std::vector<std::string> SplitLog(const std::string& log);
    /// The JSON of one datagram; an empty optional field is null.
    static std::string MessageJson(const std::string* loginStr, const std::string* log);
};

} // namespace DebugConosle
