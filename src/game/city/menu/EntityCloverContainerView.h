#pragma once

#include "engine/streams/Subject.h"
#include "game/kit/widget/UnifyWidgetView.h"
#include "ui/view/UIBinder.h"
#include "ui/widgets/images/QELImage.h"

#include <deque>
#include <string>

namespace engine {
class RectTransform;
class Sprite;
} // namespace engine

namespace Q7::ScriptGame::City {

/// What the operation menu's presenter needs of its view.
class ICloverView
{
public:
    virtual ~ICloverView() = default;

    /// The index, from 0, of each button pressed.
    virtual const engine::Observable<int>& OnClickIndex() const = 0;
    /// Indexes beyond the buttons are ignored.
    virtual void SetIconByIndex(int index, const Ptr<engine::Sprite>& sprite, bool isGrey) = 0;
    /// None when the index is beyond the buttons.
    virtual Ref<engine::RectTransform> GetButtonsRect(int index) const = 0;
    /// The whole ring.
    virtual Ref<engine::RectTransform> GetNotEmptyRect() const = 0;
    /// Whether the ring still grows to its size, as it does for a moment after it shows.
    virtual bool IsOpening() const = 0;
};

/// The ring of a menu of one to five buttons: button k stands at "Root/Buttons/k", with its click target "Btn" and its
/// icon "Btn/Icon". Main thread only.
class EntityCloverContainerView : public UnifyWidgetView, public ICloverView
{
public:
    explicit EntityCloverContainerView(int count);

    const engine::Observable<int>& OnClickIndex() const override { return m_OnClickIndex; }
    void SetIconByIndex(int index, const Ptr<engine::Sprite>& sprite, bool isGrey) override;
    Ref<engine::RectTransform> GetButtonsRect(int index) const override;
    Ref<engine::RectTransform> GetNotEmptyRect() const override;
    bool IsOpening() const override { return AnimState() == BubbleAnimState::FadeIn; }
    int Count() const { return m_Count; }

protected:
    void OnDeInit() override;

private:
    int m_Count;
    // Deques, so that the fields keep their places as the binder needs. They bind as public members, which is all
    // that a view's binding takes; they are private only to keep them from the presenter.
    std::deque<UIBind<Node>> m_Gos;
    std::deque<UIBind<QELImage>> m_Icons;
    std::deque<Ptr<UIClick>> m_Clicks;
    engine::Subject<int> m_OnClickIndex;
};

template <int Buttons>
class EntityCloverContainerViewOf final : public EntityCloverContainerView
{
public:
    EntityCloverContainerViewOf() : EntityCloverContainerView(Buttons) {}
};

using EntityCloverContainer1View = EntityCloverContainerViewOf<1>;
using EntityCloverContainer2View = EntityCloverContainerViewOf<2>;
using EntityCloverContainer3View = EntityCloverContainerViewOf<3>;
using EntityCloverContainer4View = EntityCloverContainerViewOf<4>;
using EntityCloverContainer5View = EntityCloverContainerViewOf<5>;

} // namespace Q7::ScriptGame::City
