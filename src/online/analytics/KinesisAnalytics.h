#pragma once

#include "online/Fwd.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace QEL {

class DefaultKinesisProcessor;
class IdentityPoolCredentials;
class RecordStreamClient;

/// The start of the record stream: it makes the client from the settings, on a worker, and then the one processor.
/// Main thread.
class KinesisAnalytics
{
public:
    /// Every error line of the record stream holds one of these, so that the remote log can leave them out.
    static constexpr std::string_view LogMarks[] = {"[KinesisAnalytics]", "[DefaultKinesisProcessor]",
                                                    "[BatchKinesisProcessor]", "InitKinesis", "Some Param is Null!"};

    static inline std::string KinesisPoolId = "YourIdentityPoolId";
    static inline std::string KinesisRegion = "us-east-1";
    static inline std::string KinesisCognitoIdentityRegion = "us-east-1";

    /// Once; returns at once, and the processor comes in a later update. Needs the SDK's root object.
    static void Init();
    /// Null until the start has finished.
    static std::shared_ptr<RecordStreamClient> KinesisClient();
    static std::shared_ptr<IdentityPoolCredentials> KinesisCredentials();
    /// Any thread.
    static std::shared_ptr<DefaultKinesisProcessor> Processor();
    static void KinesisCachedRecordUpdate(float /*unused*/);

    /// Forgets the client and the processor, as a new process would. The cache files stay.
    static void Reset();

    /// Whether a line of the log is one of the stream's own: by its text, the file that wrote it, or because the
    /// analytics or the remote log wrote it while doing their own work on this thread (`OwnWork`).
    static bool IsOwnLogLine(std::string_view text, std::string_view file = {});

    /// Marks the work of the analytics and the remote log on this thread for as long as it lives, so that what fails
    /// in it, in whatever code, is logged but never comes back as a record of its own, which would fail again.
    class OwnWork
    {
    public:
        OwnWork();
        ~OwnWork();
        OwnWork(const OwnWork&) = delete;
        OwnWork& operator=(const OwnWork&) = delete;

        static bool IsRunning();
    };
};

/// The stream's diagnostics, on while the analytics debug switch is.
class KinesisAnalyticsLogger
{
public:
    /// Whether the developer console is set up; the boot installs it.
    static inline std::function<bool()> HasDebugConsole;

    /// Null while the analytics' debug switch is off or the developer console is not set up.
    static KinesisAnalyticsLogger* I();

    void Log(std::string_view info) const;
};

} // namespace QEL
