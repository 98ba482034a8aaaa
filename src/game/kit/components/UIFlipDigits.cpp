/*
 * Runs a split-flap counter by passing control back and forth between a digit and its leaves.
 * SetTargetNum on a digit prepares one leaf per step and starts the first; the digit's Update
 * starts the others at intervals. Each leaf turns in its own Update and calls back as it goes:
 * OneFlipStart changes the fixed upper half, AddToBottom moves the leaf over at the halfway point,
 * and OneFlipEnd changes the fixed lower half. A leaf's two flags tell the digit whether it is
 * waiting, turning or done, and the flip ends when no leaf is enabled. The two-digit counter only
 * splits a number between two such digits.
 */
#include "game/kit/components/UIFlipDigits.h"

#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "ui/widgets/images/QELImage.h"

#include <algorithm>
#include <cstdlib>

namespace Q7::ScriptGame {

void UIFlipAnim::RegisterType()
{
    Reflect<UIFlipAnim, Component>("UIFlipAnim")
        .Field("DigitsImg", &UIFlipAnim::m_DigitsImg)
        .Field("Backgournd", &UIFlipAnim::m_Backgournd)
        .Field("TopBackground", &UIFlipAnim::m_TopBackground)
        .Field("BottomBackground", &UIFlipAnim::m_BottomBackground)
        .Field("AnimDuration", &UIFlipAnim::m_AnimDuration);
}

// Only arms the leaf. Enabled but not yet turning is the waiting state that UIFlipDigits::Update
// looks for; StartFlip does the rest.
void UIFlipAnim::Prepare(UIFlipDigits* owner, Ptr<Sprite> top, Ptr<Sprite> bottom, int numEnd)
{
    m_FlipDigits = owner;
    m_Top = std::move(top);
    m_Bottom = std::move(bottom);
    m_NumEnd = numEnd;
    // Degrees per second: the default duration of 0.5 gives 360. The duration must not be 0.
    m_Speed = 180 / m_AnimDuration;
    m_Enable = true;
}

void UIFlipAnim::StartFlip()
{
    // The fixed upper half takes the next digit now, while this leaf still shows the old one in
    // front of it, so the new digit is uncovered as the leaf turns.
    if (m_FlipDigits) {
        m_FlipDigits->OneFlipStart(m_NumEnd);
    }
    GetNode()->SetLocalRotation(Quaternion::Identity);
    if (m_DigitsImg) {
        m_DigitsImg->GetNode()->SetLocalRotation(Quaternion::Identity);
        m_DigitsImg->SetSprite(m_Top);
    }
    if (m_Backgournd) {
        m_Backgournd->SetSprite(m_TopBackground);
    }
    m_RotateAngle = 0;
    m_IsTop = true;
    m_IsFliping = true;
}

void UIFlipAnim::Stop()
{
    m_IsFliping = false;
    m_Enable = false;
    GetNode()->SetActive(false);
}

void UIFlipAnim::Update()
{
    if (!m_IsFliping) {
        return;
    }
    if (m_RotateAngle < 180) {
        m_RotateAngle += Time::DeltaTime() * m_Speed;
        GetNode()->SetLocalEulerAngles({std::min(m_RotateAngle, 180.0f), 0, 0});
        // At 90 degrees the leaf is edge-on, so the change of sprites goes unseen. The images get
        // a half turn of their own, which cancels the leaf's and keeps the lower half upright when
        // it lands. m_IsTop lets this happen once per flip.
        if (m_RotateAngle >= 90 && m_IsTop) {
            m_IsTop = false;
            if (m_Backgournd) {
                m_Backgournd->SetSprite(m_BottomBackground);
                m_Backgournd->GetNode()->SetLocalEulerAngles({180, 0, 0});
            }
            if (m_DigitsImg) {
                m_DigitsImg->SetSprite(m_Bottom);
                m_DigitsImg->GetNode()->SetLocalEulerAngles({180, 0, 0});
            }
            if (m_FlipDigits) {
                m_FlipDigits->AddToBottom(this);
            }
        }
    }
    // Tested apart from the turning above, so the frame that reaches 180 also finishes the flip.
    // One very long frame can run both the halfway step and the landing, in that order.
    if (m_RotateAngle >= 180) {
        if (m_FlipDigits) {
            m_FlipDigits->OneFlipEnd(m_NumEnd);
        }
        m_IsFliping = false;
        m_Enable = false;
        GetNode()->SetActive(false);
    }
}

void UIFlipAnim::OnDisable()
{
    // A leaf left enabled without running would keep the owner's flip from ever ending, as that
    // waits until no leaf is enabled.
    m_IsFliping = false;
    m_Enable = false;
}

void UIFlipDigits::RegisterType()
{
    Reflect<UIFlipDigits, Component>("UIFlipDigits")
        .Field("TopDigitsImg", &UIFlipDigits::m_TopDigitsImg)
        .Field("BottomDigitsImg", &UIFlipDigits::m_BottomDigitsImg)
        .Field("TopDigitsSprites", &UIFlipDigits::m_TopDigitsSprites)
        .Field("BottomDigitsSprites", &UIFlipDigits::m_BottomDigitsSprites)
        .Field("FlipGO", &UIFlipDigits::m_FlipGO)
        .Field("TopRoot", &UIFlipDigits::m_TopRoot)
        .Field("BottomRoot", &UIFlipDigits::m_BottomRoot)
        .Field("DelayTime", &UIFlipDigits::m_DelayTime);
}

Ptr<Sprite> UIFlipDigits::TopSprite(int digit) const
{
    // A digit without a sprite gives null instead of reading past the list. LimitNum keeps the
    // sign, so -3 stays -3 and ends up here too.
    return digit >= 0 && digit < static_cast<int>(m_TopDigitsSprites.size()) ? m_TopDigitsSprites[digit] : nullptr;
}

Ptr<Sprite> UIFlipDigits::BottomSprite(int digit) const
{
    return digit >= 0 && digit < static_cast<int>(m_BottomDigitsSprites.size()) ? m_BottomDigitsSprites[digit]
                                                                                : nullptr;
}

void UIFlipDigits::ShowBoth(int num) const
{
    if (m_TopDigitsImg) {
        m_TopDigitsImg->SetSprite(TopSprite(num));
    }
    if (m_BottomDigitsImg) {
        m_BottomDigitsImg->SetSprite(BottomSprite(num));
    }
}

void UIFlipDigits::Init(int num)
{
    m_CurNum = m_TargetNum = LimitNum(num);
    ShowBoth(m_CurNum);
}

void UIFlipDigits::SetTargetNum(int targetNum)
{
    // The old target becomes the starting point. If a flip from 3 to 7 is interrupted by 9, the
    // new leaves are 7 to 8 and 8 to 9. If the new target equals the old one, no leaf is prepared,
    // and Update finds none enabled and closes the flip.
    if (m_IsFliping) {
        m_CurNum = m_TargetNum;
    }
    m_TargetNum = LimitNum(targetNum);
    BuildLeaves();
    if (m_CurNum != m_TargetNum && !m_FlipAnimCache.empty()) {
        m_CurFlipAnim = m_FlipAnimCache.front();
        StartLeaf(m_CurFlipAnim);
    }
}

void UIFlipDigits::BuildLeaves()
{
    if (!m_FlipGO) {
        return;
    }
    // Leaves of a flip under way would otherwise go on turning, or wait their turn, with the digits of the old target.
    for (const Ref<UIFlipAnim>& leaf : m_FlipAnimCache) {
        leaf->Stop();
    }
    // One leaf per step, up or down: 3 to 6 takes the leaves 3-4, 4-5 and 5-6. There is no
    // wrapping, so 9 to 0 takes nine leaves downwards.
    const int count = std::abs(m_TargetNum - m_CurNum);
    const int step = m_TargetNum > m_CurNum ? 1 : -1;
    for (int i = 0; i < count; ++i) {
        Ref<UIFlipAnim> leaf;
        if (i < static_cast<int>(m_FlipAnimCache.size())) {
            leaf = m_FlipAnimCache[i];
            // A leaf used before was moved to the bottom root at its halfway point, so it has to
            // come back.
            leaf->GetNode()->SetParent(m_TopRoot, false);
        } else {
            const Ref<Node> copy = Instantiate(m_FlipGO->GetNode(), m_FlipGO->GetNode()->Position(),
                                               m_FlipGO->GetNode()->Rotation(), m_TopRoot);
            leaf = copy->GetComponent<UIFlipAnim>();
            m_FlipAnimCache.push_back(leaf);
        }
        // Each leaf is put before the earlier ones, which leaves the first to fall last in sibling
        // order.
        leaf->GetNode()->SetAsFirstSibling();
        const int digit = m_CurNum + i * step;
        const int end = digit + step;
        leaf->Prepare(this, TopSprite(digit), BottomSprite(end), end);
    }
}

void UIFlipDigits::StartLeaf(const Ref<UIFlipAnim>& leaf)
{
    m_IsFliping = true;
    // Restarts the interval that Update measures before it lets the next leaf go.
    m_FlipStartTime = 0;
    leaf->GetNode()->SetActive(true);
    leaf->StartFlip();
}

void UIFlipDigits::OneFlipStart(int num)
{
    if (m_TopDigitsImg) {
        m_TopDigitsImg->SetSprite(TopSprite(num));
    }
}

void UIFlipDigits::OneFlipEnd(int num)
{
    if (m_BottomDigitsImg) {
        m_BottomDigitsImg->SetSprite(BottomSprite(num));
    }
}

void UIFlipDigits::AddToBottom(const Ref<UIFlipAnim>& leaf)
{
    leaf->GetNode()->SetParent(m_BottomRoot, false);
}

void UIFlipDigits::Update()
{
    if (!m_IsFliping) {
        return;
    }
    m_FlipStartTime += Time::DeltaTime();
    if (m_FlipStartTime <= m_DelayTime) {
        return;
    }
    // Starts at most one waiting leaf per interval, in the order they were prepared. As the
    // default interval of 0.1 is shorter than a turn of 0.5, several leaves are in the air at
    // once.
    for (const Ref<UIFlipAnim>& leaf : m_FlipAnimCache) {
        if (leaf->Enable() && !leaf->IsFliping()) {
            m_CurFlipAnim = leaf;
            StartLeaf(leaf);
            return;
        }
    }
    if (std::ranges::none_of(m_FlipAnimCache, [](const Ref<UIFlipAnim>& leaf) { return leaf->Enable(); })) {
        EndFlip();
    }
}

void UIFlipDigits::EndFlip()
{
    m_IsFliping = false;
    m_CurNum = m_TargetNum;
    ShowBoth(m_CurNum);
}

void UIFlipDigits::OnDisable()
{
    // Update no longer runs to finish the flip, so the digit settles on its target at once.
    if (m_IsFliping) {
        EndFlip();
    }
}

void UIFlipDigitsComp::RegisterType()
{
    Reflect<UIFlipDigitsComp, Component>("UIFlipDigitsComp")
        .Field("FlipDigits", &UIFlipDigitsComp::m_FlipDigits)
        .Field("FlipTenDigits", &UIFlipDigitsComp::m_FlipTenDigits);
}

void UIFlipDigitsComp::Init(int num)
{
    // The same range as a flip: a number of three digits would show its last two.
    num = std::clamp(num, 0, 99);
    if (m_FlipDigits) {
        m_FlipDigits->Init(num % 10);
    }
    if (m_FlipTenDigits) {
        m_FlipTenDigits->Init(num / 10);
    }
}

void UIFlipDigitsComp::SetTargetNum(int targetNum)
{
    if (targetNum < 0) {
        return;
    }
    // The two digits flip independently, with no carry between them: from 19 to 20 the ones fall
    // through nine leaves from 9 down to 0, while the tens take a single leaf from 1 to 2.
    targetNum = std::min(targetNum, 99);
    if (m_FlipDigits) {
        m_FlipDigits->SetTargetNum(targetNum % 10);
    }
    if (m_FlipTenDigits) {
        m_FlipTenDigits->SetTargetNum(targetNum / 10);
    }
}

bool UIFlipDigitsComp::IsFliping() const
{
    return (m_FlipDigits && m_FlipDigits->IsFliping()) || (m_FlipTenDigits && m_FlipTenDigits->IsFliping());
}

} // namespace Q7::ScriptGame
