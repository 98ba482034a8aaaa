#pragma once

#include "engine/ui/rect/UiComponent.h"

namespace engine {

class Graphic;
class UiVertexBuffer;

/// Changes the mesh of the graphic on the same node after the graphic has filled it. Enabled effects run in the
/// order of the node's components.
class MeshEffect : public UiComponent
{
public:
    static void RegisterType();

    virtual void ModifyMesh(UiVertexBuffer& buffer) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    Ref<Graphic> GetGraphic() const;
    /// For a setting that changed.
    void SetGraphicDirty();
};

} // namespace engine
