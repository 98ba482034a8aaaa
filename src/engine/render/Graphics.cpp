/*
 * Draws at once into render textures or the frame, queues instanced meshes for the cameras, and
 * reads the frame back. Blit, DrawMeshNow and Clear note themselves in the recording, if one is
 * running, before they touch GL, so a recording also works without a device. DrawMeshInstanced
 * hands its work to RenderScene instead. The recording is a single list shared by all callers,
 * from StartRecording to StopRecording.
 */
#include "engine/render/Graphics.h"

#include "base/files/File.h"
#include "engine/host/Screen.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlTarget.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Callers name a pass by its Number, while a DrawCall needs its position in the list: with passes
// numbered 0 and 2, number 2 gives index 1. Since this runs before Record, a wrong number throws
// without leaving an entry.
int IndexOfPass(const Shader& shader, int number)
{
    const std::vector<ShaderPass>& passes = shader.Source().Passes;
    const auto pass = std::ranges::find(passes, number, &ShaderPass::Number);
    if (pass == passes.end()) {
        throw std::invalid_argument("shader '" + shader.Name() + "' has no pass " + std::to_string(number));
    }
    return static_cast<int>(pass - passes.begin());
}

// No value means that nothing is being recorded; an empty list means that recording runs but has
// no calls yet.
std::optional<std::vector<GraphicsCall>>& Recording()
{
    static std::optional<std::vector<GraphicsCall>> calls;
    return calls;
}

void Record(GraphicsCall::Kind kind, const Material* material, int pass, std::span<const Ptr<RenderTexture>> targets,
            const Ptr<Texture>& source = nullptr, const std::optional<Color>& clear = std::nullopt)
{
    std::optional<std::vector<GraphicsCall>>& calls = Recording();
    if (!calls) {
        return;
    }
    GraphicsCall call{.What = kind, .Pass = pass, .Source = source, .ClearColor = clear};
    if (material != nullptr && material->GetShader()) {
        call.Shader = material->GetShader()->Name();
    }
    for (const Ptr<RenderTexture>& target : targets) {
        call.Targets.push_back(target ? target->Name : "");
    }
    // The size is that of the first target. For a draw to the frame, whose target is null, the
    // size keeps its default.
    if (!targets.empty() && targets.front()) {
        call.Width = targets.front()->Width();
        call.Height = targets.front()->Height();
    }
    calls->push_back(std::move(call));
}

/// The draw call that each pass over the whole target makes; the quad fills it, as the matrices are the identity.
DrawCall WholeTargetCall(const Ptr<Texture>& source, const Ptr<Material>& material, int passNumber)
{
    // Kept for good because the call holds a plain pointer to it. Source and material are held the
    // same way, so the caller must keep them alive until the draw is done.
    static const Ptr<Mesh> wholeTarget = MakeQuad({-1, -1}, {1, 1});
    DrawCall call;
    call.Geometry = wholeTarget.Get();
    call.Surface = material.Get();
    call.Pass = IndexOfPass(*material->GetShader(), passNumber);
    call.MainTexture = source.Get();
    return call;
}

/// Binds the colour targets together for one draw; the framebuffer goes with the object.
class TargetsBinding
{
public:
    // Every colour target must be set. A depth texture that has no depth buffer counts as none.
    TargetsBinding(std::span<const Ptr<RenderTexture>> colors, const Ptr<RenderTexture>& depth)
    {
        std::vector<GlTarget*> targets;
        for (const Ptr<RenderTexture>& color : colors) {
            targets.push_back(&color->Gpu());
        }
        m_Framebuffer = GlTarget::BindTogether(targets, depth && depth->HasDepth() ? &depth->Gpu() : nullptr);
    }

private:
    // Has to live until the draw is over, so the binding must be a named variable in the scope of
    // the draw; a temporary would be gone before it.
    GlHandle m_Framebuffer;
};

} // namespace

void Graphics::StartRecording()
{
    // Starting again while a recording runs throws away what it held.
    Recording().emplace();
}

std::vector<GraphicsCall> Graphics::StopRecording()
{
    // Without a recording the result is an empty list, not an error.
    std::vector<GraphicsCall> calls = Recording().value_or(std::vector<GraphicsCall>());
    Recording().reset();
    return calls;
}

void Graphics::DrawMeshInstanced(Ptr<Mesh> mesh, int subMesh, Ptr<Material> material,
                                 std::span<const Matrix4x4> transforms, int layer, MaterialPropertyBlock block,
                                 ShadowCastingMode shadows)
{
    // Missing parts are ignored silently. An empty list must not get through, because DrawList
    // reads the first transform. The transforms are copied, so the caller's array may be a local
    // one, as in DebugDraw::Line.
    if (mesh && material && !transforms.empty()) {
        RenderScene::I().Add(InstancedDraw{std::move(mesh),
                                           subMesh,
                                           std::move(material),
                                           {transforms.begin(), transforms.end()},
                                           std::move(block),
                                           layer,
                                           shadows});
    }
}

