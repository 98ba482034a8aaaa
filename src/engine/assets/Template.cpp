/*
 * Hands the template's root to the general node copy; the template must not be empty.
 */
#include "engine/assets/Template.h"

#include "engine/scene/Instantiate.h"

namespace engine {

Ref<Node> Instantiate(const Ptr<Template>& original, const Ref<Node>& parent)
{
    return Instantiate(original->Root(), parent);
}

} // namespace engine
