#pragma once

namespace engine {

void RegisterTimelineTypes();

} // namespace engine
