#pragma once

#include "core/singleton/Singleton.h"
#include "game/Fwd.h"

namespace cspb {
class ExplorationResearchInfosNtf;
}

namespace Q7::ScriptGame::Exploration {

/// The entry to the exploration research window: it asks the server for the research levels and opens the window
/// with them when they come. Main thread only.
class ExplorationTechMgr final : public QEL::Singleton<ExplorationTechMgr>
{
public:
    /// Each call waits for an answer of its own; without one, the window does not open.
    void GotoExplorationTech();

private:
    void OnResearchInfos(const Ptr<cspb::ExplorationResearchInfosNtf>& ntf);
};

} // namespace Q7::ScriptGame::Exploration
