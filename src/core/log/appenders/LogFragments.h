#pragma once

#include "base/files/FileStream.h"
#include "base/time/TimeSpan.h"
#include "core/Fwd.h"

#include <optional>
#include <string>
#include <vector>

namespace QEL {

class LogAppenderContext;

/// A folder of log fragments: one open text file, and the finished ones as zip archives of which only the newest are
/// kept. For one thread; failures throw IoError.
class LogFragments
{
public:
    /// Moves to a subfolder of the context's log path. Fragments that an earlier run left open there are finished: the
    /// folder is one run's at a time, as the profile that holds it is.
    /// Without a log path, lines are dropped.
    void Configure(const LogAppenderContext& context, std::string_view subfolder);

    void Write(std::string_view line);

    /// Finishes the open fragment if it was begun at least so long ago.
    void FinishIfOlderThan(TimeSpan age);

    /// Oldest first.
    std::vector<std::string> Archives() const;

private:
    void Begin();
    void FinishAll();

    std::string m_Folder;
    int64_t m_FragmentBytes = 0;
    size_t m_MostArchives = 0;

    std::optional<FileStream> m_Open;
    int64_t m_Written = 0;
    TimeSpan m_BegunAt;
    int m_Sequence = 0;
};

} // namespace QEL
