#pragma once

#include "core/module/SingletonModule.h"
#include "protocol/messages/Fwd.h"

namespace Q7::ScriptGame {

/// Floats the server's tips and log lines. It hears them exactly while it is active. A module; main thread only.
class TipMgr final : public QEL::SingletonActivableModule<TipMgr>
{
public:
    void SetActive(bool active) override;

    /// The text of the tip's row in the table `Tip`; none for an id without a row.
    void OnTipNtf(const cspb::TipNtf& ntf);
    /// Logs the line at its level, exactly "debug", "info", "warn" or "error", and floats it whatever the level.
    void OnServerLogNtf(const cspb::ServerLogNtf& ntf);
};

} // namespace Q7::ScriptGame
