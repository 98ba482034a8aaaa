#include "engine/tasks/ThreadPool.h"

#include "base/object/Immortal.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/MainThread.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

/// Whether this thread is one of the pool's.
constinit thread_local bool t_InPool = false;

/// Starts a thread whenever all are busy, up to a limit: jobs block on files and sockets as often as they compute.
class ThreadPool
{
public:
    using Job = std::function<void(std::stop_token)>;

    // A program that ends without ending the engine, by returning from main or calling exit, destroys its statics
    // while the jobs run on: a job of the remote log read the record stream's state after it had gone, and freed its
    // client a second time. The pool is made in the middle of the program, so it stops before every static that was
    // made before it goes; what is made later and used by jobs is never destroyed.
    ThreadPool() { std::atexit(&StopAtExit); }

    void Add(Job job)
    {
        const std::scoped_lock lock(m_Mutex);
        m_Queue.push_back(std::move(job));
        if (m_Queue.size() + m_Running > m_Threads.size() && m_Threads.size() < kMostThreads) {
            m_Threads.emplace_back([this](std::stop_token stop) { Work(stop); });
        }
        m_Wake.notify_one();
    }

    std::size_t Size()
    {
        const std::scoped_lock lock(m_Mutex);
        return m_Threads.size();
    }

    void Stop()
    {
        std::unique_lock lock(m_Mutex);
        const std::deque<Job> dropped = std::exchange(m_Queue, {});
        std::vector<std::jthread> threads = std::exchange(m_Threads, {});
        lock.unlock();
        for (std::jthread& thread : threads) {
            thread.request_stop();
        }
    }

private:
    static constexpr std::size_t kMostThreads = 12;

    static void StopAtExit()
    {
        // A job that ends the process cannot wait for itself.
        if (!t_InPool) {
            Immortal<ThreadPool>().Stop();
        }
    }

    void Work(const std::stop_token& stop)
    {
        t_InPool = true;
        std::unique_lock lock(m_Mutex);
        while (m_Wake.wait(lock, stop, [this] { return !m_Queue.empty(); })) {
            Job job = std::move(m_Queue.front());
            m_Queue.pop_front();
            ++m_Running;
            lock.unlock();
            std::exchange(job, nullptr)(stop);
            lock.lock();
            --m_Running;
        }
    }

    std::mutex m_Mutex;
    std::condition_variable_any m_Wake;
    std::deque<Job> m_Queue;
    std::vector<std::jthread> m_Threads;
    std::size_t m_Running = 0;
};

} // namespace

Task<> detail::RunJob(std::function<void(std::stop_token)> job)
{
    const CompletionSource<> done;
    Immortal<ThreadPool>().Add([job = std::move(job), done](std::stop_token stop) {
        try {
            job(stop);
            MainThread::Post([done] { done.TrySetResult(); });
        } catch (...) {
            MainThread::Post([done, error = std::current_exception()] { done.TrySetException(error); });
        }
    });
    return done.GetTask();
}

std::size_t ThreadPoolSize()
{
    return Immortal<ThreadPool>().Size();
}

void detail::StopThreadPool()
{
    Immortal<ThreadPool>().Stop();
}

} // namespace engine
