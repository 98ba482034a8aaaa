#pragma once

#include "sandbox/Service.h"
#include "sandbox/files/IdCounter.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace base {
class Json;
class TemporaryFolder;
} // namespace base

namespace sandbox {

/// The kinds of ids that the sandbox hands out and its files keep.
enum class IdKind
{
    Account,
    Character,
    Order,
    Mail,
    /// The names of the files by which the chat server is told what to do, in the order of their numbers.
    ChatCommand,
};

struct SandboxOptions
{
    /// Where the services keep what outlasts a run, the ports and the key among it. Without one they get a temporary
    /// folder.
    std::string DataFolder;
    /// The baked content, whose tables the game logic reads. Without it there are no cities.
    std::string ContentFolder;
    /// Runs once the hosts listen and before the services put their handlers in place, so that a test can reach the
    /// sandbox at the earliest moment of its start.
    std::function<void(const Sandbox&)> WhileStarting;
    /// Runs once every service has put its handlers in place, as the last step of the start before the hosts serve:
    /// what the owner still has to do before the sandbox may serve, such as its chat server's start.
    std::function<void(Sandbox&)> BeforeServing;
};

/// Local stand-ins for all of the game's servers. It answers on loopback, from its own threads, for as long as it
/// lives, and only once its whole start has succeeded: a start that fails refuses what reached it meanwhile. Its ports
/// and the game server's key are kept in the data folder and taken again at the next start where the ports are free, so
/// that a restarted sandbox is the same server to the clients that knew it.
///
/// It may share a process with the client, so it uses neither the frame loop nor any of the client's singletons.
/// Time passes for its services only in `Game().Tick()`, which its owner calls.
class Sandbox
{
public:
    explicit Sandbox(SandboxOptions options = {});
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    ~Sandbox();

    const SandboxOptions& Options() const { return m_Options; }
    const std::string& DataFolder() const { return m_Options.DataFolder; }
    ServerClock& Time() const { return *m_Clock; }
    GameHost& Game() const { return *m_Game; }
    HttpHost& Http() const { return *m_Http; }

    /// A value that a service makes once, such as a key that the clients are given, and that the data folder keeps
    /// for the next runs. For services' constructors.
    std::string Kept(const std::string& name, const std::function<std::string()>& make);
    /// Replaces a kept value, such as a port that was taken and had to change.
    void Keep(const std::string& name, std::string value);

    /// Notes a token, password or key that a service gives a client, for tests that look for it where it must not
    /// stand. For any thread.
    void HandOut(const std::string& secret);
    /// Every secret handed out so far, the session keys of the game connections that are open among them (as the
    /// lowercase hex of their bytes).
    std::vector<std::string> HandedOut() const;

    /// The counter of a kind of ids. A service that loads a file tells it what the file holds, so that every new id of
    /// the kind lies above every id that any file of the data folder holds; no id is handed out before every service
    /// has loaded its files. Any thread.
    IdCounter& Ids(IdKind kind) { return *m_Ids.at(static_cast<size_t>(kind)); }

    /// One of the services. A service's constructor may ask for those that were added before it.
    template <class T>
    T& Get() const
    {
        for (const std::unique_ptr<Service>& service : m_Services) {
            if (auto* found = dynamic_cast<T*>(service.get())) {
                return *found;
            }
        }
        throw std::logic_error("the sandbox has no such service");
    }

private:
    void ReserveFixedIds();
    void AddServices();
    /// Stops the hosts, refusing what waits for them, then lets the services go, the last first.
    void End();

    template <class T>
    void Add()
    {
        m_Services.push_back(std::make_unique<T>(*this));
    }

    SandboxOptions m_Options;
    std::unique_ptr<TemporaryFolder> m_TemporaryData;
    std::unique_ptr<Json> m_Kept;
    std::array<std::unique_ptr<IdCounter>, 5> m_Ids;
    std::unique_ptr<ServerClock> m_Clock;
    std::unique_ptr<GameHost> m_Game;
    std::unique_ptr<HttpHost> m_Http;
    std::vector<std::unique_ptr<Service>> m_Services;
    mutable std::mutex m_HandedOutLock;
    std::vector<std::string> m_HandedOut;
};

} // namespace sandbox
