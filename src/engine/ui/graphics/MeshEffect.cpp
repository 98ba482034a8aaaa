/*
 * Marks the graphic on the same node dirty when the effect is enabled or disabled, so that its
 * mesh is filled afresh with or without the effect. A node without a graphic is left alone.
 */
#include "engine/ui/graphics/MeshEffect.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

void MeshEffect::RegisterType()
{
    Reflect<MeshEffect, UiComponent>("MeshEffect");
}

void MeshEffect::OnEnable()
{
    UiComponent::OnEnable();
    SetGraphicDirty();
}

void MeshEffect::OnDisable()
{
    SetGraphicDirty();
    UiComponent::OnDisable();
}

Ref<Graphic> MeshEffect::GetGraphic() const
{
    return GetNode()->GetComponent<Graphic>();
}

void MeshEffect::SetGraphicDirty()
{
    if (const Ref<Graphic> graphic = GetGraphic()) {
        graphic->SetVerticesDirty();
    }
}

} // namespace engine
