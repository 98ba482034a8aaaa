#pragma once

#include "core/Fwd.h"
#include "engine/ui/graphics/MaskableGraphic.h"
#include "engine/ui/graphics/UiVertex.h"

#include <array>
#include <vector>

namespace QEL::UI {

class QELSpriteAsset;

/// The quads of sprites in texts.
using MeshInfo = std::vector<std::array<UiVertex, 4>>;

/// Draws, in one mesh, all sprites of one sheet that the texts of a `QELTextManager` show. Main thread only.
class QELSpriteGraphic : public MaskableGraphic
{
public:
    static void RegisterType();

    void SetMeshInfo(MeshInfo quads);

    Ptr<Texture> MainTexture() const override;

    Ptr<QELSpriteAsset> MQELSpriteAsset;

protected:
    void FillMesh(UiVertexBuffer& buffer) override;

private:
    MeshInfo m_MeshInfo;
};

} // namespace QEL::UI
