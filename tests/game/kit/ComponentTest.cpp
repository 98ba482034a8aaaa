/*
 * Tries four small UI components on templates written for them: a two-digit flip counter, a
 * collider that follows the size of its node, a health bar with a trailing back, and a timing
 * gauge. Each test spawns a template, changes the component through its public methods, lets time
 * run and reads the result from sprites, sizes or stages. What the components have in common is
 * that their effect is delayed, so the tests depend on when they look as much as on what they set.
 */
#include "core/resource/ResourceMgr.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "game/kit/components/UICollider.h"
#include "game/kit/components/UIFlipDigits.h"
#include "game/kit/components/UIHpComponent.h"
#include "game/kit/components/UIQteComp.h"
#include "support/ui/WindowTest.h"
#include "ui/widgets/images/QELImage.h"

namespace Q7::ScriptGame {
namespace {

// Each digit has its own top and bottom sprite, which lets a test read the shown number back from
// the pictures. On the gauge the pointer crosses the 400 units from -200 to 200 in one second, and
// the ranges are fractions of that width: 0.3 to 0.7 is good, 0.45 to 0.55 perfect.
constexpr const char* kTemplates = R"(
sprite top${i}: {each: {i: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]}, size: 8, fill: "#fff"}
sprite bottom${i}: {each: {i: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]}, size: 8, fill: "#000"}
piece FlipDigit:
  size: [40, 60]
  UIFlipDigits:
    TopDigitsImg: Top
    BottomDigitsImg: Bottom
    TopDigitsSprites: [top0, top1, top2, top3, top4, top5, top6, top7, top8, top9]
    BottomDigitsSprites: [bottom0, bottom1, bottom2, bottom3, bottom4, bottom5, bottom6, bottom7, bottom8, bottom9]
    FlipGO: Leaf
    TopRoot: TopRoot
    BottomRoot: BottomRoot
  /Top: {size: [40, 30], QELImage: {}}
  /Bottom: {size: [40, 30], QELImage: {}}
  /BottomRoot: {size: [40, 60]}
  /TopRoot: {size: [40, 60]}
  /Leaf: {active: false, size: [40, 30], UIFlipAnim: {DigitsImg: Digit, Backgournd: Card}, /Card: {QELImage: {}}, /Digit: {QELImage: {}}}
template Counter:
  size: [80, 60]
  UIFlipDigitsComp: {FlipDigits: Ones, FlipTenDigits: Tens}
  /Tens: {use: FlipDigit}
  /Ones: {use: FlipDigit}
template Hit:
  size: [100, 40]
  BoxCollider2D: {}
  UICollider: {}
AnimationClip Anim_UIFishingGameQTEPointer:
  Curves: {Property: AnchoredPosition, Keys: [[0, -200, 0], [1, 200, 0]]}
AnimationClip Anim_UIFishingGameQTEStart:
  Curves: {Property: Alpha, Keys: [[0, 0], [0.2, 1]]}
AnimationClip Anim_UIFishingGameQTEClose:
  Curves: {Property: Alpha, Keys: [[0, 1], [0.2, 0]]}
AnimationClip Anim_UIFishingGameHitMiss:
  Curves: {Property: Scale, Keys: [[0, 1], [0.3, 1.2]]}
AnimationClip Anim_UIFishingGameHitPerfect:
  Curves: {Property: Scale, Keys: [[0, 1], [0.3, 1.2]]}
template Gauge:
  size: [400, 60]
  ClipPlayer: {Clips: [Anim_UIFishingGameQTEStart, Anim_UIFishingGameQTEClose]}
  CanvasGroup: {}
  UIQteComp:
    QteGoodRange: {RangeLeft: 0.3, RangeRight: 0.7, AreaEdgeL: GoodL, AreaEdgeR: GoodR}
    QtePerfectRange: {RangeLeft: 0.45, RangeRight: 0.55, AreaEdgeL: PerfectL, AreaEdgeR: PerfectR}
    QteBG: Bg
    Pointer: Pointer
    MissBG: Miss
    HitMiss: HitMiss
    HitPerfect: HitPerfect
    QteEndDelay: 1
    QteAnim: .
  /Bg: {size: [400, 60]}
  /GoodL: {size: 4}
  /GoodR: {size: 4}
  /PerfectL: {size: 4}
  /PerfectR: {size: 4}
  /Pointer: {size: [8, 60], ClipPlayer: {Clips: [Anim_UIFishingGameQTEPointer]}}
  /Miss: {size: 8}
  /HitMiss: {size: 8, ClipPlayer: {Clips: [Anim_UIFishingGameHitMiss]}}
  /HitPerfect: {size: 8, ClipPlayer: {Clips: [Anim_UIFishingGameHitPerfect]}}
template Bar:
  size: [100, 20]
  /Back: {QELImage: {ImageType: Filled, FillAmount: 1}}
  /Front: {QELImage: {ImageType: Filled, FillAmount: 1}, UIHpComponent: {Fill: ., BackFill: ../Back}}
)";

