#pragma once

#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/core/CoreTest.h"
#include "support/engine/BakedContent.h"
#include "support/engine/Finger.h"

#include <optional>
#include <string>
#include <string_view>

namespace test {

/// A test of widgets outside any window, on a canvas on which one unit is one pixel.
class WidgetTest : public CoreTest
{
public:
    WidgetTest();

    /// Bakes `yaml` with the shared pieces, and puts its template "Sample" on the screen.
    void Show(std::string_view yaml);

    base::Ref<engine::Node> NodeAt(std::string_view path) const;
    template <class T>
    base::Ref<T> At(std::string_view path) const
    {
        return NodeAt(path)->GetComponent<T>();
    }
    bool IsShown(std::string_view path) const { return NodeAt(path)->ActiveInHierarchy(); }
    /// The node's mesh, with all changes so far.
    const engine::UiVertexBuffer& MeshAt(std::string_view path) const;

    void Tap(std::string_view path) { Thumb.Tap(NodeAt(path)); }
    /// Drags from the middle of a node, and comes to rest before it lets go.
    void Drag(std::string_view path, base::Vector2 offset);

    /// How often a sound event was posted.
    static int Heard(std::string_view eventName);

    base::Ref<engine::Node> Sample;
    Finger Thumb{[this] { Step(); }};

private:
    std::optional<BakedContent> m_Content;
};

} // namespace test
