/*
 * Splits a conversation window into pacing and display, joined by a narrow interface. UIDialog
 * implements IUIDialogView and holds the UIDialogLogic, which sees the window just through that
 * interface. The dialogue group travels one way, from UIDialog::Para through IPara into the logic;
 * taps travel the other way, as observables that the window raises and the logic can subscribe to.
 * The speaker's side is chosen by calling SetLeft or SetRight, and UIDialogView ties the code to
 * the prefab's nodes by path.
 */
#pragma once

#include "engine/animation/ClipPlayer.h"
#include "engine/streams/CompositeDisposable.h"
#include "engine/streams/Subject.h"
#include "game/Fwd.h"
#include "script/widgets/UITextTyper.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIData.h"
#include "ui/window/UIWnd.h"
#include "ui/window/UIWndCtr.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptGame::Guide {

/// What the conversation's pacing asks of its window.
class IUIDialogView
{
public:
    virtual ~IUIDialogView() = default;

    // Both observables are returned by reference, so the implementer has to keep them alive while
    // there are subscribers; UIDialog returns its own members.
    virtual const engine::Observable<>& OnClickBg() const = 0;
    virtual const engine::Observable<>& OnClickSkip() const = 0;
    // The portrait arrives as a sprite, not as a key, so finding and loading it is the caller's
    // task. The same holds for SetRight.
    virtual void SetLeft(const Ptr<engine::Sprite>& sprite, const std::string& name, const std::string& content) = 0;
    virtual void SetRight(const Ptr<engine::Sprite>& sprite, const std::string& name, const std::string& content) = 0;
    virtual bool IsAnimFinish() const = 0;
    virtual void FinishAnim() = 0;
    virtual void ShowSkipBtn(bool show) = 0;
};

/// The pacing of a conversation: one line after another, by taps or after a long pause, then the window closes.
class UIDialogLogic final : public QEL::UI::UIWndCtr
{
public:
    // Lets the logic read the group without knowing the window's data type, so it depends on
    // neither UIData nor UIDialog.
    class IPara
    {
    public:
        virtual ~IPara() = default;
        virtual int32_t DialogueCfgGroupId() const = 0;
    };

    static constexpr float StayDuration = 40.0f;

    // The pointer is stored raw and not owned: the view has to outlive each use the logic makes of
    // it.
    explicit UIDialogLogic(IUIDialogView* view) : m_View(view) {}

    void Show(const IPara& para);
    void OnHidden() override;
    void Tick();
    void OnBgClick();
    void ShowNext();

    int32_t Index() const { return m_Index; }

private:
    void Fresh();
    void Close() const;
    // The voice is taken by value so that a coroutine keeps its own copy across a suspension; a
    // reference to m_CurrentVoice would follow that member when the line changes.
    engine::Task<> DelayPlayVoice(std::string voice, int milliseconds);
    engine::Task<> ClickInterval();

    IUIDialogView* m_View;
    int32_t m_GroupId = 0;
    int32_t m_Index = 0;
    float m_AnimFinishTime = -1;
    std::string m_CurrentVoice;
    // Holds subscriptions together, so they can be dropped in one step rather than one by one.
    engine::CompositeDisposable m_ClickDis;
    float m_ClickIntervalTime = 0.2f;
    bool m_CanClick = true;
    int64_t m_Lines = 0;
};

// The paths are plain strings, so the compiler does not notice when a node in the prefab is
// renamed or moved; the bind has to be changed along with it.
struct UIDialogView : QEL::UI::UIView
{
    UIDialogView() : UIView("FTE/Prefab/UIDialog") {}

