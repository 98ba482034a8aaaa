/*
 * Drives an actor's flash colour and fresnel strength from one curve value per update. OnInit
 * loads the track and works out the total time, and StartGlitter claims the actor through its
 * glitter flag, which other glitters on the same actor also consult. Update turns elapsed time
 * into a blend factor and writes it to the actor's material values. OnEnd restores those values,
 * clears the flag and unloads the track.
 */
#include "actors/acts/ActGlitter.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActExtensions.h"
#include "actors/acts/ActKindData.h"
#include "core/resource/ResourceMgr.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptCore {
namespace {

const std::string kAttackedColor = "_AttackedColor";
const std::string kFresnelCol = "_FresnelCol";
const std::string kFresnelInt = "_FresnelInt";
// Opaque black is both the colour the blend starts from and the one the actor is left with at the
// end.
constexpr base::Color kRest{0, 0, 0, 1};

} // namespace

const ActKind* ActGlitterData::GetActType() const
{
    return &ActKindOf<ActGlitter>("ActGlitter");
}

void ActGlitter::OnInit(ActSet&, const ActData& actData)
{
    m_Color = {};
    m_FresnelVar = 0;
    m_Actor = nullptr;
    m_GlitterTime = 0;
    m_GlitterTimePeriod = 0;
    m_GlitterPeriodCnt = 0;
    m_GlitterTrackMode = ActGlitterTrackMode::Period;
    m_TargetColor = {};
    m_Track = nullptr;
    m_TrackPath.clear();
    m_Timer = 0;
    m_FresnelInt = 0;
    m_FresnelCol = {};
    const auto* data = dynamic_cast<const ActGlitterData*>(&actData);
    if (!data) {
        return;
    }
    m_Actor = ActorMgr::GetActor(Extensions::ActorId(data->targetType, CommonInfo()));
    m_GlitterTrackMode = data->trackData.trackMode;
    m_GlitterPeriodCnt = static_cast<float>(data->trackData.periodCnt);
    m_GlitterTimePeriod = data->trackData.oncePeriodTime;
    m_TargetColor = data->color;
    m_FresnelCol = data->fresnelCol;
    m_FresnelInt = data->fresnelInt;
    m_TrackPath = data->trackData.simpleTrackId;
    if (!m_TrackPath.empty()) {
        m_Track = QEL::ResourceMgr::LoadResource<SimpleTrackInfo>(m_TrackPath);
    }
    // In Period mode the length is period times count, so 0.5 with 4 periods runs for 2. In the
    // other mode the curve's own length counts, and a missing track gives 0, which StartGlitter
    // refuses.
    if (m_GlitterTrackMode == ActGlitterTrackMode::Period) {
        m_GlitterTime = m_GlitterTimePeriod * m_GlitterPeriodCnt;
    } else {
        m_GlitterTime = m_Track ? m_Track->TotalTime() : 0.0f;
    }
}

bool ActGlitter::Start()
{
    if (!Enable() || !m_Actor || !m_Actor->IsLoaded()) {
        return true;
    }
    return !StartGlitter();
}

// Expects a valid actor, which Start has checked. Returns false, leaving the actor untouched, when
// the actor already glitters, the total time is not positive or no track was loaded.
bool ActGlitter::StartGlitter()
{
    if (m_Actor->IsGlitter() || m_GlitterTime <= 0 || !m_Track) {
        return false;
    }
    m_Actor->SetIsGlitter(true);
    m_Timer = 0;
    m_Color = kRest;
    return true;
}

bool ActGlitter::Update(const TimeDeltaInfo& info)
{
    m_Timer += info.DeltaTime;
    if (m_Timer > m_GlitterTime || !m_Actor || !m_Track) {
        return true;
    }
    float t = m_Timer;
    // Period mode feeds the curve the phase within the current period, from 0 up to 1: at time
    // 1.25 with a period of 0.5, the remainder 0.25 becomes 0.5. The other mode passes the elapsed
    // time itself.
    if (m_GlitterTrackMode == ActGlitterTrackMode::Period && m_GlitterTimePeriod > 0) {
        t = std::fmod(m_Timer, m_GlitterTimePeriod) / m_GlitterTimePeriod;
    }
    // The clamp keeps a curve that overshoots from pushing the colour past its target. At 0.5, a
    // target red of 1 gives a red of 0.5, and the fresnel strength is halved as well.
    const float a = std::clamp(m_Track->EvaluateRouteCurve(t), 0.0f, 1.0f);
    m_Color = {kRest.r + (m_TargetColor.r - kRest.r) * a, kRest.g + (m_TargetColor.g - kRest.g) * a,
               kRest.b + (m_TargetColor.b - kRest.b) * a, kRest.a + (m_TargetColor.a - kRest.a) * a};
    m_FresnelVar = m_FresnelInt * a;
    m_Actor->SetColor(kAttackedColor, m_Color);
    m_Actor->SetColor(kFresnelCol, m_FresnelCol);
    SetFresnelInt(m_FresnelVar);
    return false;
}

void ActGlitter::SetColor(const std::string& name, const base::Color& color)
{
    if (m_Actor) {
        m_Actor->SetColor(name, color);
    }
}

void ActGlitter::SetFresnelInt(float fresnelInt)
{
    if (m_Actor) {
        m_Actor->SetFloat(kFresnelInt, fresnelInt);
    }
}

void ActGlitter::OnEnd(bool isCancel)
{
    // Every glitter that ends resets its actor, also one that gave up because another was running: that one sets its
    // colour again at its next update and ends as it would have.
    if (m_Actor) {
        m_Actor->SetIsGlitter(false);
        m_Actor->SetColor(kAttackedColor, kRest);
        m_Actor->SetFloat(kFresnelInt, 0);
    }
    // The track is unloaded by the path it was loaded with, and only if loading succeeded.
    // Clearing the pointer keeps a second call from unloading it again.
    if (m_Track) {
        QEL::ResourceMgr::UnloadAsset(m_TrackPath);
    }
    m_Track = nullptr;
    Act::OnEnd(isCancel);
}

} // namespace Q7::ScriptCore
