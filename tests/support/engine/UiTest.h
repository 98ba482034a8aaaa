#pragma once

#include "base/math/Color.h"
#include "base/math/Rect.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Finger.h"

#include <string>

namespace test {

/// A test with an event system, a finger, and an overlay canvas on which one unit is one pixel.
class UiTest : public EngineTest
{
public:
    /// A root canvas with a raycaster.
    static base::Ref<engine::Canvas> AddCanvas(std::string name, int sortingOrder = 0);
    /// A node whose rectangle is `area`, measured from the bottom left of the parent's. Its pivot is its centre.
    static base::Ref<engine::Node> AddRect(const base::Ref<engine::Node>& parent, std::string name, base::Rect area);
    /// The same with a plain image, which pointers hit.
    static base::Ref<engine::Node> AddImage(const base::Ref<engine::Node>& parent, std::string name, base::Rect area,
                                            base::Color color = base::Color::White);
    static engine::RectTransform& RectOf(const base::Ref<engine::Node>& node);

    /// The name of the node that a touch at the point would hit, or an empty text.
    std::string HitAt(base::Vector2 point) const;

    base::Ref<engine::EventSystem> Events;
    /// The node of the overlay canvas.
    base::Ref<engine::Node> Root;
    Finger Thumb{[this] { Step(); }};

protected:
    /// An override must call this one first.
    void SetUp() override;
};

} // namespace test
