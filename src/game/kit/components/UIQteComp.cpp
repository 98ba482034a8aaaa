/*
 * Runs a timing challenge in which a pointer sweeps along and the moment of stopping it is judged
 * against two ranges. OnReady opens the display, OnStart sets the pointer going, and OnEnd reads
 * how far its clip has played, shows the result and notes the time. Update then waits out a delay
 * and calls Init, which returns the stage to None and plays the closing clip. Awake fetches the
 * clip players that the other methods use, and a missing node or player is skipped.
 */
#include "game/kit/components/UIQteComp.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"

namespace Q7::ScriptGame {

namespace {

constexpr const char* kPointerClip = "Anim_UIFishingGameQTEPointer";
constexpr const char* kHitMissClip = "Anim_UIFishingGameHitMiss";
constexpr const char* kHitPerfectClip = "Anim_UIFishingGameHitPerfect";
constexpr const char* kCloseClip = "Anim_UIFishingGameQTEClose";
constexpr const char* kStartClip = "Anim_UIFishingGameQTEStart";

void Show(const Ref<Node>& node, bool shown)
{
    if (node) {
        node->SetActive(shown);
    }
}

Ref<ClipPlayer> PlayerOf(const Ref<Node>& node)
{
    return node ? node->GetComponent<ClipPlayer>() : Ref<ClipPlayer>();
}

} // namespace

bool UIQteRange::IsInRange(float value) const
{
    const float position = Position(value);
    // Both ends count as inside. The bounds are compared with the result of Position, not with the
    // raw value.
    return RangeLeft <= position && position <= RangeRight;
}

void UIQteRange::SetEnable(bool enable) const
{
    Show(AreaEdgeL, enable);
    Show(AreaEdgeR, enable);
}

void UIQteComp::RegisterType()
{
    ReflectEnum<QteStage>(
        "QteStage",
        {{"None", QteStage::None}, {"Ready", QteStage::Ready}, {"Start", QteStage::Start}, {"End", QteStage::End}});
    Reflect<UIQteRange>("UIQteRange")
        .Field("RangeLeft", &UIQteRange::RangeLeft)
        .Field("RangeRight", &UIQteRange::RangeRight)
        .Field("AreaEdgeL", &UIQteRange::AreaEdgeL)
        .Field("AreaEdgeR", &UIQteRange::AreaEdgeR);
    Reflect<UIQteComp, Component>("UIQteComp")
        .Field("QteGoodRange", &UIQteComp::m_QteGoodRange)
        .Field("QtePerfectRange", &UIQteComp::m_QtePerfectRange)
        .Field("QteBG", &UIQteComp::m_QteBG)
        .Field("Pointer", &UIQteComp::m_Pointer)
        .Field("MissBG", &UIQteComp::m_MissBG)
        .Field("HitMiss", &UIQteComp::m_HitMiss)
        .Field("HitPerfect", &UIQteComp::m_HitPerfect)
        .Field("QteEndDelay", &UIQteComp::m_QteEndDelay)
        .Field("QteAnim", &UIQteComp::m_QteAnim);
}

void UIQteComp::Awake()
{
    m_PointerAnim = PlayerOf(m_Pointer);
    m_HitMissAnim = PlayerOf(m_HitMiss);
    m_HitPerfectAnim = PlayerOf(m_HitPerfect);
}

float UIQteComp::PointerShare() const
{
    ClipState* state = m_PointerAnim ? m_PointerAnim->GetState(kPointerClip) : nullptr;
    // Without a player or a clip state the share is 0, so OnEnd still gives a verdict, as if the
    // pointer had not moved.
    return state ? state->NormalizedTime() : 0;
}

bool UIQteComp::IsInGoodRange() const
{
    return m_QteGoodRange.IsInRange(PointerShare());
}

bool UIQteComp::IsInPerfectRange() const
{
    return m_QtePerfectRange.IsInRange(PointerShare());
}

void UIQteComp::Replay(const Ref<ClipPlayer>& player, const char* clip)
{
    if (!player) {
        return;
    }
    // Rewinds first, so a result clip that was left partway through starts from its beginning.
    if (ClipState* state = player->GetState(clip)) {
        state->Time = 0;
    }
    player->Play(clip);
}

void UIQteComp::Init()
{
    m_Stage = QteStage::None;
    // Zero tells Update that no closing is pending.
    m_OnEndTs = 0;
    if (m_PointerAnim) {
        if (ClipState* state = m_PointerAnim->GetState(kPointerClip)) {
            state->Time = 0;
        }
    }
    if (m_QteAnim) {
        m_QteAnim->Play(kCloseClip);
    }
}

void UIQteComp::OnReady()
{
    m_Stage = QteStage::Ready;
    Show(m_QteBG, true);
    // Init does not hide the result nodes, so those of the previous round are cleared away here.
    for (const Ref<Node>& node : {m_Pointer, m_MissBG, m_HitMiss, m_HitPerfect}) {
        Show(node, false);
    }
    m_QteGoodRange.SetEnable(false);
    m_QtePerfectRange.SetEnable(false);
    if (m_QteAnim) {
        m_QteAnim->Play(kStartClip);
    }
}

void UIQteComp::OnStart()
{
    m_Stage = QteStage::Start;
    Show(m_Pointer, true);
    m_QteGoodRange.SetEnable(true);
    m_QtePerfectRange.SetEnable(true);
    if (m_PointerAnim) {
        // There is no rewind here: Init is what sets the pointer's clip back to 0.
        m_PointerAnim->Play(kPointerClip);
    }
}

void UIQteComp::OnEnd()
{
    // Ending in any other stage is a cancel: nothing is judged and the display closes at once. A
    // second call during the End stage thus cuts the delay short.
    if (m_Stage != QteStage::Start) {
        Init();
        return;
    }
    m_Stage = QteStage::End;
    // The perfect range is tested first, so it wins where the two overlap. A hit in the good range
    // alone shows neither result node.
    if (IsInPerfectRange()) {
        Show(m_HitPerfect, true);
        Replay(m_HitPerfectAnim, kHitPerfectClip);
    } else if (!IsInGoodRange()) {
        Show(m_HitMiss, true);
        Replay(m_HitMissAnim, kHitMissClip);
        if (m_MissBG && m_Pointer) {
            // The miss marker is laid where the pointer stood.
            m_MissBG->SetPosition(m_Pointer->Position());
            m_MissBG->SetRotation(m_Pointer->Rotation());
            Show(m_MissBG, true);
        }
    }
    // The pointer is stopped only now, because the verdict and the marker above are read from it.
    if (m_PointerAnim) {
        m_PointerAnim->Stop();
    }
    m_OnEndTs = Time::ScaledTime();
}

void UIQteComp::Update()
{
    // The delay runs on scaled time, so it stretches when the game slows down. With a delay of 1
    // and an end at 12.0, the display closes in the first frame from 13.0 on.
    if (m_Stage != QteStage::None && m_OnEndTs > 0.001 && Time::ScaledTime() - m_OnEndTs >= m_QteEndDelay) {
        Init();
    }
}

} // namespace Q7::ScriptGame
