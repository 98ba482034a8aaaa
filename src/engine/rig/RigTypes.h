#pragma once

namespace engine {

void RegisterRigTypes();

} // namespace engine
