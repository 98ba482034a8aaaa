#include "engine/ui/controls/CaretGraphic.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/graphics/UiVertexBuffer.h"

namespace engine {

void CaretGraphic::RegisterType()
{
    Reflect<CaretGraphic, MaskableGraphic>("CaretGraphic");
}

void CaretGraphic::SetBoxes(std::vector<Rect> boxes)
{
    if (Assign(m_Boxes, std::move(boxes))) {
        SetVerticesDirty();
    }
}

void CaretGraphic::FillMesh(UiVertexBuffer& buffer)
{
    for (const Rect& box : m_Boxes) {
        buffer.AddQuad(box.Min(), box.Max(), GetColor(), Vector2::Zero, Vector2::One);
    }
}

} // namespace engine
