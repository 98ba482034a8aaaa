#pragma once

#include "base/object/Ref.h"
#include "engine/scene/Node.h"

#include <cstdint>

namespace test {

/// The item that the story's choice window lists for an option (by its config id), or none while the window lists no
/// such option. The window must be open.
base::Ref<engine::Node> ShownChoiceOption(std::int32_t option);

} // namespace test
