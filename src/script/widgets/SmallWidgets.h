#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "script/Fwd.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

#include <string>

namespace QEL::UI {
class ButtonScale;
}

namespace Q7::ScriptCore {

/// Places the active children, of a scale above zero, on an arc around the node's centre. Main thread only.
class CircleLayoutGroup final : public Component
{
public:
    static void RegisterType();

    void RefreshLayout();

    float radius = 100;
    /// Degrees between neighbours.
    float angleDelta = 30;
    /// The middle of the arc, in quarter turns counter-clockwise from the right.
    int startDirection = 0;
    /// Lays out again when the number of children that take part changes.
    bool autoRefresh = true;
    bool controlChildSize = true;
    Vector2 childSize{100, 100};
    int cacheChildCount = 0;

private:
    void Start() override;
    void Update() override;
    std::vector<Ref<Node>> ValidChildren() const;
};

/// An image with a normal and a disabled sprite.
class StatefulImage final : public QELImage
{
public:
    static void RegisterType();

    void ChangeSprite(bool useNormal);

    Ptr<Sprite> normalSprite;
    Ptr<Sprite> disableSprite;
};

/// A text whose colour follows the interactable state of the nearest button above it.
class StatefulText final : public QELText
{
public:
    enum class TextState
    {
        Normal,
        Disabled,
    };

    static void RegisterType();

    TextState currentState() const { return m_CurrentState; }
    void SetCurrentState(TextState state);
    Color disableColor() const { return m_DisableColor; }
    void SetDisableColor(Color color);
    Color normalColor() const { return m_NormalColor; }
    void SetNormalColor(Color color);

    virtual void OnAncestorButtonScaleInteractionChanged(bool isInteractive);
    Ref<ButtonScale> FindFirstAncestorButtonScale() const;

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    TextState m_CurrentState = TextState::Normal;
    Color m_DisableColor{0.5f, 0.5f, 0.5f, 1};
    Color m_NormalColor{1, 1, 1, 1};
    Ref<ButtonScale> m_Button;
};

/// Reveals a text one character at a time, on the unscaled clock.
class UITextTyper final : public Component
{
public:
    enum class TyperState
    {
        Delaying,
        Typing,
        Finished,
    };

    static void RegisterType();

    void Play(std::string context, float delay, float interval);
    /// Shows nothing, or the whole text.
    void Stop(bool isEmpty);
    bool IsFinish() const { return m_CurrentTyperState == TyperState::Finished; }
    /// The whole text once finished, else what is revealed.
    std::string m_CurrentText() const;

private:
    void Awake() override;
    void Update() override;

    float m_Interval = 0.02f;
    float m_DelayTime = 0;
    TyperState m_CurrentTyperState = TyperState::Finished;
    Ref<Text> m_TextComponent;
    std::u16string m_StringBuilder;
    std::u16string m_TotalContent;
    double m_LastTime = 0;
    std::size_t m_Index = 0;
    double m_StartTime = 0;
};

} // namespace Q7::ScriptCore
