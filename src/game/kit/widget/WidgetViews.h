/*
 * Declares views for widget templates: a view binds nodes of its template by path and takes its
 * data through the setters of the unify interface it implements. UnifyStyleView holds the template
 * name and the click stream, the classes in the middle add images and texts, and many of the final
 * classes supply just a name and node paths. Icons, texts, fill and lock states come in through
 * the setters, while taps go out through OnClick. AlphaFadeTxtView also keeps fade state between
 * ticks. Node paths are plain strings, so a renamed node in a template needs the same change here.
 */
#pragma once

#include "engine/streams/Subject.h"
#include "game/kit/widget/WidgetViewInterfaces.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Graphic;
} // namespace engine

namespace Q7::ScriptGame {

class UIHpComponent;

/// The base of the views of "Widget/Unify/": the template is named after the class, and a tap on its click node, if
/// it has one, goes into the click stream.
class UnifyStyleView : public UnifyWidgetView, public virtual IWidgetClick
{
public:
    // The name and the path are taken by value, so derived constructors can move their own
    // arguments through. A path of std::nullopt stands for a template without a click node.
    UnifyStyleView(std::string styleName, std::optional<std::string> clickPath);

    // Null for a view without a click node, so callers test the result before they subscribe. The
    // pointer leads to a member of this view and must not be kept longer than the view itself.
    const engine::Observable<>* OnClick() const override { return m_ClickNode ? &m_ClickStream : nullptr; }
    void DeInit() override;

private:
    // OnClick hands this out as a const Observable, so outside code can listen to taps but is not
    // given the Subject that raises them.
    engine::Subject<> m_ClickStream;
    // Binds as a public member, which is all that a view's binding takes; private only behind the click stream.
    Ptr<UIClick> m_ClickNode;
};

/// Shows an icon on `Icon`.
class IconStyleView : public UnifyStyleView, public virtual IUnifyIconWidgetView
{
public:
    // The base is built before the binding, so the `this` given to QELImageIcon already has its
    // UnifyStyleView part. The icon path is a parameter because templates place the node
    // differently, as "Root/Bg/Icon" or "Root/Icon".
    IconStyleView(std::string styleName, std::optional<std::string> clickPath, const std::string& iconPath)
        : UnifyStyleView(std::move(styleName), std::move(clickPath)), QELImageIcon(this, iconPath)
    {}

    void SetIcon(const Ptr<engine::Sprite>& sprite) override;
    /// Sizes the node "Reach" beside the icon, an invisible area that takes taps, when the template has one.
    void SetReach(float scale) override;

    // Public like the other bindings, so code that holds the concrete view can reach the image
    // directly. The constructor fills it, as the path differs by template; views with fixed paths
    // use member initializers instead.
    UIBind<QELImage> QELImageIcon;
};

// Fulfils the icon interface without showing an icon. SetIcon does nothing, so code that hands a
// sprite to an IUnifyIconWidgetView needs no special case for this template.
class WidgetArrowEffectStyleView final : public UnifyStyleView, public virtual IUnifyIconWidgetView
{
public:
    // No click path, so OnClick gives null here.
    WidgetArrowEffectStyleView() : UnifyStyleView("WidgetArrowEffectStyle", std::nullopt) {}
    void SetIcon(const Ptr<engine::Sprite>& /*sprite*/) override {}
};

// A struct inherits publicly by default, so the icon interface stays reachable without the word
// public. The click node "Root/Bg" is the parent of the icon.
struct WidgetIconStyle01View final : IconStyleView
{
    WidgetIconStyle01View() : IconStyleView("WidgetIconStyle01", "Root/Bg", "Root/Bg/Icon") {}
};

struct WidgetIconStyle02View final : IconStyleView
{
    WidgetIconStyle02View() : IconStyleView("WidgetIconStyle02", "Root/Bg", "Root/Bg/Icon") {}
};

// Same icon path as styles 01, 02 and 04, but without a click path: code that waits for taps gets
// no stream from this one.
struct WidgetIconStyle03View final : IconStyleView
{
    WidgetIconStyle03View() : IconStyleView("WidgetIconStyle03", std::nullopt, "Root/Bg/Icon") {}
};

struct WidgetIconStyle04View final : IconStyleView
{
    WidgetIconStyle04View() : IconStyleView("WidgetIconStyle04", "Root/Bg", "Root/Bg/Icon") {}
};

/// An icon and a text.
class IconTxtStyleView : public IconStyleView, public virtual IUnifyIconTxtWidgetView
{
public:
    // Name and click path are passed on by move, while the two node paths are only read while the
    // bindings are built.
    IconTxtStyleView(std::string styleName, std::optional<std::string> clickPath, const std::string& iconPath,
                     const std::string& textPath)
        : IconStyleView(std::move(styleName), std::move(clickPath), iconPath), QELTextText(this, textPath)
    {}

