/*
 * Moves the node only when Set is called; changing the stored position alone moves nothing.
 */
#include "map/editor/PositionSetter.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"

namespace QEL::Map {

void PositionSetter::RegisterType()
{
    Reflect<PositionSetter, Component>("PositionSetter").Field("position", &PositionSetter::position);
}

void PositionSetter::Set()
{
    GetNode()->SetPosition(position);
}

} // namespace QEL::Map
