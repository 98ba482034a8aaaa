#pragma once

#include "base/object/Callback.h"
#include "engine/Fwd.h"

#include <curl/curl.h>

#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class HttpTransfer;

/// The thread that drives all asynchronous transfers, which share their connections.
class HttpWorker
{
public:
    HttpWorker();
    /// Drops what has not ended.
    ~HttpWorker();

    /// For any thread. `report` is posted to the main thread when the transfer has ended.
    void Add(std::shared_ptr<HttpTransfer> transfer, Action<> report);

private:
    struct Job
    {
        std::shared_ptr<HttpTransfer> Transfer;
        Action<> Report;
        CURL* Handle = nullptr;
    };

    void Run(const std::stop_token& stop);
    void BeginAdded();
    void ReportEnded();
    void Report(std::list<Job>::iterator job);

    CURLM* m_Multi;
    std::mutex m_Mutex;
    std::list<Job> m_Added;
    /// The thread's own.
    std::list<Job> m_Running;
    std::jthread m_Thread;
};

} // namespace engine
