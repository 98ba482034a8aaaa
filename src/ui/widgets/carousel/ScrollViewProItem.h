#pragma once

#include "base/math/Color.h"
#include "core/Fwd.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Graphic;
}

namespace QEL::UI {

/// Sits on an item of a carousel, and fades the item's graphics as it moves to the back. Main thread only.
class ScrollViewProItem : public Component
{
public:
    static void RegisterType();

    /// Finds the graphics of `colorControlList`. Skew images keep their colour.
    void init();
    void SetColor(Color color);

    std::vector<Ref<Node>> colorControlList;
    /// Whether drags on its node turn the carousel above it.
    bool autoFindEnchanceScollView = false;
    /// Grows towards the front. The carousel sets it, for an owner that sorts the items.
    int depth = -1;

protected:
    void Start() override;

private:
    std::vector<Ref<Graphic>> m_Tinted;
};

} // namespace QEL::UI
