#pragma once

#include "base/math/Curve.h"
#include "base/object/CallbackList.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <mutex>

namespace engine {
class Camera;
class Material;
class RenderTexture;
} // namespace engine

namespace QEL::Map {

/// A cross-fade of the picture for a ground's switch of detail level: it captures what the camera shows, then each
/// frame draws the camera's picture through its material, which blends the capture ("_Tex") with the live picture by
/// "_Strength". The strength rises by the first curve to its first ceiling, where the listener of `OnChangeTexture`
/// switches the scene and the new picture becomes "_Tex"; it then falls by the second curve below zero, and the fade
/// ends with `OnFinish`. The curves and the material come from the scene. Sits on the camera's node; main thread, but
/// the events may be subscribed from any thread.
class RadialFadingTransitionImpl final : public Component
{
public:
    static void RegisterType();

    /// Captures the present picture and starts the fade.
    void BlitTwoScreenshot();
    /// Draws the camera's picture into the destination, through the material while the fade runs; none is the frame.
    void OnRenderImage(const Ptr<RenderTexture>& source, const Ptr<RenderTexture>& destination);

    CallbackId AddChangeTextureListener(Action<> listener);
    CallbackId AddFinishListener(Action<> listener);

    bool running() const { return m_bStart; }
    float strength() const { return m_fStrength; }

    Curve m_NextCurve;
    Curve m_CurrentCurve;
    float m_fCurrnetStep = 1;
    float m_fCurrentCeiling = 0.15f;
    float m_fNextStep = 1;
    float m_fNextCeiling = 0.4f;
    Ptr<Material> m_Material;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Raise(CallbackList<>& event);

    Curve m_Curve;
    float m_fStep = 1;
    float m_fCeiling = 0.15f;
    Ptr<RenderTexture> m_RenderTexture;
    float m_fStrength = 0;
    bool m_bStart = false;
    Ref<Camera> mCamera;
    std::recursive_mutex mEventsLock;
    CallbackList<> OnChangeTexture;
    CallbackList<> OnFinish;
};

} // namespace QEL::Map
