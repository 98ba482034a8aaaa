#pragma once

#include "base/math/Color.h"
#include "base/math/Vector4.h"
#include "base/object/Ptr.h"
#include "engine/Fwd.h"
#include "engine/render/PropertyId.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Material;
class RenderTexture;
class Texture;

/// Drawing recorded now and carried out later, in order, when the list runs. Main thread only.
class CommandBuffer
{
public:
    explicit CommandBuffer(std::string name = "") : Name(std::move(name)) {}

    void SetGlobalFloat(PropertyId name, float value);
    void SetGlobalVector(PropertyId name, const Vector4& value);
    void SetGlobalTexture(PropertyId name, Ptr<Texture> value);
    /// Draws the pass over the whole destination, first cleared to `clear` when one is given.
    void DrawFullScreen(Ptr<RenderTexture> destination, Ptr<Material> material, int pass,
                        std::optional<Color> clear = std::nullopt);
    /// Gives a temporary texture back to the pool, when the list runs.
    void ReleaseTemporary(Ptr<RenderTexture> texture);

    /// Runs everything recorded, which stays recorded.
    void Execute() const;
    void Clear() { m_Steps.clear(); }
    std::size_t Size() const { return m_Steps.size(); }

    std::string Name;

private:
    std::vector<std::function<void()>> m_Steps;
};

} // namespace engine
