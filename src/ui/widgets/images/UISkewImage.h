#pragma once

#include "core/Fwd.h"
#include "engine/ui/graphics/Image.h"

namespace QEL::UI {

/// An image that leans. Main thread only.
class UISkewImage : public Image
{
public:
    static void RegisterType();

    /// How far the top edge is shifted against the bottom one (x), and the right edge against the left one (y).
    Vector2 Skew() const { return m_Skew; }

protected:
    void FillMesh(UiVertexBuffer& buffer) override;

private:
    Vector2 m_Skew;
};

} // namespace QEL::UI
