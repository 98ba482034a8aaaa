/*
 * Runs each copy in a Cloner of its own, so that no pairs carry over from one call to the next.
 */
#include "engine/reflect/Clone.h"

#include "engine/reflect/Cloner.h"

namespace engine {

Ptr<Object> CloneObject(const Object& original)
{
    return Cloner().CopyObject(original);
}

} // namespace engine
