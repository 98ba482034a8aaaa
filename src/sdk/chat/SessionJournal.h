#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ZUB::Chat {

/// The session files' one writer: a thread that appends lines, rewrites whole files and reads them, in the order in
/// which they were asked for. Lines that wait together for the same file are written at once. Reads answer on the
/// main thread. Any thread may ask.
class SessionJournal
{
public:
    using ReadDone = std::function<void(std::optional<std::string> text, std::string error)>;

    SessionJournal() = default;
    SessionJournal(const SessionJournal&) = delete;
    SessionJournal& operator=(const SessionJournal&) = delete;
    /// Finishes what was asked for, then stops the thread.
    ~SessionJournal();

    void Append(std::string path, std::string line);
    /// Replaces the file whole; a crash leaves the old one or the new one. `done`, when given, hears of it on the main
    /// thread, with the error when it failed (and no text either way); without it a failure is only logged.
    void Rewrite(std::string path, std::string text, ReadDone done = {});
    /// `done` gets the file's text, or none when there is no file, or the error.
    void Read(std::string path, ReadDone done);
    /// Waits until all that was asked for is done.
    void Flush();
    /// Finishes what was asked for and ends the thread; the next request starts it again.
    void Stop();

private:
    struct Job
    {
        enum class Kind
        {
            Append,
            Rewrite,
            Read,
        };
        Kind Type = Kind::Append;
        std::string Path;
        std::string Text;
        ReadDone Done;
    };

    void Push(Job job);
    void Run(const std::stop_token& stop);
    static void Do(const Job& job);

    std::mutex m_Mutex;
    std::condition_variable_any m_Changed;
    std::deque<Job> m_Jobs;
    bool m_IsBusy = false;
    std::jthread m_Thread;
};

} // namespace ZUB::Chat
