#pragma once

#include "core/Fwd.h"
#include "engine/scene/Component.h"

namespace QEL {

/// Keeps a node's stencil settings for the authoring tools. The client does not read them.
class StencilTool : public Component
{
public:
    float KeepStencilOp = 0;
    float KeepStencilID = 0;
    float KeepStencilComp = 0;
};

} // namespace QEL
