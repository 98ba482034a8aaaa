/*
 * Places a node's qualifying children on an arc centred on one direction. Start lays them out
 * once; Update counts them again and repeats the layout when the count differs from the stored
 * one, so a new radius or angle alone needs a call to RefreshLayout.
 */
#include "script/widgets/CircleLayoutGroup.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"

#include <cmath>
#include <numbers>

namespace Q7::ScriptCore {

void CircleLayoutGroup::RegisterType()
{
    Reflect<CircleLayoutGroup, Component>("CircleLayoutGroup")
        .Field("radius", &CircleLayoutGroup::radius)
        .Field("angleDelta", &CircleLayoutGroup::angleDelta)
        .Field("startDirection", &CircleLayoutGroup::startDirection)
        .Field("autoRefresh", &CircleLayoutGroup::autoRefresh)
        .Field("controlChildSize", &CircleLayoutGroup::controlChildSize)
        .Field("childSize", &CircleLayoutGroup::childSize)
        .Field("cacheChildCount", &CircleLayoutGroup::cacheChildCount);
}

std::vector<Ref<Node>> CircleLayoutGroup::ValidChildren() const
{
    std::vector<Ref<Node>> valid;
    for (const Ptr<Node>& child : GetNode()->Children()) {
        if (child->ActiveSelf() && child->LocalScale().x > 0 && child->LocalScale().y > 0) {
            valid.emplace_back(child);
        }
    }
    return valid;
}

void CircleLayoutGroup::RefreshLayout()
{
    const std::vector<Ref<Node>> children = ValidChildren();
    const int n = static_cast<int>(children.size());
    cacheChildCount = n;
    for (int i = 0; i < n; ++i) {
        // Directions 0 and 1 hand out the slots backwards, so with a positive angleDelta the first
        // child gets the largest angle; from 2 on it gets the smallest.
        const int slot = startDirection > 1 ? i : n - 1 - i;
        // Three children, angleDelta 30 and direction 1: slots 2, 1 and 0 give 90 + 60 - 30 = 120,
        // then 90 and 60 degrees.
        const float degrees = static_cast<float>(startDirection) * 90 + angleDelta * static_cast<float>(slot) -
                              angleDelta * static_cast<float>(n - 1) / 2;
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        RectTransform* rect = RectTransform::Of(*children[i]);
        // A child without a rect still uses up its slot, which leaves a gap.
        if (!rect) {
            continue;
        }
        rect->SetAnchoredPosition({radius * std::cos(radians), radius * std::sin(radians)});
        if (controlChildSize) {
            rect->SetSizeDelta(childSize);
        }
    }
}

void CircleLayoutGroup::Start()
{
    cacheChildCount = GetNode()->ChildCount();
    RefreshLayout();
}

void CircleLayoutGroup::Update()
{
    if (autoRefresh && static_cast<int>(ValidChildren().size()) != cacheChildCount) {
        RefreshLayout();
    }
}

} // namespace Q7::ScriptCore
