#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Pose.h"
#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How one clip of a `ClipPlayer` stands.
struct ClipState
{
    Ptr<AnimationClip> Clip;
    WrapMode Wrap = WrapMode::Once;
    double Time = 0;
    /// Below 0 it runs backwards.
    float Speed = 1;

    float Length() const { return Clip->Length(); }
    float NormalizedTime() const;
    void SetNormalizedTime(float share) { Time = share * Length(); }
};

/// Plays one of its clips at a time, found by the clip's name, in scaled time. A clip starts from its state's time,
/// which returns to 0 when it ends, is stopped or gives way to another. The last pose stays. Main thread only.
class ClipPlayer : public Component
{
public:
    std::vector<Ptr<AnimationClip>> Clips;
    /// Plays the first clip each time the component is enabled.
    bool PlayAutomatically = false;

    /// Null for an unknown name.
    ClipState* GetState(std::string_view name);

    /// False for an unknown name. Without a name, the first clip.
    bool Play(std::string_view name = {});
    bool CrossFade(std::string_view name, float seconds = 0.3f);
    void Stop();
    bool IsPlaying() const { return m_Playing != nullptr; }
    bool IsPlaying(std::string_view name) const { return m_Playing && m_Playing->Clip->Name == name; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Advance();
    void ShowPose(const ClipState& state, bool atEnd);

    std::map<std::string, ClipState, std::less<>> m_States;
    ClipState* m_Playing = nullptr;
    Pose m_Pose;
    float m_FadeLength = 0;
    float m_FadeTime = 0;
};

} // namespace engine
