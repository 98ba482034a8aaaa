#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "core/log/D.h"
#include "engine/streams/CompositeDisposable.h"
#include "engine/streams/Subject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/events/PointerData.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/window/UIData.h"
#include "ui/window/UIWnd.h"
#include "ui/window/UIWndCtr.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class RectTransform;
}

namespace Q7::ScriptCore {
class Effect;
}

namespace Q7::ScriptGame::Guide {

/// What the trace's behaviour asks of its window.
class IUIGuideTraceView
{
public:
    virtual ~IUIGuideTraceView() = default;

    virtual const engine::Observable<engine::PointerData&>& OnClickBtn() const = 0;
    virtual const engine::Observable<engine::PointerData&>& OnPointerDown() const = 0;
    virtual const engine::Observable<engine::PointerData&>& OnPointerUp() const = 0;
    virtual void SetBtnPosByScreePos(base::Vector2 screenPos) = 0;
    virtual void SetBtnSize(base::Vector2 size) = 0;
    virtual void FingerActive(bool active) = 0;
    virtual void SetMaskRaycastActive(bool active) = 0;
    virtual Ref<engine::RectTransform> GetBtnRect() const = 0;
    /// Shows or hides the mask, the button and the finger together. Shown again, the trace starts over as when the
    /// window was shown: the button is out of reach until it is placed, and the dark mask is down.
    virtual void SetTraceShown(bool shown) = 0;
};

/// Finds the thing to press, lays the button over it once it stands still, and passes a press of the button on. While
/// the thing cannot be seen, as the city's units and windows while another scene plays over the city, the trace steps
/// aside, so that it neither covers that scene nor passes a tap to what it hides; it comes back over the thing when
/// the thing shows again.
class UIGuideTraceLogic final : public QEL::UI::UIWndCtr
{
public:
    enum class TraceCategory : int32_t
    {
        UI = 0,
        Bubble = 1,
        Unit = 2,
    };

    class IPara
    {
    public:
        virtual ~IPara() = default;
        TraceCategory TraceCategory = TraceCategory::UI;
        std::string TargetUIName;
        int64_t UnitId = 0;
        int64_t BubbleId = 0;
        std::string ElementShowPath;
        std::string ElementClickPath;
        bool IsWeak = false;
        bool ContinueClick = false;
        bool CloseFinger = false;
        bool CloseMask = false;
        std::string MyUIName;
    };

    static constexpr const char* BlackBoardTargetCfgId = "TargetCfgId";

    explicit UIGuideTraceLogic(IUIGuideTraceView* view) : m_View(view) {}

    void Start(const Ptr<IPara>& para);
    /// Each frame while shown.
    void Update();
    void OnHidden() override;

    /// The element at a path in a window: "child/path", "list@id" or "list@id@child/path".
    static Ref<engine::RectTransform> FindElement(const Ptr<QEL::UI::UIWnd>& window, const std::string& path);

private:
    void Fresh();
    bool TargetShows() const;
    void FreshUnit();
    void FreshElement(const Ref<engine::Node>& root, const Ptr<QEL::UI::UIWnd>& window);
    engine::Task<> PlaceWhenStill();
    void PlaceOnElement();
    void OnBtnClick(engine::PointerData& data);
    void FindListTargetAgain();
    void OnBtnPointerDown(engine::PointerData& data) const;
    void OnBtnPointerUp(engine::PointerData& data) const;
    void Close() const;

    IUIGuideTraceView* m_View;
    Ptr<IPara> m_Para;
    Ref<engine::RectTransform> m_ShowRect;
    Ref<engine::RectTransform> m_TargetRect;
    engine::CompositeDisposable m_Dis;
    base::Vector3 m_ShowRectLastPos;
    int64_t m_Showing = 0;
    bool m_TargetShows = true;
};

struct UIGuideTraceView : QEL::UI::UIView
{
    UIGuideTraceView() : UIView("FTE/Prefab/UIGuideTrace") {}

    QEL::UI::UIBind<engine::Node> GoBtn{this, "ClickMask/Btn"};
    QEL::UI::UIBind<engine::Node> GoGuideMask{this, "GuideMask", false};
    QEL::UI::UIBind<QEL::UI::QELImage> QELImageClickMask{this, "ClickMask"};
    QEL::UI::UIBind<QEL::UI::QELImage> ImageCircleHole{this, "GuideMask/CircleHole"};
    QEL::UI::UIClick OnBtnClick{this, "windowRoot/ClickMask/Btn"};
    QEL::UI::UIClick OnClickMaskClick{this, "windowRoot/ClickMask"};
};

/// Points the player at the one thing that a guide step wants pressed. Several can be open side by side, each under
/// its own name.
class UIGuideTrace final : public QEL::UI::UIWndOf<UIGuideTraceView>, public IUIGuideTraceView
{
public:
    struct Para final : QEL::UI::UIData, UIGuideTraceLogic::IPara
    {};

    UIGuideTrace();

    const engine::Observable<engine::PointerData&>& OnClickBtn() const override { return m_BtnClick; }
    const engine::Observable<engine::PointerData&>& OnPointerDown() const override { return m_BtnPointerDown; }
    const engine::Observable<engine::PointerData&>& OnPointerUp() const override { return m_BtnPointerUp; }
    void SetBtnPosByScreePos(base::Vector2 screenPos) override;
    void SetBtnSize(base::Vector2 size) override;
    void FingerActive(bool active) override;
    void SetMaskRaycastActive(bool active) override;
    Ref<engine::RectTransform> GetBtnRect() const override { return m_BtnRect; }
    void SetTraceShown(bool shown) override;

    /// The finger's direction for a button at that place of the root, as an eight-way direction.
    static int FingerDirection(base::Vector2 fromCentre);

    const Ptr<UIGuideTraceLogic>& Logic() const { return m_Logic; }
    /// True once a finger points at the button.
    bool IsFingerShown() const { return m_FingerEffect != nullptr; }

protected:
    void OnLoad() override;
    void OnRegisterEvents() override;
    void OnShown() override;
    void Update(float deltaTime) override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    void OnMaskClick();
    void StartOver();

    Ptr<UIGuideTraceLogic> m_Logic;
    engine::Subject<engine::PointerData&> m_BtnClick;
    engine::Subject<engine::PointerData&> m_BtnPointerDown;
    engine::Subject<engine::PointerData&> m_BtnPointerUp;
    Ref<engine::RectTransform> m_BtnRect;
    Ref<engine::RectTransform> m_MaskHoleRect;
    Ref<engine::RectTransform> m_RootRect;
    Ptr<ScriptCore::Effect> m_FingerEffect;
    int32_t m_FingerEffectKey = 0;
    std::map<int, int32_t> m_FingerEffectDic;
};

} // namespace Q7::ScriptGame::Guide