    // IconStyleView and the text interface are separate bases. One override in this class answers
    // SetIcon for whichever of them declares it, so a call through either ends at the same image.
    void SetIcon(const Ptr<engine::Sprite>& sprite) override { IconStyleView::SetIcon(sprite); }
    void SetTxt(const std::string& text) override;

    UIBind<QELText> QELTextText;
};

struct WidgetIconTxtStyle02View final : IconTxtStyleView
{
    WidgetIconTxtStyle02View() : IconTxtStyleView("WidgetIconTxtStyle02", "Root/Bg", "Root/Bg/Icon", "Root/Bg/Text") {}
};

// The text node lies below "Progress", but this view has no fill setter: it changes the icon and
// the text and offers nothing to move the progress.
struct WidgetIconTxtStyle03View final : IconTxtStyleView
{
    WidgetIconTxtStyle03View()
        : IconTxtStyleView("WidgetIconTxtStyle03", std::nullopt, "Root/Bg/Icon", "Root/Bg/Progress/Txt")
    {}
};

struct WidgetIconTxtStyle05View final : IconTxtStyleView
{
    WidgetIconTxtStyle05View() : IconTxtStyleView("WidgetIconTxtStyle05", "Root/Bg", "Root/Bg/Icon", "Root/Bg/Text") {}
};

/// The first sprite on `BG`, the second on `Icon`.
class MultipleIconStyleView : public UnifyStyleView, public virtual IUnifyMultipleIconWidgetView
{
public:
    // "Root/BG" is the click path for every template of this family, so a template used with it
    // needs that node. The flag decides whether the icon takes the size of its sprite, and it is
    // fixed for the life of the view.
    MultipleIconStyleView(std::string styleName, bool nativeIconSize)
        : UnifyStyleView(std::move(styleName), "Root/BG"), m_NativeIconSize(nativeIconSize)
    {}

    void SetIcons(const std::vector<Ptr<engine::Sprite>>& sprites) override;

    // The same node as the click path above, so the background picture is also the area that takes
    // taps.
    UIBind<QELImage> QELImageBG{this, "Root/BG"};
    UIBind<QELImage> QELImageIcon{this, "Root/Icon"};

private:
    // True for the views that also have a text and for style 05, false for styles 01, 03 and 04.
    bool m_NativeIconSize;
};

struct WidgetMultipleIconStyle01View final : MultipleIconStyleView
{
    WidgetMultipleIconStyle01View() : MultipleIconStyleView("WidgetMultipleIconStyle01", false) {}
};

struct WidgetMultipleIconStyle03View final : MultipleIconStyleView
{
    WidgetMultipleIconStyle03View() : MultipleIconStyleView("WidgetMultipleIconStyle03", false) {}
};

/// Icons as above, the second at its own size, and a text.
class MultipleIconTxtStyleView : public MultipleIconStyleView, public virtual IUnifyMultipleIconTxtWidgetView
{
public:
    // Always passes true for the native icon size, so views derived from here cannot choose the
    // template's size for the second icon. Only the text path varies between them.
    MultipleIconTxtStyleView(std::string styleName, const std::string& textPath)
        : MultipleIconStyleView(std::move(styleName), true), QELTextText(this, textPath)
    {}

    // Forwards for the same reason as IconTxtStyleView::SetIcon: this class joins two bases that
    // both deal with icons, and needs one final answer.
    void SetIcons(const std::vector<Ptr<engine::Sprite>>& sprites) override
    {
        MultipleIconStyleView::SetIcons(sprites);
    }
    void SetTxt(const std::string& text) override;

    UIBind<QELText> QELTextText;
};

struct WidgetMultipleIconTxtStyle01View final : MultipleIconTxtStyleView
{
    WidgetMultipleIconTxtStyle01View() : MultipleIconTxtStyleView("WidgetMultipleIconTxtStyle01", "Root/Text") {}
};

struct WidgetMultipleIconTxtStyle02View final : MultipleIconTxtStyleView
{
    WidgetMultipleIconTxtStyle02View() : MultipleIconTxtStyleView("WidgetMultipleIconTxtStyle02", "Root/Text") {}
};

// The text sits at "Text", not below "Root" as in styles 01 and 02. Copying the path of a sister
// style would miss the node.
struct WidgetMultipleIconTxtStyle05View final : MultipleIconTxtStyleView
{
    WidgetMultipleIconTxtStyle05View() : MultipleIconTxtStyleView("WidgetMultipleIconTxtStyle05", "Text") {}
};

/// An icon over a filled image.
class WidgetProgressStyle02View final : public IconStyleView, public virtual IUnifyProgressWidgetView
{
public:
    WidgetProgressStyle02View() : IconStyleView("WidgetProgressStyle02", std::nullopt, "Root/Bg/Icon") {}

