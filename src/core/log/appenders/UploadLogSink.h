#pragma once

#include "core/log/LogAppenderContext.h"
#include "core/log/appenders/ILogSink.h"
#include "core/log/appenders/LogFragments.h"

namespace QEL {

/// The appender "s3": gathers fragments of its own and uploads them to an object store. An archive is deleted once the
/// store has it; without credentials, or after a failure, it waits on the disk, also for a later run, among the newest
/// `MaxFragments`: older ones give way, so that a store that stays away does not fill the disk with a log.
class UploadLogSink final : public ILogSink
{
public:
    void Configure(const LogAppenderContext& context) override;
    void Write(std::span<const std::string> lines) override;
    void Maintain() override;

private:
    void Upload(const std::string& archive) const;

    LogAppenderContext m_Context;
    LogFragments m_Fragments;
    TimeSpan m_NextAttempt;
};

} // namespace QEL
