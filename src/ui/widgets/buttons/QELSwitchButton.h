#pragma once

#include "base/math/Color.h"
#include "base/text/EnumNames.h"
#include "core/Fwd.h"
#include "engine/ui/controls/ControlEvent.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/rect/UiComponent.h"
#include "ui/pointer/EventTriggerType.h"

#include <vector>

namespace engine {
class Graphic;
class Sprite;
class Text;
} // namespace engine

namespace QEL::UI {

class QELImage;
class QELSwitchButtonGroup;

/// Raised with the previous and the new state, also when they are equal.
using SwitchButtonEvent = ControlEvent<bool, bool>;

/// An on/off switch that shows its state on an image and on linked nodes, images and texts. Main thread only.
class QELSwitchButton : public UiComponent,
                        public IPointerDownHandler,
                        public IPointerClickHandler,
                        public ISubmitHandler
{
public:
    enum class Transition
    {
        None,
        SpriteSwap,
        SetGray,
        ColorSwap,
    };

    static void RegisterType();

    bool IsOn() const { return m_IsOn; }
    /// Does nothing while the switch is not active. Its group, if it has one, may refuse.
    void Set(bool value, bool sendCallback = true);
    /// Takes the state whatever the group says, and shows it even if it is not new.
    void SetWithoutGroup(bool value, bool sendCallback);

    const Ref<QELSwitchButtonGroup>& Group() const { return m_Group; }
    void SetGroup(Ref<QELSwitchButtonGroup> group);

    void OnPointerDown(PointerData& data) override;
    void OnPointerClick(PointerData& data) override;
    void OnSubmit(EventData& data) override;

    SwitchButtonEvent OnValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnPointer(EventTriggerType event, const PointerData& data);
    void JoinGroup();
    void LeaveGroup();
    void ShowOnTarget();
    void ShowOnLinks();

    bool m_IsOn = false;
    Ref<QELSwitchButtonGroup> m_Group;
    bool m_AutoSwitchByClick = true;
    EventTriggerType m_PointReactType = EventTriggerType::Down;

    Ref<Graphic> m_TargetGraphic;
    Transition m_Transition = Transition::SpriteSwap;
    Ptr<Sprite> m_BtnSpriteON;
    Ptr<Sprite> m_BtnSpriteOFF;
    Color m_BtnColorON;
    Color m_BtnColorOFF;

    std::vector<Ref<Node>> m_LinkTurnOn;
    std::vector<Ref<Node>> m_LinkTurnOff;
    std::vector<Ref<QELImage>> m_LinkImageGray;
    std::vector<Ref<Text>> m_LinkTextColor;
    Color m_TextColorON;
    Color m_TextColorOFF;
};

ENUM_NAMES(QELSwitchButton::Transition, None, SpriteSwap, SetGray, ColorSwap)

} // namespace QEL::UI
