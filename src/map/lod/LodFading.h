#pragma once

#include "base/math/Curve.h"
#include "base/text/EnumNames.h"
#include "engine/assets/Asset.h"
#include "engine/tasks/Routine.h"
#include "map/Fwd.h"
#include "map/lod/LODGroupManager.h"
#include "map/lod/LodGroup.h"

#include <vector>

namespace engine {
class Collider;
class Graphic;
class Renderer;
class RunningRoutine;
} // namespace engine

namespace QEL::LOD {

enum class FadeType
{
    Alpha = 0,
    Scale = 1,
};

enum class FadeMode
{
    None = 0,
    CrossFade = 1,
};

ENUM_NAMES(FadeType, Alpha, Scale)
ENUM_NAMES(FadeMode, None, CrossFade)

/// How many frames a fade in and a fade out last, and their alpha along the way from 0 to 1.
class LodFadingConfig final : public Asset
{
public:
    static void RegisterType();

    float GetFadeInAlpha(float progress) const { return fadeInAlphaCurve.Evaluate(progress); }
    float GetFadeOutAlpha(float progress) const { return fadeOutAlphaCurve.Evaluate(progress); }

    int fadeInFrameCount = 0;
    Curve fadeInAlphaCurve;
    int fadeOutFrameCount = 0;
    Curve fadeOutAlphaCurve;
};

/// Which fades run, by direction and by the way the player zooms; the others switch at once.
struct FadingSwitch
{
    bool IsFadingOn(bool isFadeIn, ZoomType zoomType) const;

    bool fadeInZoomUp = true;
    bool fadeInZoomDown = true;
    bool fadeOutZoomUp = true;
    bool fadeOutZoomDown = true;
};

/// A handler of a detail-level group that fades its part in and out over a few frames instead of popping; the
/// frames are fewer while the player zooms fast. A new request stops a running fade. Main thread.
class LodFading : public LodActiveChangeHandler
{
public:
    void OnLodActiveChange(bool active, bool sync) override;
    virtual void StartFading(bool active);
    virtual void FadingSynchronously(bool active) = 0;
    bool fading() const { return isFading; }
    /// The frames that a fade of this length takes at the present speed of the zoom; never fewer than one.
    static int FadeFrameCount(int frameCount);

    Ptr<LodFadingConfig> fadingConfig;
    FadingSwitch fadingSwitch;

protected:
    virtual Routine FadeIn();
    virtual Routine FadeOut();
    void StopFading();

    Ref<RunningRoutine> fadingCoroutine;
    bool isFading = false;
};

/// Fades renderers through "_FadeAlpha" on their own property blocks, and switches them and their colliders.
class RendererLodFading final : public LodFading
{
public:
    static constexpr const char* FadeAlphaShaderProperty = "_FadeAlpha";
    static void RegisterType();

    void OnLodActiveChange(bool active, bool sync) override;
    void StartFading(bool active) override;
    void FadingSynchronously(bool active) override;
    void ResetState();
    void EnableRenderersAndColliders(bool enable);
    bool active() const { return m_Active; }

    std::vector<Ref<Renderer>> renderers;
    std::vector<Ref<Collider>> colliders;

protected:
    void OnEnable() override;
    Routine FadeIn() override;
    Routine FadeOut() override;

private:
    void SetAlpha(float alpha);

    bool m_Active = true;
};

/// Fades UI graphics and switches the pointer listeners on them, so that a hidden element takes no touches. The
/// listeners are held as components: only their enabled flag is switched.
class GraphicLodFading final : public LodFading
{
public:
    static void RegisterType();

    void OnLodActiveChange(bool active, bool sync) override;
    void StartFading(bool active) override;
    void FadingSynchronously(bool active) override;
    void EnableRenderersAndEventTriggerListeners(bool enable);
    void SetGraphicsAlpha(float alpha);
    bool active() const { return m_Active; }

    std::vector<Ref<Graphic>> graphics;
    std::vector<Ref<Component>> eventTriggerListeners;

protected:
    Routine FadeIn() override;
    Routine FadeOut() override;

private:
    bool m_Active = true;
};

/// Records of a template's detail levels that the engine keeps for content; they have no behaviour here.
class LODTransition final : public Asset
{
public:
    Curve fadeInCurve;
    Curve fadeOutCurve;
    float offset = 0;
    float duration = 0;
};

class LODItem final : public Component
{
public:
    float fadeTransitionDuration = 0;
    std::vector<Ref<Renderer>> renderers;
    std::vector<Ref<Collider>> colliders;
};

class LODControl final : public Component
{
public:
    FadeType fadeType = FadeType::Alpha;
    FadeMode fadeMode = FadeMode::None;
    Ptr<LODTransition> transition;
    std::vector<Ref<LODItem>> lodItems;
};

} // namespace QEL::LOD