class Components : public test::WindowTest
{
protected:
    void SetUp() override
    {
        RegisterTypes();
        StartUi(kTemplates, {"kit"});
    }

    // Builds the asset path of a template from its name and loads a new instance of it.
    static Ref<Node> Spawn(const std::string& name)
    {
        return ResourceMgr::LoadGameObject("Assets/Q7/Res/UI/" + name + ".prefab");
    }

    // Reads the digit from the pictures and counts it only if both halves show the same one. In
    // the middle of a flip the halves can differ, and the result is then -1.
    static int Shown(const Ref<UIFlipDigits>& digit)
    {
        const Ptr<Sprite> top = digit->m_TopDigitsImg->GetSprite();
        for (int i = 0; i < 10; ++i) {
            if (top == digit->m_TopDigitsSprites[i] &&
                digit->m_BottomDigitsImg->GetSprite() == digit->m_BottomDigitsSprites[i]) {
                return i;
            }
        }
        return -1;
    }
};

TEST_F(Components, ACounterFlipsThroughTheDigitsAndStopsAt99)
{
    const Ref<UIFlipDigitsComp> counter = Spawn("Counter")->GetComponent<UIFlipDigitsComp>();
    // Setting up shows the number at once, without flipping, and fills the tens with a zero.
    counter->Init(3);
    EXPECT_EQ(Shown(counter->m_FlipDigits), 3);
    EXPECT_EQ(Shown(counter->m_FlipTenDigits), 0);

    // Two digits cannot show 123, so the target becomes 99: the ones go from 3 to 9 and the tens
    // from 0 to 9.
    counter->SetTargetNum(123);
    EXPECT_TRUE(counter->IsFliping());
    // Six leaves for the ones, nine for the tens: each starts 0.1 s after the one before and turns in 0.5 s.
    EXPECT_EQ(counter->m_FlipTenDigits->m_TopRoot->ChildCount() + counter->m_FlipTenDigits->m_BottomRoot->ChildCount(),
              9);
    // The nine leaves of the tens take longest: the last one starts after 0.8 s and has turned by
    // 1.3 s, well within the limit.
    RunUntil([&] { return !counter->IsFliping(); }, 3);
    EXPECT_EQ(Shown(counter->m_FlipDigits), 9);
    EXPECT_EQ(Shown(counter->m_FlipTenDigits), 9);

    // A negative target is ignored: the counter keeps its 99 and starts no flip.
    counter->SetTargetNum(-1);
    EXPECT_FALSE(counter->IsFliping());
    EXPECT_EQ(Shown(counter->m_FlipDigits), 9);

    // Down again, reusing the leaves.
    counter->SetTargetNum(95);
    // The tens stay at 9, so only the ones have to move.
    EXPECT_FALSE(counter->m_FlipTenDigits->IsFliping());
    RunUntil([&] { return !counter->IsFliping(); }, 3);
    EXPECT_EQ(Shown(counter->m_FlipDigits), 5);
    // Going from 9 to 5 takes four leaves, and the six made on the way up cover them. More than
    // six here would mean that new leaves are made on every change.
    EXPECT_EQ(counter->m_FlipDigits->m_TopRoot->ChildCount() + counter->m_FlipDigits->m_BottomRoot->ChildCount(), 6);
}

