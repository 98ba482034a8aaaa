/*
 * Carries out file writes and deletions one at a time on a background thread fed by a locked
 * queue. Push appends a task and wakes the thread, CheckSaveTask takes tasks from the front, and
 * Do performs them. One condition variable serves both directions: it tells the thread of new work
 * and tells Flush that the work is done.
 */
#include "sdk/mail/MailCacheWriter.h"

#include "base/files/File.h"
#include "base/text/Format.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {

MailCacheWriter::~MailCacheWriter()
{
    Stop();
}

void MailCacheWriter::Start()
{
    const std::lock_guard lock(m_Mutex);
    if (!m_SaveMailThread.joinable()) {
        m_SaveMailThread = std::jthread([this](const std::stop_token& stop) { CheckSaveTask(stop); });
    }
}

void MailCacheWriter::Stop()
{
    if (!m_SaveMailThread.joinable()) {
        return;
    }
    Flush();
    m_SaveMailThread.request_stop();
    m_Changed.notify_all();
    m_SaveMailThread.join();
    m_SaveMailThread = {};
}

void MailCacheWriter::Push(SerializeTask task)
{
    {
        const std::lock_guard lock(m_Mutex);
        m_SerializeTasks.push_back(std::move(task));
    }
    m_Changed.notify_all();
}

void MailCacheWriter::Flush()
{
    std::unique_lock lock(m_Mutex);
    if (!m_SaveMailThread.joinable()) {
        return;
    }
    // A `done` callback must not call Flush or Stop: m_IsBusy stays set until it returns, so this
    // wait would not end.
    m_Changed.wait(lock, [this] { return m_SerializeTasks.empty() && !m_IsBusy; });
}

size_t MailCacheWriter::QueuedCount() const
{
    const std::lock_guard lock(m_Mutex);
    return m_SerializeTasks.size();
}

void MailCacheWriter::CheckSaveTask(const std::stop_token& stop)
{
    std::unique_lock lock(m_Mutex);
    while (true) {
        m_Changed.wait(lock, stop, [this] { return !m_SerializeTasks.empty(); });
        // The queue can be empty here only after a stop request, so tasks still queued at a stop
        // are done first.
        if (m_SerializeTasks.empty()) {
            break;
        }
        const SerializeTask task = std::move(m_SerializeTasks.front());
        m_SerializeTasks.pop_front();
        // Set under the same lock as the pop, so Flush cannot mistake a task in hand for finished
        // work.
        m_IsBusy = true;
        lock.unlock();
        Do(task);
        if (task.done) {
            task.done();
        }
        lock.lock();
        m_IsBusy = false;
        m_Changed.notify_all();
    }
    SdkLog("Mail cache manager's save task circle is END.");
}

void MailCacheWriter::Do(const SerializeTask& task)
{
    // A failure is logged and not passed on, so `done` still runs and the thread lives on.
    try {
        if (task.data) {
            File::WriteText(task.filePath, *task.data, File::Access::OwnerOnly);
        } else {
            File::Delete(task.filePath);
        }
    } catch (const std::exception& error) {
        if (!task.data) {
            SdkWarning(task.failure + task.filePath + ", error: " + error.what());
            return;
        }
        const bool exists = File::Exists(task.filePath);
        SdkWarning(task.failure + Format("[MailCacheManager] Fail to serialize object to path {0}: {1} {2} path={3}",
                                         task.filePath, error.what(), exists ? "True" : "False", task.filePath));
    }
}

} // namespace ZUB
