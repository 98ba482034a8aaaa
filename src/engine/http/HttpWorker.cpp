/*
 * Drives many transfers at once on its own thread through one libcurl multi handle. Add queues a
 * job and wakes the loop, which begins it, lets the library move its data and posts its report to
 * the main thread once it has ended. The mutex guards the queue of added jobs; the running ones
 * are left to the thread until it has been joined.
 */
#include "engine/http/HttpWorker.h"

#include "engine/http/HttpTransfer.h"
#include "engine/tasks/MainThread.h"

#include <algorithm>

namespace engine {
namespace {

/// Running transfers look for their cancellation this often.
constexpr int kBusyWaitMilliseconds = 50;
constexpr int kIdleWaitMilliseconds = 60'000;

} // namespace

HttpWorker::HttpWorker() : m_Multi(curl_multi_init()), m_Thread([this](const std::stop_token& stop) { Run(stop); }) {}

HttpWorker::~HttpWorker()
{
    // The stop comes before the wake-up, so that the woken loop sees it and does not poll again
    // for up to a minute.
    m_Thread.request_stop();
    curl_multi_wakeup(m_Multi);
    m_Thread.join();
    for (const Job& job : m_Running) {
        curl_multi_remove_handle(m_Multi, job.Handle);
    }
    curl_multi_cleanup(m_Multi);
}

void HttpWorker::Add(std::shared_ptr<HttpTransfer> transfer, Action<> report)
{
    const std::scoped_lock lock(m_Mutex);
    m_Added.push_back({std::move(transfer), std::move(report)});
    curl_multi_wakeup(m_Multi);
}

void HttpWorker::Run(const std::stop_token& stop)
{
    while (!stop.stop_requested()) {
        BeginAdded();
        int stillRunning = 0;
        curl_multi_perform(m_Multi, &stillRunning);
        ReportEnded();
        curl_multi_poll(m_Multi, nullptr, 0, m_Running.empty() ? kIdleWaitMilliseconds : kBusyWaitMilliseconds,
                        nullptr);
    }
}

void HttpWorker::BeginAdded()
{
    const std::scoped_lock lock(m_Mutex);
    while (!m_Added.empty()) {
        const auto job = m_Added.begin();
        // Splicing moves the node itself, so `job` stays valid and now points into m_Running, from
        // which Report can erase it.
        m_Running.splice(m_Running.end(), m_Added, job);
        job->Handle = job->Transfer->Begin();
        if (job->Handle) {
            curl_multi_add_handle(m_Multi, job->Handle);
        } else {
            Report(job);
        }
    }
}

void HttpWorker::ReportEnded()
{
    int waiting = 0;
    while (const CURLMsg* message = curl_multi_info_read(m_Multi, &waiting)) {
        const auto job = std::ranges::find(m_Running, message->easy_handle, &Job::Handle);
        // Copied out first, because removing the handle invalidates the message. The removal in
        // turn precedes End, which frees the handle.
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(m_Multi, job->Handle);
        job->Transfer->End(result);
        Report(job);
    }
}

void HttpWorker::Report(std::list<Job>::iterator job)
{
    // The job goes first, so that the caller's callbacks are freed on the main thread, with the report.
    Action<> report = std::move(job->Report);
    m_Running.erase(job);
    MainThread::Post(std::move(report));
}

} // namespace engine
