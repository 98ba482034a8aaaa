#pragma once

#include "base/object/CallbackList.h"
#include "base/object/Ptr.h"
#include "engine/Fwd.h"
#include "engine/render/DrawCall.h"

#include <vector>

namespace engine {

class Camera;
class PipelineSettings;

struct FrameStats
{
    int DrawCalls = 0;
    int Triangles = 0;
};

/// Draws frames: each base camera with its stack, by depth, then the overlay canvases. A camera that draws into the
/// screen is left out when a later one clears it, or covers it with an opaque graphic that fills the screen; its
/// listeners still hear of it. Without a GL context it does all but the drawing itself, events and the count of draw
/// calls included. Main thread only.
class RenderPipeline
{
public:
    /// The frame loop calls it in frames that are drawn. Call it between frames to draw the last one after all.
    static void DrawFrame();
    static void DrawCamera(Camera& camera);
    /// Draws over the frame as it stands, with world x and y taken as screen pixels from the bottom left.
    static void DrawScreen(const std::vector<DrawCall>& calls);

    /// Raised around each camera. A listener may move things, set shader values, blit and draw other cameras.
    static CallbackList<Camera&>& CameraBegins();
    /// While the listeners hear that a camera begins: whether its picture is drawn, or left out since a later camera
    /// covers it. What only that picture would show, a listener need not make.
    static bool IsPictureDrawn();
    static CallbackList<Camera&>& CameraEnds();
    /// Raised at the end of every frame drawn, after the overlay; a listener may draw over it all.
    static CallbackList<>& FrameEnds();

    /// Of the frame that was drawn last.
    static FrameStats Stats();

    /// Samples for each pixel of the frame; 1, the default, switches it off.
    static void SetAntiAliasing(int samples);

    /// How far from the camera shadows are drawn, in world units; 0, the default, draws them at any distance.
    static float ShadowDistance();
    static void SetShadowDistance(float distance);

    /// The settings of the current quality level; empty until some are set.
    static const Ptr<PipelineSettings>& Settings();
    /// Takes over the settings' values, which hold until something changes them or other settings come.
    static void SetSettings(Ptr<PipelineSettings> settings);
};

} // namespace engine
