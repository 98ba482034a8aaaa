#pragma once

#include "base/math/Vector3.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <cstdint>

namespace engine {
class Camera;
}

namespace Q7::ScriptGame::Audio {

/// The ambience: the bed of the scene, the weather's sounds, the camera's height and the hour as parameters, and the
/// creaking deck while a low camera looks at boards. Main thread only.
class AmbAudioModule final : public SingletonActivableSubModule<AmbAudioModule>,
                             public IFrameLateUpdateEvent,
                             public ISceneLoadedEvent
{
public:
    static constexpr const char* AmbCameraHeight = "camera_sea_distance";
    static constexpr const char* AmbTime = "time";
    static constexpr const char* AmbDeck = "amb_wood_deck_crack_near";
    static constexpr int64_t WeatherAmbUpdateInterval = 300;
    /// Above this height the deck is not heard.
    static constexpr float kDeckHearingHeight = 50;

    void SetActive(bool active) override;
    void LateUpdate(float dt) override;
    void OnSceneLoaded(const std::string& sceneName) override;

    /// Follows the scene's main camera, when there is one, and updates at once.
    void ResetCamera();

private:
    void UpdateWeatherAmb();
    void UpdateCameraAmb();
    void RefreshDeckAmb();
    bool IsBoardInView() const;
    void SetAmbDeck(bool play);

    Ref<Camera> m_Camera;
    bool m_NeedUpdateCameraAmb = false;
    Vector3 m_LastCameraPos;
    float m_LastCameraHeight = 0;
    bool m_DeckAmbPlaying = false;
    int64_t m_LastWeatherAmbUpdateTime = 0;
};

} // namespace Q7::ScriptGame::Audio
