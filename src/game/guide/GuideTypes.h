#pragma once

namespace Q7::ScriptGame::Guide {

/// The guide's tree nodes, timeline clips and cut-scene assets.
void RegisterGuideTypes();
/// The guide's windows and the black screens; the boot registers them beside its own.
void RegisterGuideWindows();

} // namespace Q7::ScriptGame::Guide
