/*
 * Records each call as a closure in m_Steps that owns copies of its arguments, and Execute calls
 * them in order. Captured Ptrs hold their textures and materials until Clear or the buffer's end.
 */
#include "engine/render/CommandBuffer.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace engine {

void CommandBuffer::SetGlobalFloat(PropertyId name, float value)
{
    m_Steps.emplace_back([name, value] { Shader::Globals().SetFloat(name, value); });
}

void CommandBuffer::SetGlobalVector(PropertyId name, const Vector4& value)
{
    m_Steps.emplace_back([name, value] { Shader::Globals().SetVector(name, value); });
}

void CommandBuffer::SetGlobalTexture(PropertyId name, Ptr<Texture> value)
{
    m_Steps.emplace_back([name, value = std::move(value)] { Shader::Globals().SetTexture(name, value); });
}

void CommandBuffer::DrawFullScreen(Ptr<RenderTexture> destination, Ptr<Material> material, int pass,
                                   std::optional<Color> clear)
{
    m_Steps.emplace_back([destination = std::move(destination), material = std::move(material), pass, clear] {
        // Both calls happen at replay. Without a colour the destination is not cleared here, so a
        // blending pass can build on its picture.
        if (clear) {
            Graphics::Clear(destination, false, clear);
        }
        Graphics::Blit(nullptr, destination, material, pass);
    });
}

void CommandBuffer::ReleaseTemporary(Ptr<RenderTexture> texture)
{
    // Record this after the last step that uses the texture, since steps run strictly in order.
    m_Steps.emplace_back([texture = std::move(texture)] { RenderTexture::ReleaseTemporary(texture); });
}

void CommandBuffer::Execute() const
{
    for (const std::function<void()>& step : m_Steps) {
        step();
    }
}

} // namespace engine
