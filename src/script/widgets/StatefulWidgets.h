/*
 * Declares an image that swaps sprites on request and a text that recolours itself from a button's
 * events between OnEnable and OnDisable.
 */
#pragma once

#include "base/math/Color.h"
#include "engine/render/Sprite.h"
#include "script/Fwd.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

namespace QEL::UI {
// Declared only, as the header merely holds a Ref to it; code that calls the button needs its full
// header.
class ButtonScale;
}

namespace Q7::ScriptCore {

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
    // Reading a colour tells what is configured for that state, not what is shown now;
    // currentState tells which one applies.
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
    // Set from OnEnable to OnDisable, and null otherwise or when no ancestor has a button.
    Ref<ButtonScale> m_Button;
};

} // namespace Q7::ScriptCore
