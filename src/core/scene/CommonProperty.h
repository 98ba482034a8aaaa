#pragma once

#include "base/containers/OrderedMap.h"
#include "core/Fwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace QEL {

/// Free-form settings that content attaches to a node.
class CommonProperty : public Component
{
public:
    OrderedMap<std::string, std::string> Properties;
};

} // namespace QEL
