#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "engine/ui/graphics/MeshEffect.h"

#include <vector>

namespace engine {

/// Draws a shifted copy of the graphic behind it, in one colour that fades with the graphic.
class Shadow : public MeshEffect
{
public:
    static void RegisterType();

    Vector2 Distance() const { return m_Distance; }
    void SetDistance(Vector2 distance);

    /// A mesh too large to be copied stays as it is.
    void ModifyMesh(UiVertexBuffer& buffer) override;

protected:
    /// One for each copy.
    virtual std::vector<Vector2> Offsets() const { return {m_Distance}; }

private:
    Color m_Color{0, 0, 0, 0.5f};
    Vector2 m_Distance{1, -1};
};

/// Surrounds the graphic with copies of it.
class Outline : public Shadow
{
protected:
    std::vector<Vector2> Offsets() const override;
};

} // namespace engine