TEST_F(Components, ANewTargetWhileFlippingTurnsOnlyTowardsIt)
{
    const Ref<UIFlipDigitsComp> counter = Spawn("Counter")->GetComponent<UIFlipDigitsComp>();
    // Setting up limits the number to 99, just as a new target does.
    counter->Init(150);
    EXPECT_EQ(Shown(counter->m_FlipTenDigits), 9);
    EXPECT_EQ(Shown(counter->m_FlipDigits), 9);

    const Ref<UIFlipDigits> ones = counter->m_FlipDigits;
    // From here on a single digit is driven without its counter, so the tens cannot get in the
    // way.
    ones->Init(0);
    ones->SetTargetNum(9);
    // Leaves start 0.1 s apart, so after 0.25 s some are turning and others have yet to start.
    // This is the moment at which the target changes.
    RunFor(0.25);
    ones->SetTargetNum(2);
    // Down from 9 to 2: the upper half only ever counts down, and nothing of the way up turns up again.
    std::vector<int> seen;
    // Looks at the top half in every frame and notes a digit only when it differs from the last
    // one noted, which turns many frames into one entry for each change.
    RunUntil(
        [&] {
            const Ptr<Sprite> top = ones->m_TopDigitsImg->GetSprite();
            for (int i = 0; i < 10; ++i) {
                if (top == ones->m_TopDigitsSprites[i] && (seen.empty() || seen.back() != i)) {
                    seen.push_back(i);
                }
            }
            return !ones->IsFliping();
        },
        5);
    // Had a leaf of the way up survived, its digit would appear among these and break the even
    // descent.
    EXPECT_EQ(seen, (std::vector<int>{8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(Shown(ones), 2);
}

TEST_F(Components, AColliderFitsHalfASecondAfterTheLastChange)
{
    const Ref<Node> hit = Spawn("Hit");
    const Ref<UICollider> fitter = hit->GetComponent<UICollider>();
    const Ref<BoxCollider2D> box = hit->GetComponent<BoxCollider2D>();
    RunFor(0.6);
    // The collider is 15 units larger than its node on both axes: 100 by 40 becomes 115 by 55.
    EXPECT_TRUE(box->Size == Vector2(115, 55));

    hit->GetComponent<RectTransform>()->SetSize(0, 200);
    RunFor(0.3);
    // This second change comes 0.3 s after the first and starts the half second again.
    hit->GetComponent<RectTransform>()->SetSize(1, 100);
    RunFor(0.3);
    // By now 0.6 s have passed since the first change but only 0.3 s since the second, so the old
    // size still stands and the fitter is waiting.
    EXPECT_TRUE(box->Size == Vector2(115, 55));
    EXPECT_TRUE(fitter->IsDirty());
    RunFor(0.3);
    // Both changes arrive in one go, 200 and 100 with the 15 added, 0.6 s after the last of them.
    EXPECT_TRUE(box->Size == Vector2(215, 115));
    EXPECT_FALSE(fitter->IsDirty());
}

TEST_F(Components, AHealthBarGlidesAndItsBackFollowsLater)
{
    const Ref<Node> bar = Spawn("Bar");
    const Ref<UIHpComponent> hp = bar->Find("Front")->GetComponent<UIHpComponent>();
    const Ref<QELImage> back = bar->Find("Back")->GetComponent<QELImage>();
    // A bar that nobody has set stays full.
    RunFor(1);
    EXPECT_EQ(hp->Fill->FillAmount(), 1);
    EXPECT_EQ(back->FillAmount(), 1);
    hp->SetFillAmount(1.0005f);
    // A value slightly above full leaves the target at 1.
    EXPECT_EQ(hp->Target(), 1);

    // With false as the second argument both bars jump to the value at once, which gives the glide
    // below a clean start at 0.5.
    hp->SetFillAmount(0.5f, false);
    EXPECT_EQ(hp->Fill->FillAmount(), 0.5f);
    EXPECT_EQ(back->FillAmount(), 0.5f);

    hp->SetFillAmount(0.2f);
    RunFor(0.3);
    // After 0.3 s the front has covered most of the way from 0.5 to 0.2, while the back has not
    // begun to move.
    EXPECT_LT(hp->Fill->FillAmount(), 0.3f);
    EXPECT_EQ(back->FillAmount(), 0.5f);
    RunFor(2);
    // The back may come to rest slightly short of the target, hence the tolerance.
    EXPECT_NEAR(back->FillAmount(), 0.2f, 0.006f);
    // Once both bars have settled the component switches itself off, and it needs no more updates
    // until a new value is set.
    EXPECT_FALSE(hp->Enabled());
}

TEST_F(Components, TheGaugeJudgesTheReleaseByWhereThePointerStands)
{
    const Ref<UIQteComp> gauge = Spawn("Gauge")->GetComponent<UIQteComp>();
    Step();
    // Plays one round: ready, start, wait, release. The pair it returns tells whether the perfect
    // mark and the miss mark are showing, in that order.
    const auto releaseAt = [&](double seconds) {
        gauge->OnReady();
        gauge->OnStart();
        RunFor(seconds);
        gauge->OnEnd();
        return std::pair(gauge->m_HitPerfect->ActiveSelf(), gauge->m_HitMiss->ActiveSelf());
    };

    // A release before the start resets at once.
    gauge->OnReady();
    EXPECT_FALSE(gauge->m_Pointer->ActiveSelf());
    gauge->OnEnd();
    // There was no start and so nothing to judge, and the gauge skips the end stage with its
    // delay.
    EXPECT_EQ(gauge->Stage(), QteStage::None);

    // After half a second the pointer is near the middle of its way, inside the perfect range.
    EXPECT_EQ(releaseAt(0.5), std::pair(true, false));
    EXPECT_EQ(gauge->Stage(), QteStage::End);
    // The template sets an end delay of 1 s; 1.1 s outlasts it and the gauge is back at rest.
    RunFor(1.1);
    EXPECT_EQ(gauge->Stage(), QteStage::None);

    // In the good range only: no mark at all.
    EXPECT_EQ(releaseAt(0.26), std::pair(false, false));
    // Starts right after the release before it, without waiting for the end delay, so getting
    // ready has to work from the end stage too. At 0.94 s the pointer is near the far end, beyond
    // the good range.
    EXPECT_EQ(releaseAt(0.94), std::pair(false, true));
    EXPECT_TRUE(gauge->m_MissBG->ActiveSelf());
    // The miss mark is moved to where the pointer stood at the release.
    EXPECT_TRUE(gauge->m_MissBG->Position() == gauge->m_Pointer->Position());
}

} // namespace
} // namespace Q7::ScriptGame
