#pragma once

#include "base/math/Color.h"
#include "base/math/RectInt.h"
#include "map/Fwd.h"

namespace engine {
class Material;
} // namespace engine

namespace QEL::Map {

/// The one outline of a rectangle that the territory editor shows: a band just inside its border with rounded
/// corners, rebuilt on each call. Main thread only.
class TerritoryEditorLine
{
public:
    static TerritoryEditorLine& GetInstance();

    /// Nothing is drawn until the outline has a parent.
    void SetEditorParent(const Ref<Node>& parent) { editorGameObjectParent = parent; }
    /// `lineHeight` is the band's width, `density` the repeats of its pattern every 10 units. The outline material
    /// takes both colours, for every later user too.
    void DrawEditorLine(const RectInt& rect, Color colorSet, Color outlineColorSet, float lineHeight = 4,
                        float density = 3);
    void DeleteDrawEditorLine();

    const Ref<Node>& editorGameObject() const { return mEditorGameObject; }

    int point_count = 6;
    Ref<Node> editorGameObjectParent;

private:
    Ptr<Material> objClone;
    Ref<Node> mEditorGameObject;
};

} // namespace QEL::Map
