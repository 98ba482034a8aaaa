#pragma once

#include "sdk/eventlog/LogAction.h"
#include "sdk/request/Http2.h"

#include <optional>
#include <string>

namespace ZUB {

/// Reports the steps of log-ins and purchases to the log collector, as far as its configuration asks for them.
/// Callers mask their secrets first. Nothing here throws. Main thread.
class UploadLogUtil
{
public:
    static UploadLogUtil& Instance();
    /// The same for all records of one run.
    static const std::string& TraceId();

    /// Fetches the configuration and then, if asked, uploads the records that wait.
    void SetLogConfig(bool isUploadBatch);
    bool IsLogEnabled() const { return m_IsLogEnabled; }
    /// Switches both channels off until the next configuration.
    void Reset();

    /// Sends one event now. If that fails, it is lost.
    void UploadCallback(const std::string& action, const std::string& code, const std::string& msg,
                        const std::string& platform, const std::optional<std::string>& extensionParam = {}) const;
    /// Keeps one record on disk for the next start.
    void SaveBatchLog(const std::string& action, const std::string& msg, const std::string& platform) const;
    /// A record leaves the disk only when the collector has taken its batch.
    void UploadBatchLog() const;

private:
    void ApplyConfig(const std::string& content, bool isUploadBatch);

    bool m_IsLogEnabled = false;
    bool m_IsBatchLogEnabled = false;
};

} // namespace ZUB
