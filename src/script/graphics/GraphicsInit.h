#pragma once

#include "core/quality/RenderQuality.h"
#include "engine/scene/Component.h"
#include "script/Fwd.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
}

namespace Q7::ScriptCore {

/// Applies the quality level to the renderer, and decides how the cameras are stacked: the UI over a world, or the UI
/// alone while a window hides the world. The first scene has one, which lives on. Main thread only.
class GraphicsInit final : public Component
{
public:
    /// Each level's pipeline settings lie there among the built-in resources, named by this and the level's suffix.
    static constexpr std::string_view PipelineSettingsFolder = "PipelineSettings";
    static constexpr std::string_view PipelineSettingsName = "Q7_Pipeline";

    static void RegisterType();
    static Ref<GraphicsInit> I();

    void ApplyQuality(RenderQuality quality);

    /// While this is on, only forced calls change the stacking. Switching it off decides afresh.
    static void SetSpecialCameraMode(bool isSpecial);
    static bool IsInSpecialCameraMode();
    static void UpdateCameraRenderingMode(bool force = false);

    // Unless forced, each does nothing when it was the last to be set up. The latter two need their camera.
    static void SetupUICameraRenderingOnly(bool force = false);
    static void SetupMapCameraRendering(bool force = false);
    /// Also moves the audio listener to the main camera.
    static void SetupMainCameraRendering(bool force = false);

    /// The names of the shaders whose detail follows the quality.
    std::vector<std::string> ShaderLODList;

private:
    void Awake() override;
    void Start() override;
    void OnQualityChanged(RenderQuality /*from*/, RenderQuality to) { ApplyQuality(to); }
};

} // namespace Q7::ScriptCore
