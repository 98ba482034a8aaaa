#pragma once

#include "base/log/Log.h"

namespace DebugConosle {

/// Stands in front of the engine's log: while the console is not set up it drops every message, otherwise it
/// forwards to the handler that it replaced. Installed once, for the run of the engine; any thread may log.
class CustomLogHandler final : public base::LogHandler
{
public:
    /// Installs the filter; a second call does nothing.
    static void Init();
    static bool IsInstalled();
    /// Gives the log back to the handler that `Init` replaced, as the end of the run of the engine does.
    static void Uninstall();

    void Handle(const base::LogMessage& message) override;

private:
    static base::LogHandler* s_Kept;
};

} // namespace DebugConosle
