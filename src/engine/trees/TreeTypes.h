#pragma once

namespace engine {

void RegisterTreeTypes();

} // namespace engine
