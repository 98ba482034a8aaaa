#pragma once

#include "engine/scene/Component.h"
#include "game/Fwd.h"

#include <vector>

namespace engine {
class Sprite;
} // namespace engine

namespace QEL::UI {
class QELImage;
} // namespace QEL::UI

namespace Q7::ScriptGame {

class UIFlipDigits;

/// One leaf of a split-flap digit: it shows the upper half of one digit, turns 180 degrees about x, and lands showing
/// the lower half of the next. Main thread only.
class UIFlipAnim final : public Component
{
public:
    static void RegisterType();

    /// Starts turning: `top` is the half it shows first, `bottom` the one it lands with.
    void Prepare(UIFlipDigits* owner, Ptr<engine::Sprite> top, Ptr<engine::Sprite> bottom, int numEnd);
    void StartFlip();
    /// Puts the leaf away, turned or not: it is neither turning nor waiting to turn.
    void Stop();
    bool IsFliping() const { return m_IsFliping; }
    bool Enable() const { return m_Enable; }

    Ref<QELImage> m_DigitsImg;
    Ref<QELImage> m_Backgournd;
    Ptr<engine::Sprite> m_TopBackground;
    Ptr<engine::Sprite> m_BottomBackground;
    float m_AnimDuration = 0.5f;

protected:
    void OnDisable() override;

private:
    void Update() override;

    UIFlipDigits* m_FlipDigits = nullptr;
    Ptr<engine::Sprite> m_Top;
    Ptr<engine::Sprite> m_Bottom;
    int m_NumEnd = 0;
    float m_Speed = 360;
    float m_RotateAngle = 0;
    bool m_IsTop = true;
    bool m_IsFliping = false;
    bool m_Enable = false;
};

/// One digit of a split-flap counter: a fixed upper and lower half, and leaves that fall one after another through the
/// digits in between, without wrapping. Main thread only.
class UIFlipDigits final : public Component
{
public:
    static void RegisterType();

    /// Shows the digit at once.
    void Init(int num);
    /// Flips to the ones digit of `targetNum`; a flip under way first ends at its target.
    void SetTargetNum(int targetNum);
    static int LimitNum(int n) { return n % 10; }
    bool IsFliping() const { return m_IsFliping; }
    int CurNum() const { return m_CurNum; }

    // Called by the leaves.
    void OneFlipStart(int num);
    void OneFlipEnd(int num);
    void AddToBottom(const Ref<UIFlipAnim>& leaf);

    Ref<QELImage> m_TopDigitsImg;
    Ref<QELImage> m_BottomDigitsImg;
    std::vector<Ptr<engine::Sprite>> m_TopDigitsSprites;
    std::vector<Ptr<engine::Sprite>> m_BottomDigitsSprites;
    Ref<UIFlipAnim> m_FlipGO;
    Ref<Node> m_TopRoot;
    Ref<Node> m_BottomRoot;
    float m_DelayTime = 0.1f;

protected:
    void OnDisable() override;

private:
    void Update() override;
    void BuildLeaves();
    void StartLeaf(const Ref<UIFlipAnim>& leaf);
    void EndFlip();
    void ShowBoth(int num) const;
    Ptr<engine::Sprite> TopSprite(int digit) const;
    Ptr<engine::Sprite> BottomSprite(int digit) const;

    int m_CurNum = 0;
    int m_TargetNum = 0;
    float m_FlipStartTime = 0;
    Ref<UIFlipAnim> m_CurFlipAnim;
    std::vector<Ref<UIFlipAnim>> m_FlipAnimCache;
    bool m_IsFliping = false;
};

/// A two-digit counter: ones and tens, from 0 to 99.
class UIFlipDigitsComp final : public Component
{
public:
    static void RegisterType();

    /// Shows the number at once, held to 0 to 99.
    void Init(int num);
    /// Negative values are ignored; above 99 shows 99.
    void SetTargetNum(int targetNum);
    bool IsFliping() const;

    Ref<UIFlipDigits> m_FlipDigits;
    Ref<UIFlipDigits> m_FlipTenDigits;
};

} // namespace Q7::ScriptGame
