/*
 * Keeps one list of nodes and components that are to be destroyed, each with the scaled time at
 * which it is due. `DestroyDue` destroys those whose time has come, and `DestroyAllDoomed` empties
 * the list whatever the time. Both go through `DestroyImmediate`, which passes over an empty
 * reference.
 */
#include "engine/scene/Destroy.h"

#include "base/object/Immortal.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

// One of the two references is null, so both can be handed to `DestroyImmediate` without asking
// which kind it is.
struct Doomed
{
    Ref<Node> TheNode;
    Ref<Component> TheComponent;
    double DueTime;
};

std::vector<Doomed>& TheDoomed()
{
    return Immortal<std::vector<Doomed>>();
}

} // namespace

void Destroy(const Ref<Node>& node, float delay)
{
    // At scaled time 10 a delay of 2 makes it due at 12; a delay of 0 is due at the next
    // `DestroyDue`.
    TheDoomed().push_back({node, nullptr, Time::ScaledTime() + delay});
}

void Destroy(const Ref<Component>& component, float delay)
{
    TheDoomed().push_back({nullptr, component, Time::ScaledTime() + delay});
}

void DestroyImmediate(const Ref<Node>& node)
{
    if (node) {
        node->DestroyNow();
    }
}

void DestroyImmediate(const Ref<Component>& component)
{
    if (component) {
        component->DestroyNow();
    }
}

void detail::DestroyDue()
{
    // What the destroy callbacks doom is appended, and goes in this same pass.
    std::vector<Doomed>& doomed = TheDoomed();
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (doomed[i].DueTime <= Time::ScaledTime()) {
            // Taken out of the list first, because a callback that dooms more may move the list's
            // memory.
            const Doomed due = std::move(doomed[i]);
            DestroyImmediate(due.TheNode);
            DestroyImmediate(due.TheComponent);
        }
    }
    std::erase_if(doomed, [](const Doomed& entry) { return !entry.TheNode && !entry.TheComponent; });
}

void detail::DestroyAllDoomed()
{
    // Moved out first: a destroy callback may doom more, which goes in the next round.
    while (!TheDoomed().empty()) {
        const std::vector<Doomed> doomed = std::exchange(TheDoomed(), {});
        for (const Doomed& due : doomed) {
            DestroyImmediate(due.TheNode);
            DestroyImmediate(due.TheComponent);
        }
    }
}

} // namespace engine
