#include "sdk/chat/SessionJournal.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "sdk/Fwd.h"
#include "sdk/dispatch/ThreadManager.h"

namespace ZUB::Chat {

SessionJournal::~SessionJournal()
{
    if (m_Thread.joinable()) {
        Flush();
        m_Thread.request_stop();
        m_Changed.notify_all();
        m_Thread.join();
    }
}

void SessionJournal::Append(std::string path, std::string line)
{
    Push([path = std::move(path), line = std::move(line)] {
        try {
            Directory::Create(Path::GetDirectoryName(path));
            File::AppendText(path, line + "\n");
        } catch (const std::exception& error) {
            LogWarning(std::string("chat...SyncListToFile ex:") + error.what());
        }
    });
}

void SessionJournal::Rewrite(std::string path, std::string text)
{
    Push([path = std::move(path), text = std::move(text)] {
        try {
            Directory::Create(Path::GetDirectoryName(path));
            File::WriteText(path, text);
        } catch (const std::exception& error) {
            LogWarning(std::string("write back session list fail! exception:") + error.what());
        }
    });
}

void SessionJournal::Read(std::string path,
                          std::function<void(std::optional<std::string> text, std::string error)> done)
{
    Push([path = std::move(path), done = std::move(done)] {
        std::optional<std::string> text;
        std::string error;
        try {
            text = File::TryReadText(path);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        ThreadManager::RunInMainThread([done, text = std::move(text), error] { done(text, error); });
    });
}

void SessionJournal::Flush()
{
    std::unique_lock lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_Jobs.empty() && !m_IsBusy; });
}

void SessionJournal::Push(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_Mutex);
        m_Jobs.push_back(std::move(job));
        if (!m_Thread.joinable()) {
            m_Thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
        }
    }
    m_Changed.notify_all();
}

void SessionJournal::Run(const std::stop_token& stop)
{
    std::unique_lock lock(m_Mutex);
    while (true) {
        m_Changed.wait(lock, stop, [this] { return !m_Jobs.empty(); });
        if (m_Jobs.empty()) {
            return;
        }
        std::function<void()> job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        m_IsBusy = true;
        lock.unlock();
        job();
        lock.lock();
        m_IsBusy = false;
        m_Changed.notify_all();
    }
}

} // namespace ZUB::Chat
