#pragma once

#include "core/Fwd.h"
#include "engine/ui/controls/InputField.h"

namespace engine {
class ScrollRect;
}

namespace QEL::UI {

/// An input field was selected, so the keyboard is about to come up. The field is the sender.
struct TEventOnKeyboardPopup
{};

/// The input field of the game's windows. Inside a list it lets its drags scroll the list. Main thread only.
class QELInputField : public InputField
{
public:
    /// Gets the text so far, the index and the typed character. The first character of its answer is inserted, and
    /// an empty answer refuses the input.
    using Validator = Callback<std::string(const std::string&, int, const std::string&)>;

    static void RegisterType();

    void SetOnValidateInput(Validator validate);

    void OnSelect(EventData& data) override;
    void OnDeselect(EventData& data) override;
    void OnPointerDown(PointerData& data) override;
    void OnPointerClick(PointerData& data) override;
    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;

    /// Whether the keyboard opens with the whole text selected.
    bool SelectAllFlag = false;
    Ref<ScrollRect> scrollRect;
    Action<> OnKeyboardDone;

protected:
    void LateUpdate() override;

private:
    bool m_ShouldSelectAll = false;
};

} // namespace QEL::UI