    void SetIcon(const Ptr<engine::Sprite>& sprite) override { IconStyleView::SetIcon(sprite); }
    void SetFillAmount(float fill, bool lerp) override;

    // A separate node from the icon: both are children of "Root/Bg", so fill and icon can be set
    // in either order.
    UIBind<QELImage> QELImageProgress{this, "Root/Bg/Progress"};
};

/// A bare filled image, for the storm game, which opens it without an icon.
class WidgetProgressStyle04View final : public UnifyStyleView, public virtual IUnifyProgressWidgetView
{
public:
    // Built on UnifyStyleView rather than IconStyleView, so there is no icon binding. The progress
    // interface still asks for SetIcon, which is why this class has to define it.
    WidgetProgressStyle04View() : UnifyStyleView("WidgetProgressStyle04", std::nullopt) {}

    /// Not supported: throws.
    void SetIcon(const Ptr<engine::Sprite>& sprite) override;
    // Usable without an icon having been set. Code that treats all IUnifyProgressWidgetView
    // objects alike must leave out SetIcon for this one, since that call throws.
    void SetFillAmount(float fill, bool lerp) override;

    UIBind<QELImage> QELImageFill{this, "Root/Fill"};
};

/// Icon, filled image, number and a lock for a progress that stands still.
class WidgetProgressTxtLockStyle02View final : public IconStyleView, public virtual IUnifyProgressTxtLockWidgetView
{
public:
    // Neither this style nor its plain sister WidgetProgressLockStyle02 has a click path, so the
    // lock is display only.
    WidgetProgressTxtLockStyle02View() : IconStyleView("WidgetProgressTxtLockStyle02", std::nullopt, "Root/Bg/Icon") {}

    void SetIcon(const Ptr<engine::Sprite>& sprite) override { IconStyleView::SetIcon(sprite); }
    void SetFillAmount(float fill, bool lerp) override;
    void SetLockState(bool locked) override;
    void SetTxt(const std::string& text) override;

    // Bound as a bare node rather than an image, since the lock is a part to be shown or hidden as
    // a whole.
    UIBind<engine::Node> GoLock{this, "Root/Bg/Lock"};
    UIBind<QELText> QELTextLabNum{this, "Root/Bg/LabNum"};
    UIBind<QELImage> QELImageProgress{this, "Root/Bg/Progress"};
};

/// Icon, slider and a text on it; stands in the world.
class WidgetProgressTxtStyle03View final : public IconStyleView, public virtual IUnifyProgressTxtWidgetView
{
public:
    WidgetProgressTxtStyle03View() : IconStyleView("WidgetProgressTxtStyle03", std::nullopt, "Root/Bg/Icon") {}

    void SetIcon(const Ptr<engine::Sprite>& sprite) override { IconStyleView::SetIcon(sprite); }
    void SetFillAmount(float fill, bool lerp) override;
    void SetTxt(const std::string& text) override;

    // The text is a child of the slider's own node, so hiding or moving the slider node takes the
    // text with it.
    UIBind<QELText> QELTextTxt{this, "Root/Bg/Progress/Txt"};
    // A slider, where most progress views here bind a filled image. Code that reaches into the
    // binding cannot treat the two alike.
    UIBind<QELSlider> QELSliderProgress{this, "Root/Bg/Progress"};
};

/// A health bar with a number, for the storm game.
class WidgetProgressTxtStyle04View final : public UnifyStyleView, public virtual IUnifyProgressTxtWidgetView
{
public:
    // The nodes of this template hang below "Normal" instead of "Root", and "Normal" itself is the
    // click node, so the whole bar takes taps.
    WidgetProgressTxtStyle04View() : UnifyStyleView("WidgetProgressTxtStyle04", "Normal") {}

    /// Not supported: throws.
    void SetIcon(const Ptr<engine::Sprite>& sprite) override;
    void SetFillAmount(float fill, bool lerp) override;
    void SetTxt(const std::string& text) override;

