#pragma once

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/text/Text.h"

#include <string>

namespace Q7::ScriptCore {

/// The loading screen of the boot asset: it shows the current flow's progress as a bar that creeps towards it, fades
/// itself in and plays the logo's sound. The boot flow reaches it through `LoginUIProxy`. Main thread only.
class BootLoadingView final : public engine::Component
{
public:
    static void RegisterType();

    static constexpr float SpeedUpdateTime = 2.0f;
    static constexpr float MinUpdateSpeed = 1.0f;

    /// Empty while there is none.
    static base::Ref<BootLoadingView> Instance() { return m_Instance; }
    /// Whether the view is on screen, fading in or shown.
    static bool IsShown();

    /// Sets the bar's target and the label. Nothing happens without a live view.
    static void UpdateLoading(float progress, const std::string* labelTxt = nullptr);
    /// Stops the bar from creeping on past its target.
    static void OnStopUpdate() { m_IsStopUpdate = true; }
    static void ShowVersion(const std::string& versionInfo);
    /// Silences the logo's listener when the screen goes.
    static void OnLoadingSceneHide();

    engine::Task<> OnShowLoading(bool show, bool needFade);

    float m_FadeTime = 0.5f;
    base::Ref<engine::RawImage> m_Background;
    base::Ref<engine::Slider> m_Slider;
    base::Ref<engine::Text> m_Label;
    base::Ref<engine::Text> m_ProgressText;
    base::Ref<engine::Text> m_VersionText;

    float TargetProgress() const { return m_TargetProgress; }
    float CurrentProgress() const { return m_CurrentProgress; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateFade(float dt);
    static void UpdateProgressLogic();
    void UpdateSpeedPreSec(bool forceUpdate, float dt);
    void UpdateProgressDisplay(float dt);

    static inline base::Ref<BootLoadingView> m_Instance;
    static inline base::Ref<engine::AudioSource> LogoAudio;
    static inline base::Ref<engine::AudioListener> LogoListener;
    static inline bool m_IsStopUpdate = false;

    base::Ref<engine::CanvasGroup> m_CanvasGroup;
    float m_TargetProgress = 0;
    float m_CurrentProgress = 0;
    float m_CurrentSpeed = 1;
    float m_SpeedUpdateTimer = SpeedUpdateTime;
    float m_LiveFadeTime = 0;
    float m_TargetAlpha = 1;
};

} // namespace Q7::ScriptCore
