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
/// which they were asked for. Reads answer on the main thread. Any thread may ask.
class SessionJournal
{
public:
    SessionJournal() = default;
    SessionJournal(const SessionJournal&) = delete;
    SessionJournal& operator=(const SessionJournal&) = delete;
    /// Finishes what was asked for, then stops the thread.
    ~SessionJournal();

    void Append(std::string path, std::string line);
    /// Replaces the file whole; a crash leaves the old one or the new one.
    void Rewrite(std::string path, std::string text);
    /// `done` gets the file's text, or none when there is no file, or the error.
    void Read(std::string path, std::function<void(std::optional<std::string> text, std::string error)> done);
    /// Waits until all that was asked for is done.
    void Flush();

private:
    void Push(std::function<void()> job);
    void Run(const std::stop_token& stop);

    std::mutex m_Mutex;
    std::condition_variable_any m_Changed;
    std::deque<std::function<void()>> m_Jobs;
    bool m_IsBusy = false;
    std::jthread m_Thread;
};

} // namespace ZUB::Chat