    UIBind<QELText> QELTextLabNum{this, "Normal/LabNum"};
    UIBind<QELImage> QELImageFill{this, "Normal/Fill"};

private:
    // Kept beside the image and the number because the bar is backed by a component of its own. It
    // is private, so callers change the bar through the setters.
    Ref<UIHpComponent> m_Hp;
};

/// A text view whose graphics fade in over 0.5 s and out over 0.3 s; it hides once the fade has reached 0.
class AlphaFadeTxtView : public UnifyStyleView
{
public:
    using UnifyStyleView::UnifyStyleView;

    // Replaces plain switching on and off, because hiding at once would cut off the fade. A view
    // that is fading out therefore stays visible until its alpha arrives at 0.
    void SetActive(bool active) override;
    void FadeOut();

protected:
    void OnInit() override;
    void OnDeInit() override;
    // Derived views list here what fades with them; a graphic left out keeps its own alpha. It is
    // pure virtual, so it must not be called while the base is being constructed, when the derived
    // bindings do not exist yet.
    virtual std::vector<Ref<engine::Graphic>> FadedGraphics() const = 0;
    /// Gives the group and the texts the width of the text, at least 160.
    void FitWidth(const std::vector<Ref<QELText>>& texts, const Ref<engine::Node>& group);

private:
    // Takes the time since the last tick in seconds, the same unit as m_Duration.
    void FadeTick(float dt);
    void ApplyAlpha() const;

    // Starts at 0 like the target, so a new view counts as faded out and its first appearance can
    // fade in from nothing.
    float m_CurAlpha = 0;
    float m_TargetAlpha = 0;
    // Seconds for the fade under way. The initial 0.5 is the fade-in time; a fade-out takes 0.3.
    float m_Duration = 0.5f;
    // Tells whether the fade tick is running, so that one view need not start a second tick on top
    // of the first.
    bool m_Ticking = false;
};

// One text on one background. The group node is bound as well because it is what FitWidth sizes
// together with the text: a text 90 wide still gets 160, one 300 wide gets 300.
class WidgetTxtStyle02View final : public AlphaFadeTxtView, public virtual IUnifySetTxtWidgetView
{
public:
    WidgetTxtStyle02View() : AlphaFadeTxtView("WidgetTxtStyle02", std::nullopt) {}

    void SetTxt(const std::string& text) override;

    UIBind<engine::Node> GoGroup{this, "Root/Group"};
    UIBind<QELText> QELTextText{this, "Root/Group/Text"};
    UIBind<QELImage> QELImageBg{this, "Root/Group/Bg"};

protected:
    std::vector<Ref<engine::Graphic>> FadedGraphics() const override;
};

// Takes several texts in one call and has two places for them, one below "Root/Bg1" and one in the
// group.
class WidgetTxtStyle03View final : public AlphaFadeTxtView, public virtual IUnifyMultipleTxtWidgetView
{
public:
    WidgetTxtStyle03View() : AlphaFadeTxtView("WidgetTxtStyle03", std::nullopt) {}

    void SetTexts(const std::vector<std::string>& texts) override;

    UIBind<engine::Node> GoGroup{this, "Root/Group"};
    // Lies below "Root/Bg1", outside the group, so a change to the group's width does not reach it
    // through its parent.
    UIBind<QELText> QELTextText1{this, "Root/Bg1/Text1"};
    UIBind<QELImage> QELImageBg1{this, "Root/Bg1"};
    UIBind<QELImage> QELImageImage{this, "Root/Bg1/Image"};
    UIBind<QELText> QELTextText{this, "Root/Group/Text"};
    UIBind<QELImage> QELImageBg{this, "Root/Group/Bg"};

protected:
    std::vector<Ref<engine::Graphic>> FadedGraphics() const override;
};

// Derives from UnifyStyleView directly, so it has the same text setter as WidgetTxtStyle02View but
// no fade.
class WidgetTxtStyle04View final : public UnifyStyleView, public virtual IUnifySetTxtWidgetView
{
public:
    WidgetTxtStyle04View() : UnifyStyleView("WidgetTxtStyle04", std::nullopt) {}

    void SetTxt(const std::string& text) override;

    UIBind<QELText> QELTextDesc{this, "Root/Desc"};
};

/// A speech bubble as high as its text.
class WidgetTxtStyleDialogView final : public UnifyStyleView, public virtual IUnifySetTxtWidgetView
{
public:
    WidgetTxtStyleDialogView() : UnifyStyleView("WidgetTxtStyleDialog", std::nullopt) {}

    void SetTxt(const std::string& text) override;

