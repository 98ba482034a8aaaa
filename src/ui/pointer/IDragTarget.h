#pragma once

#include "core/Fwd.h"

namespace engine {
struct PointerData;
} // namespace engine

namespace QEL {

/// A list or carousel that a `ScrollRectFilter` hands the drags that began on its items.
class IDragTarget
{
public:
    virtual void OnItemBeginDrag(PointerData& data) = 0;
    virtual void OnItemDrag(PointerData& data) = 0;
    virtual void OnItemEndDrag(PointerData& data) = 0;

protected:
    ~IDragTarget() = default;
};

} // namespace QEL
