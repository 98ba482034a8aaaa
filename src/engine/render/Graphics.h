#pragma once

#include "base/math/Color.h"
#include "base/math/Matrix4x4.h"
#include "base/object/Ptr.h"
#include "engine/render/RenderState.h"
#include "engine/render/ShaderValues.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture2D;

/// One request made of `Graphics` while it records: what was drawn, with which shader's pass, into which targets.
struct GraphicsCall
{
    enum class Kind
    {
        Blit,
        DrawMesh,
        Clear,
    };
    Kind What = Kind::Blit;
    /// Empty for a clear.
    std::string Shader;
    int Pass = 0;
    /// The names of the colour targets, in output order.
    std::vector<std::string> Targets;
    /// The source of a blit.
    Ptr<Texture> Source;
    /// The first target's size.
    int Width = 0;
    int Height = 0;
    std::optional<Color> ClearColor;
};

/// Drawing and copying on request, outside the renderers. Without a GL context it does nothing but record, when asked
/// to. Main thread only.
class Graphics
{
public:
    /// From now on every blit, mesh drawn now and clear is also written down, with or without a GL context.
    static void StartRecording();
    /// Stops, and hands over what was written down.
    static std::vector<GraphicsCall> StopRecording();

    /// Has every camera that sees the layer draw the mesh at each transform, in one call and in this frame only.
    static void DrawMeshInstanced(Ptr<Mesh> mesh, int subMesh, Ptr<Material> material,
                                  std::span<const Matrix4x4> transforms, int layer = 0,
                                  MaterialPropertyBlock block = {}, ShadowCastingMode shadows = ShadowCastingMode::On);

    /// Stretches the source over the destination, now: as it is, or as "_MainTex" of the material's pass with that
    /// number. No destination is the frame. Throws std::invalid_argument when the shader has no such pass.
    static void Blit(const Ptr<Texture>& source, const Ptr<RenderTexture>& destination);
    static void Blit(const Ptr<Texture>& source, const Ptr<RenderTexture>& destination, const Ptr<Material>& material,
                     int passNumber = 0);

    /// The same into several colour targets at once, output i of the pass into target i, with the depth buffer of
    /// `depth` when it is given and has one. The targets share the first one's size.
    static void Blit(const Ptr<Texture>& source, std::span<const Ptr<RenderTexture>> colors,
                     const Ptr<RenderTexture>& depth, const Ptr<Material>& material, int passNumber);

    /// Draws a mesh now into the destination, with the pass of that number and no view values: its vertex stage
    /// places it on the target. Throws std::invalid_argument when the shader has no such pass.
    static void DrawMeshNow(const Ptr<Mesh>& mesh, const Ptr<Material>& material, int passNumber,
                            const Ptr<RenderTexture>& destination);
    /// The same into several colour targets at once, first cleared to `clear` when it is given.
    static void DrawMeshNow(const Ptr<Mesh>& mesh, const Ptr<Material>& material, int passNumber,
                            std::span<const Ptr<RenderTexture>> colors, const Ptr<RenderTexture>& depth,
                            const std::optional<Color>& clear);

    /// Clears the texture now: its colour when one is given, its depth when asked and it has one.
    static void Clear(const Ptr<RenderTexture>& destination, bool depth, const std::optional<Color>& color);

    /// Stretches what has been drawn of the frame over the destination. At the end of a frame, that is all of it.
    static void CopyFrame(const Ptr<RenderTexture>& destination);
    /// The frame that was drawn last, opaque; none when it could not be read, as without a GL context.
    static Ptr<Texture2D> CaptureFrame();
    /// Writes that frame as a PNG file. Throws IoError, or runtime_error when the frame could not be read.
    static void SaveScreenshot(std::string_view path);

    /// The name of the GPU or the software renderer; empty without a context.
    static std::string DeviceName();
    static bool IsSoftwareDevice();
};

} // namespace engine