    QEL::UI::UIBind<engine::Node> GoLeft{this, "Body/Left", false};
    QEL::UI::UIBind<engine::Node> GoRight{this, "Body/Right", false};
    QEL::UI::UIBind<engine::Node> GoNameLeft{this, "Left/NameLeft"};
    QEL::UI::UIBind<engine::Node> GoNameRight{this, "Right/NameRight"};
    QEL::UI::UIBind<engine::Node> GoArrowLeft{this, "Left/ArrowLeft", false};
    QEL::UI::UIBind<engine::Node> GoArrowRight{this, "Right/ArrowRight", false};
    QEL::UI::UIBind<engine::Node> GoSkipBtn{this, "Body/SkipBtn", false};
    QEL::UI::UIBind<QEL::UI::QELImage> QELImageLeftImg{this, "Left/LeftImg"};
    QEL::UI::UIBind<QEL::UI::QELImage> QELImageRightImg{this, "Right/RightImg"};
    QEL::UI::UIBind<QEL::UI::QELText> QELTextNameLeftTxt{this, "NameLeft/NameLeftTxt"};
    QEL::UI::UIBind<QEL::UI::QELText> QELTextNameRightTxt{this, "NameRight/NameRightTxt"};
    QEL::UI::UIBind<QEL::UI::QELText> QELTextDialogLeftTxt{this, "Left/SpeechLeft/DialogLeftTxt"};
    QEL::UI::UIBind<QEL::UI::QELText> QELTextDialogRightTxt{this, "Right/SpeechRight/DialogRightTxt"};
    // The same paths as GoLeft and GoRight: the clip player is expected on the panel's own node,
    // so a moved panel means changing both binds.
    QEL::UI::UIBind<engine::ClipPlayer> AnimationLeft{this, "Body/Left", false};
    QEL::UI::UIBind<engine::ClipPlayer> AnimationRight{this, "Body/Right", false};
    // Click paths are written from windowRoot, while the binds above start at Body or deeper.
    // SkipBtn lies beneath Body, which takes clicks of its own.
    QEL::UI::UIClick OnBodyClick{this, "windowRoot/Body"};
    QEL::UI::UIClick OnSkipBtnClick{this, "windowRoot/Body/SkipBtn"};
};

/// The tutorial's and the story's conversation: two speakers face each other, the one who speaks has a portrait, a
/// name and a box in which the line is typed out. A tap completes the line, the next goes on.
class UIDialog final : public QEL::UI::UIWndOf<UIDialogView>, public IUIDialogView
{
public:
    // A struct inherits publicly by default, so one object can serve as the window's data and as
    // the logic's IPara. GroupId stays 0 unless the opener sets it.
    struct Para final : QEL::UI::UIData, UIDialogLogic::IPara
    {
        int32_t DialogueCfgGroupId() const override { return GroupId; }
        int32_t GroupId = 0;
    };

    static constexpr const char* LeftAnimName = "Anim_DialogLeft";
    static constexpr const char* RightAnimName = "Anim_DialogRight";
    static constexpr float DialogBgMinHeight = 313.0f;
    static constexpr float DialogTextMinHeight = 180.0f;

    UIDialog();

    // Exposed as an Observable, so subscribers can listen but get no means of raising a tap; the
    // Subject itself stays private.
    const engine::Observable<>& OnClickBg() const override { return m_OnBgClick; }
    const engine::Observable<>& OnClickSkip() const override { return m_OnSkipClick; }
    void SetLeft(const Ptr<engine::Sprite>& sprite, const std::string& name, const std::string& content) override;
    void SetRight(const Ptr<engine::Sprite>& sprite, const std::string& name, const std::string& content) override;
    bool IsAnimFinish() const override;
    void FinishAnim() override;
    void ShowSkipBtn(bool show) override;

    const Ptr<UIDialogLogic>& Logic() const { return m_Logic; }

protected:
    void OnLoad() override;
    void OnShown() override;
    void Update(float deltaTime) override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    // Gathers one speaker's nodes together with the opposite panel and name plate, so that a
    // single SetSide can serve either side without asking which one it was given.
    struct Side
    {
        Ref<engine::Node> Panel;
        Ref<engine::Node> Other;
        Ref<engine::Node> NamePlate;
        Ref<engine::Node> OtherNamePlate;
        Ref<engine::Node> Arrow;
        Ref<QEL::UI::QELImage> Portrait;
        Ref<QEL::UI::QELText> Name;
        Ref<QEL::UI::QELText> Speech;
        Ref<UITextTyper> Typer;
    };
    // Const because what changes belongs to the nodes in the given side; the window's own members
    // stay as they are.
    void SetSide(const Side& side, const Ptr<engine::Sprite>& sprite, const std::string& name,
                 const std::string& content) const;

    Ptr<UIDialogLogic> m_Logic;
    engine::Subject<> m_OnSkipClick;
    engine::Subject<> m_OnBgClick;
    Ref<UITextTyper> m_LeftTyper;
    Ref<UITextTyper> m_RightTyper;
};

} // namespace Q7::ScriptGame::Guide
