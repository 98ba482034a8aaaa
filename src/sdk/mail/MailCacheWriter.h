#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ZUB {

/// The mail cache's one writer: a thread that writes whole files and deletes them, in the order asked for, each write
/// through the crash-safe helper. A deletion goes through the same queue, so that a write queued before it cannot
/// bring the file back. Any thread may ask.
class MailCacheWriter
{
public:
    struct SerializeTask
    {
        std::string filePath;
        /// None deletes the file.
        std::optional<std::string> data;
        /// What opens the line that a failure logs.
        std::string failure = "[MailCacheManager] Fail to save mail message: ";
        /// Runs on the writer's thread once the task is done, whether or not the disk took it.
        std::function<void()> done;
    };

    MailCacheWriter() = default;
    MailCacheWriter(const MailCacheWriter&) = delete;
    MailCacheWriter& operator=(const MailCacheWriter&) = delete;
    ~MailCacheWriter();

    /// Starts the thread unless it runs. Tasks queued while none ran are written first.
    void Start();
    /// Writes what is queued, then ends the thread.
    void Stop();
    bool IsRunning() const { return m_SaveMailThread.joinable(); }

    void Push(SerializeTask task);
    /// Waits until the queue is empty and no task is being done, the tasks' `done` included; at once when no thread
    /// runs.
    void Flush();
    /// The tasks that wait.
    size_t QueuedCount() const;

private:
    void CheckSaveTask(const std::stop_token& stop);
    static void Do(const SerializeTask& task);

    mutable std::mutex m_Mutex;
    std::condition_variable_any m_Changed;
    std::deque<SerializeTask> m_SerializeTasks;
    bool m_IsBusy = false;
    std::jthread m_SaveMailThread;
};

} // namespace ZUB
