/*
 * Shears the plain image's finished mesh about the centre of its rectangle.
 */
#include "ui/widgets/images/UISkewImage.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/graphics/UiVertexBuffer.h"

namespace QEL::UI {

void UISkewImage::RegisterType()
{
    Reflect<UISkewImage, Image>("UISkewImage").Field("Skew", &UISkewImage::m_Skew);
}

void UISkewImage::FillMesh(UiVertexBuffer& buffer)
{
    Image::FillMesh(buffer);
    const Rect area = PixelSnappedRect();
    for (int i = 0; i < buffer.VertexCount(); ++i) {
        UiVertex vertex = buffer.Vertex(i);
        // Across the rectangle both shares run from -0.5 to 0.5, and they are taken before the
        // vertex moves. With a skew of (20, 0) the top edge goes 10 right and the bottom edge 10
        // left.
        const float right = InverseLerp(area.XMin(), area.XMax(), vertex.Position.x) - 0.5f;
        const float up = InverseLerp(area.YMin(), area.YMax(), vertex.Position.y) - 0.5f;
        vertex.Position += Vector3(m_Skew.x * up, m_Skew.y * right, 0);
        buffer.SetVertex(i, vertex);
    }
}

} // namespace QEL::UI
