#include "engine/render/Graphics.h"

#include "base/files/File.h"
#include "engine/host/Screen.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlDevice.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

int IndexOfPass(const Shader& shader, int number)
{
    const std::vector<ShaderPass>& passes = shader.Source().Passes;
    const auto pass = std::ranges::find(passes, number, &ShaderPass::Number);
    if (pass == passes.end()) {
        throw std::invalid_argument("shader '" + shader.Name() + "' has no pass " + std::to_string(number));
    }
    return static_cast<int>(pass - passes.begin());
}

} // namespace

void Graphics::DrawMeshInstanced(Ptr<Mesh> mesh, int subMesh, Ptr<Material> material,
                                 std::span<const Matrix4x4> transforms, int layer, MaterialPropertyBlock block)
{
    if (mesh && material && !transforms.empty()) {
        RenderScene::I().Add(InstancedDraw{std::move(mesh),
                                           subMesh,
                                           std::move(material),
                                           {transforms.begin(), transforms.end()},
                                           std::move(block),
                                           layer});
    }
}

void Graphics::Blit(const Ptr<Texture>& source, const Ptr<RenderTexture>& destination)
{
    Blit(source, destination, Material::Default(BuiltinShaders::kCopyName));
}

void Graphics::Blit(const Ptr<Texture>& source, const Ptr<RenderTexture>& destination, const Ptr<Material>& material,
                    int passNumber)
{
    // With no view values the matrices are the identity, so this quad fills the target.
    static const Ptr<Mesh> wholeTarget = MakeQuad({-1, -1}, {1, 1});
    DrawCall call;
    call.Geometry = wholeTarget.Get();
    call.Surface = material.Get();
    call.Pass = IndexOfPass(*material->GetShader(), passNumber);
    call.MainTexture = source.Get();
    if (GlDevice* device = GlDevice::Current()) {
        destination->Gpu().BindForDrawing();
        if (destination->HasDepth()) {
            device->Clear(std::nullopt);
        }
        device->Draw(call, {});
    }
}

void Graphics::DrawMeshNow(const Ptr<Mesh>& mesh, const Ptr<Material>& material, int passNumber,
                           const Ptr<RenderTexture>& destination)
{
    DrawCall call;
    call.Geometry = mesh.Get();
    call.Surface = material.Get();
    call.Pass = IndexOfPass(*material->GetShader(), passNumber);
    if (GlDevice* device = GlDevice::Current()) {
        destination->Gpu().BindForDrawing();
        device->Draw(call, {});
    }
}

void Graphics::Clear(const Ptr<RenderTexture>& destination, bool depth, const std::optional<Color>& color)
{
    GlDevice* device = GlDevice::Current();
    if (device == nullptr || !destination || (!color && !(depth && destination->HasDepth()))) {
        return;
    }
    destination->Gpu().BindForDrawing();
    device->Clear(color);
}

void Graphics::CopyFrame(const Ptr<RenderTexture>& destination)
{
    if (GlDevice* device = GlDevice::Current()) {
        device->Frame().CopyTo(destination->Gpu());
    }
}

Ptr<Texture2D> Graphics::CaptureFrame()
{
    GlDevice* device = GlDevice::Current();
    const Ptr<Texture2D> picture =
        device != nullptr ? device->Frame().ReadPixels() : New<Texture2D>(Screen::Width(), Screen::Height());
    const std::span<std::uint8_t> bytes = picture->EditBytes();
    for (std::size_t alpha = 3; alpha < bytes.size(); alpha += 4) {
        bytes[alpha] = 255;
    }
    return picture;
}

void Graphics::SaveScreenshot(std::string_view path)
{
    File::WriteBytes(path, CaptureFrame()->EncodePng());
}

std::string Graphics::DeviceName()
{
    return GlDevice::Current() != nullptr ? GlDevice::Current()->DriverName() : "";
}

bool Graphics::IsSoftwareDevice()
{
    return GlDevice::Current() != nullptr && GlDevice::Current()->IsSoftware();
}

} // namespace engine
