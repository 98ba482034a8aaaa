#pragma once

#include "sandbox/Service.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sandbox {

/// Stands in for the log viewer on a developer's desktop that the developer console's remote link talks to: on
/// loopback UDP it answers a device's challenge with the MD5 of the challenge and its key, and keeps the texts that
/// arrive. The port and the key are made at its start; it answers once the whole start has succeeded. Any thread may
/// call it.
class LogViewerService : public Service
{
public:
    explicit LogViewerService(Sandbox& sandbox);
    ~LogViewerService() override;

    void StartServing() override;

    const std::string Key;
    int Port() const { return m_Port; }

    /// The "log" of every datagram that arrived after a handshake, in order.
    std::vector<std::string> Logs() const;
    /// How many challenges arrived.
    int Logins() const { return m_Logins; }
    /// Before its own answer, the viewer has a wrong answer sent from another loopback address.
    std::atomic<bool> StrangerAnswersFirst = false;

private:
    void Run(const std::stop_token& stop);
    void Answer(const std::string& challenge, const void* sender, unsigned length);

    int m_Socket = -1;
    int m_Port = 0;
    std::atomic<int> m_Logins = 0;
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Logs;
    std::jthread m_Thread;
};

} // namespace sandbox