void Graphics::Blit(const Ptr<Texture>& source, const Ptr<RenderTexture>& destination)
{
    Blit(source, destination, Material::Default(BuiltinShaders::kCopyName));
}

void Graphics::Blit(const Ptr<Texture>& source, const Ptr<RenderTexture>& destination, const Ptr<Material>& material,
                    int passNumber)
{
    const DrawCall call = WholeTargetCall(source, material, passNumber);
    Record(GraphicsCall::Kind::Blit, material.Get(), passNumber, std::span(&destination, 1), source);
    if (GlDevice* device = GlDevice::Current()) {
        // A null destination stands for the frame.
        if (!destination) {
            device->Frame().BindForDrawing();
        } else {
            destination->Gpu().BindForDrawing();
            // Clears the depth and leaves the colour, so that old depth cannot reject the quad
            // while a blending material still finds the picture beneath it.
            if (destination->HasDepth()) {
                device->Clear(std::nullopt);
            }
        }
        device->Draw(call, {});
    }
}

void Graphics::Blit(const Ptr<Texture>& source, std::span<const Ptr<RenderTexture>> colors,
                    const Ptr<RenderTexture>& depth, const Ptr<Material>& material, int passNumber)
{
    const DrawCall call = WholeTargetCall(source, material, passNumber);
    Record(GraphicsCall::Kind::Blit, material.Get(), passNumber, colors, source);
    GlDevice* device = GlDevice::Current();
    // Without colour targets nothing is drawn, though the call has been recorded. Unlike the blit
    // to one target, this one leaves the depth as it was.
    if (device != nullptr && !colors.empty()) {
        const TargetsBinding binding(colors, depth);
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
    Record(GraphicsCall::Kind::DrawMesh, material.Get(), passNumber, std::span(&destination, 1));
    if (GlDevice* device = GlDevice::Current()) {
        // Here the destination must not be null, unlike in Blit. Nothing is cleared, so the mesh
        // is added to what the target already holds.
        destination->Gpu().BindForDrawing();
        device->Draw(call, {});
    }
}

void Graphics::DrawMeshNow(const Ptr<Mesh>& mesh, const Ptr<Material>& material, int passNumber,
                           std::span<const Ptr<RenderTexture>> colors, const Ptr<RenderTexture>& depth,
                           const std::optional<Color>& clear)
{
    DrawCall call;
    call.Geometry = mesh.Get();
    call.Surface = material.Get();
    call.Pass = IndexOfPass(*material->GetShader(), passNumber);
    // A clear is recorded as an entry of its own ahead of the mesh, so one call can leave two
    // entries.
    if (clear) {
        Record(GraphicsCall::Kind::Clear, nullptr, 0, colors, nullptr, clear);
    }
    Record(GraphicsCall::Kind::DrawMesh, material.Get(), passNumber, colors);
    GlDevice* device = GlDevice::Current();
    if (device != nullptr && !colors.empty()) {
        const TargetsBinding binding(colors, depth);
        // Must follow the binding, as the device clears whatever targets are bound.
        if (clear) {
            device->Clear(*clear);
        }
        device->Draw(call, {});
    }
}

void Graphics::Clear(const Ptr<RenderTexture>& destination, bool depth, const std::optional<Color>& color)
{
    GlDevice* device = GlDevice::Current();
    // Returns before recording when there is nothing to clear: no destination, or no colour and no
    // depth that is both asked for and present.
    if (!destination || (!color && !(depth && destination->HasDepth()))) {
        return;
    }
    Record(GraphicsCall::Kind::Clear, nullptr, 0, std::span(&destination, 1), nullptr, color);
    if (device == nullptr) {
        return;
    }
    destination->Gpu().BindForDrawing();
    device->Clear(color);
}

void Graphics::CopyFrame(const Ptr<RenderTexture>& destination)
{
    // Leaves no entry in a recording, and does nothing without a device.
    if (GlDevice* device = GlDevice::Current()) {
        device->Frame().CopyTo(destination->Gpu());
    }
}

Ptr<Texture2D> Graphics::CaptureFrame()
{
    GlDevice* device = GlDevice::Current();
    // Null both without a device and when the pixels could not be read; callers have to check.
    const Ptr<Texture2D> picture = device != nullptr ? device->Frame().ReadPixels() : nullptr;
    if (!picture) {
        return nullptr;
    }
    const std::span<std::uint8_t> bytes = picture->EditBytes();
    // Alpha is the last of each pixel's four bytes, at 3, 7, 11 and so on. Whatever drawing left
    // there is overwritten, so the picture is opaque.
    for (std::size_t alpha = 3; alpha < bytes.size(); alpha += 4) {
        bytes[alpha] = 255;
    }
    return picture;
}

void Graphics::SaveScreenshot(std::string_view path)
{
    const Ptr<Texture2D> picture = CaptureFrame();
    // Also the case without a GL context, so this throws where CaptureFrame just returns null.
    if (!picture) {
        throw std::runtime_error("The frame could not be read for the screenshot " + std::string(path) + ".");
    }
    File::WriteBytes(path, picture->EncodePng());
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
