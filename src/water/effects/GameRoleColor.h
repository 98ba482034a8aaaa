#pragma once

#include "water/Fwd.h"

#include "base/math/Color.h"
#include "base/math/Vector4.h"
#include "engine/render/PropertyId.h"
#include "engine/scene/Component.h"

namespace engine {
class Renderer;
} // namespace engine

namespace HVN {

/// Tints a model through its renderer's own shader values: three colours for the red, green and blue channels of the
/// model's mask, a vector of counts and the mask switch. Main thread only.
class GameRoleColor : public engine::Component
{
public:
    static void RegisterType();

    /// Writes the colours into the renderer's property block, keeping the block's other values. Without a renderer
    /// it does nothing.
    void SetCol();

    base::Color RCol = base::Color::White;
    base::Color GCol = base::Color::White;
    base::Color BCol = base::Color::White;
    base::Vector4 CountInfo{1, 1, 0, 0};
    bool IsMask = true;
    /// The model's renderer; at start the one on the same object, unless one is set.
    base::Ref<engine::Renderer> Render;

protected:
    void Start() override;

private:
    engine::PropertyId m_RColId{"_RCol"};
    engine::PropertyId m_GColId{"_GCol"};
    engine::PropertyId m_BColId{"_BCol"};
    engine::PropertyId m_CountInfoId{"_CountInfo"};
    engine::PropertyId m_IsMaskId{"_IsMask"};
};

} // namespace HVN