    // The parent of the text, bound so that the bubble can be given the height its text needs.
    UIBind<engine::Node> GoGroup{this, "Root/Group"};
    UIBind<QELText> QELTextText{this, "Root/Group/Text"};
};

// Views with templates of their own that no style uses yet.

struct WidgetMultipleIconStyle02View final : UnifyStyleView
{
    // Implements no icon interface, so there is no SetIcons to call. The two images are reached
    // through the public bindings.
    WidgetMultipleIconStyle02View() : UnifyStyleView("WidgetMultipleIconStyle02", "Root/BG") {}

    UIBind<QELImage> QELImageIcon{this, "Root/Icon"};
    UIBind<QELImage> QELImageBG{this, "Root/BG"};
};

struct WidgetMultipleIconStyle04View final : MultipleIconStyleView
{
    WidgetMultipleIconStyle04View() : MultipleIconStyleView("WidgetMultipleIconStyle04", false) {}
};

// The only view without a text here that shows its second icon at the size of the sprite.
struct WidgetMultipleIconStyle05View final : MultipleIconStyleView
{
    WidgetMultipleIconStyle05View() : MultipleIconStyleView("WidgetMultipleIconStyle05", true) {}
};

/// An icon, a slider, a text and the time left.
class WidgetProgressIconTxtStyle01View final : public UnifyStyleView, public virtual IUnifyProgressIconTxtWidgetView
{
public:
    // Binds its own icon instead of deriving from IconStyleView, and so has no SetReach override
    // of its own from that class.
    WidgetProgressIconTxtStyle01View() : UnifyStyleView("WidgetProgressIconTxtStyle01", "Root/BG") {}

    void SetIcon(const Ptr<engine::Sprite>& sprite) override;
    void SetTxt(const std::string& text) override;
    void SetFillAmount(float fill, bool lerp) override;
    /// As hh:mm:ss.
    void SetProgressTxt(std::int64_t leftSeconds) override;

    // Shows the time left, so 3661 seconds read 01:01:01. It is separate from QELTextDesc, which
    // lies outside the slider.
    UIBind<QELText> QELTextProgressTxt{this, "Root/Progress/ProgressTxt"};
    UIBind<QELSlider> QELSliderProgress{this, "Root/Progress"};
    UIBind<QELText> QELTextDesc{this, "Root/Desc"};
    UIBind<QELImage> QELImageIcon{this, "Root/Icon"};
};

// WidgetProgressTxtLockStyle02View without the number: same icon, lock and progress paths, but no
// text setter.
class WidgetProgressLockStyle02View final : public IconStyleView, public virtual IUnifyProgressLockWidgetView
{
public:
    WidgetProgressLockStyle02View() : IconStyleView("WidgetProgressLockStyle02", std::nullopt, "Root/Bg/Icon") {}

    void SetIcon(const Ptr<engine::Sprite>& sprite) override { IconStyleView::SetIcon(sprite); }
    void SetFillAmount(float fill, bool lerp) override;
    void SetLockState(bool locked) override;

    UIBind<engine::Node> GoLock{this, "Root/Bg/Lock"};
    UIBind<QELImage> QELImageProgress{this, "Root/Bg/Progress"};
};

class WidgetProgressStyle01View final : public IconStyleView, public virtual IUnifyProgressWidgetView
{
public:
    // Here the icon lies beside "Root/Bg", not inside it, and the background alone is the click
    // node.
    WidgetProgressStyle01View() : IconStyleView("WidgetProgressStyle01", "Root/Bg", "Root/Icon") {}

    void SetIcon(const Ptr<engine::Sprite>& sprite) override { IconStyleView::SetIcon(sprite); }
    void SetFillAmount(float fill, bool lerp) override;

    UIBind<QELImage> QELImageProgress{this, "Root/Progress"};
};

// Has the number and the fill of WidgetProgressTxtLockStyle02View at the same paths, but no lock.
class WidgetProgressTxtStyle02View final : public IconStyleView, public virtual IUnifyProgressTxtWidgetView
{
public:
    WidgetProgressTxtStyle02View() : IconStyleView("WidgetProgressTxtStyle02", std::nullopt, "Root/Bg/Icon") {}

    void SetIcon(const Ptr<engine::Sprite>& sprite) override { IconStyleView::SetIcon(sprite); }
    void SetFillAmount(float fill, bool lerp) override;
    void SetTxt(const std::string& text) override;

    UIBind<QELText> QELTextLabNum{this, "Root/Bg/LabNum"};
    UIBind<QELImage> QELImageProgress{this, "Root/Bg/Progress"};
};

/// Makes the views known to the view checks.
void RegisterWidgetViews();

} // namespace Q7::ScriptGame
