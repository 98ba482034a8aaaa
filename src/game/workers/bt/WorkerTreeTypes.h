#pragma once

namespace Q7::ScriptGame::Worker {

/// The workers' tree nodes and their enumerations, the figure's event component: for content.
void RegisterWorkerTreeTypes();

} // namespace Q7::ScriptGame::Worker
