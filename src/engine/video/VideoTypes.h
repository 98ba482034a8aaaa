#pragma once

namespace engine {

void RegisterVideoTypes();

} // namespace engine
