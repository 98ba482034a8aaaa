/*
 * Runs file work one job at a time on a single thread, which the first request starts. Push queues
 * a job under the mutex, Run takes jobs from the front, and Do carries each out with the mutex
 * released, so that callers can queue more while the disk works. One condition variable serves
 * both directions: it wakes the thread for new jobs, and Flush when a job ends.
 */
#include "sdk/chat/SessionJournal.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "sdk/Fwd.h"
#include "sdk/dispatch/ThreadManager.h"

#include <chrono>

namespace ZUB::Chat {
namespace {

constexpr auto kGather = std::chrono::milliseconds(5);

} // namespace

SessionJournal::~SessionJournal()
{
    Stop();
}

void SessionJournal::Stop()
{
    if (m_Thread.joinable()) {
        Flush();
        // A job pushed between the flush and this request is still done, as Run leaves only once
        // it finds the queue empty.
        m_Thread.request_stop();
        m_Changed.notify_all();
        m_Thread.join();
        m_Thread = {};
    }
}

void SessionJournal::Append(std::string path, std::string line)
{
    Push({.Type = Job::Kind::Append, .Path = std::move(path), .Text = std::move(line) + "\n"});
}

void SessionJournal::Rewrite(std::string path, std::string text, ReadDone done)
{
    Push({.Type = Job::Kind::Rewrite, .Path = std::move(path), .Text = std::move(text), .Done = std::move(done)});
}

void SessionJournal::Read(std::string path, ReadDone done)
{
    Push({.Type = Job::Kind::Read, .Path = std::move(path), .Done = std::move(done)});
}

void SessionJournal::Flush()
{
    std::unique_lock lock(m_Mutex);
    // The busy flag counts too, since a job leaves the queue before its file is touched.
    m_Changed.wait(lock, [this] { return m_Jobs.empty() && !m_IsBusy; });
}

void SessionJournal::Push(Job job)
{
    bool isFirst = false;
    {
        const std::lock_guard lock(m_Mutex);
        isFirst = m_Jobs.empty();
        m_Jobs.push_back(std::move(job));
        // Checked under the mutex, so that two callers cannot both start a thread.
        if (!m_Thread.joinable()) {
            m_Thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
        }
    }
    // The thread looks at the whole queue once it wakes, so one signal serves all that comes meanwhile.
    if (isFirst) {
        // Wakes all, as a caller in Flush may wait on the same variable and would otherwise take
        // the only signal.
        m_Changed.notify_all();
    }
}

void SessionJournal::Run(const std::stop_token& stop)
{
    std::unique_lock lock(m_Mutex);
    while (true) {
        m_Changed.wait(lock, stop, [this] { return !m_Jobs.empty(); });
        if (m_Jobs.empty()) {
            return;
        }
        // The predicate that is always false keeps new jobs from cutting the 5 ms short; a stop
        // request ends the wait or skips it.
        if (m_Jobs.front().Type == Job::Kind::Append && !stop.stop_requested()) {
            // A burst of changes becomes one write: the lines gather for a moment first.
            m_Changed.wait_for(lock, stop, kGather, [] { return false; });
        }
        Job job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        // Lines that follow for the same file go with it, in their order.
        while (job.Type == Job::Kind::Append && !m_Jobs.empty() && m_Jobs.front().Type == Job::Kind::Append &&
               m_Jobs.front().Path == job.Path) {
            // Joining ends at the first job of another kind or file: of append, append, read,
            // append for one file, the first two become one write, and the read still comes before
            // the last.
            job.Text += m_Jobs.front().Text;
            m_Jobs.pop_front();
        }
        // Set before the mutex is released, or Flush could find the queue empty and return while
        // this job is unwritten.
        m_IsBusy = true;
        lock.unlock();
        Do(job);
        lock.lock();
        m_IsBusy = false;
        m_Changed.notify_all();
    }
}

void SessionJournal::Do(const Job& job)
{
    try {
        switch (job.Type) {
        case Job::Kind::Append:
            Directory::Create(Path::GetDirectoryName(job.Path));
            File::AppendText(job.Path, job.Text);
            break;
        case Job::Kind::Rewrite:
            Directory::Create(Path::GetDirectoryName(job.Path));
            File::WriteText(job.Path, job.Text);
            if (job.Done) {
                // Takes a copy of the callback, as the job may be gone when the main thread gets
                // to it.
                ThreadManager::RunInMainThread([done = job.Done] { done(std::nullopt, ""); });
            }
            break;
        case Job::Kind::Read: {
            std::optional<std::string> text = File::TryReadText(job.Path);
            ThreadManager::RunInMainThread([done = job.Done, text = std::move(text)] { done(text, ""); });
            break;
        }
        }
    } catch (const std::exception& error) {
        if (job.Type == Job::Kind::Append) {
            LogWarning(Format("chat...SyncListToFile ex:{0}", error.what()));
        } else if (job.Type == Job::Kind::Rewrite && !job.Done) {
            LogWarning(std::string("write back session list fail! exception:") + error.what());
        } else {
            ThreadManager::RunInMainThread(
                [done = job.Done, message = std::string(error.what())] { done(std::nullopt, message); });
        }
    }
}

} // namespace ZUB::Chat
