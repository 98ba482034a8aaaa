#pragma once

#include "core/Fwd.h"
#include "engine/ui/events/PointerData.h"

namespace QEL {

/// A listener delivered a click.
struct TEventOnUIClick
{
    /// The listener's node, or the node of its scroll filter when it has one.
    Ref<Node> Go;
    PointerData EventData;
};

} // namespace QEL
