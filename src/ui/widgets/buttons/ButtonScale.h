#pragma once

#include "base/math/Vector3.h"
#include "base/object/CallbackList.h"
#include "engine/ui/controls/Selectable.h"
#include "ui/widgets/buttons/ClickSound.h"

namespace engine {
class Tween;
}

namespace QEL::UI {

/// The look and feel of the game's buttons: it shrinks while pressed and springs back when released. The clicks
/// themselves come from the pointer listener on its node, which it adds if there is none. Main thread only.
class ButtonScale : public Selectable
{
public:
    /// Whether any button shrinks when it is pressed.
    static inline bool EnablePressScaleEffect = true;
    /// What all grey buttons do in place of their sound.
    static inline Action<> OnPlayGrayClickSound;

    static void RegisterType();

    /// Announces a change before it is made. A button that is off counts as grey, but its image is not touched.
    void SetInteractable(bool interactable) override;

    bool IsGrey() const { return m_IsGrey; }
    /// Greys the image and announces it, if that is a change.
    void SetIsGrey(bool grey);
    /// Only changes the material of the node's image.
    void SetGrey(bool grey);

    void OnPointerDown(PointerData& data) override;
    void OnPointerUp(PointerData& data) override;
    void OnPointerExit(PointerData& data) override;

    CallbackList<bool> buttonInteractiveChanged;
    CallbackList<bool> buttonFacadedChanged;

    /// The node to scale, if not its own.
    Ref<Node> controlTarget;
    Vector3 normal = Vector3::One;
    Vector3 pressed{0.85f, 0.85f, 0.85f};
    float durationPress = 0.1f;
    /// Whether a release first grows to 1 + `boundValue`, all within `durationBound` seconds.
    bool enableBound = true;
    float boundValue = 0.15f;
    float durationBound = 0.15f;
    bool unscaleTime = false;

    bool OpenAudioEvent = false;
    std::string clickAudioEvent = kDefaultClickSound;
    /// The image that tells whether the press sounds grey: that of its node, unless another is given.
    Ref<QELImage> goalImage;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    enum class ButtonState
    {
        Normal,
        Pressed,
        /// The pointer left while it was pressed.
        Cancel,
    };

    Ref<Node> ScaledNode() const { return controlTarget ? controlTarget : GetNode(); }
    Ref<Tween> ScaleTo(Vector3 scale, float seconds) const;
    void Bounce() const;

    bool m_IsGrey = false;
    ButtonState m_CurState = ButtonState::Normal;
};

} // namespace QEL::UI
