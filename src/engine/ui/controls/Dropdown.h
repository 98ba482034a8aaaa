#pragma once

#include "engine/ui/controls/ControlEvent.h"
#include "engine/ui/controls/Selectable.h"

#include <string>
#include <vector>

namespace engine {

class Text;

/// Shows one of several options, and opens a list of them when tapped.
///
/// The list is a copy of an inactive child, the list template. That holds one toggle with a text, which is repeated
/// for each option; a layout group on the toggle's parent arranges the copies.
class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler
{
public:
    static void RegisterType();

    /// The index of the chosen option.
    int Value() const { return m_Value; }
    /// Clamps, and raises `OnValueChanged` only when the value changed.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    const std::vector<std::string>& Options() const { return m_Options; }
    void SetOptions(std::vector<std::string> options);

    bool IsExpanded() const { return !!m_List; }
    /// Opens the list over everything else, and selects the chosen option's toggle.
    void Show();
    /// Closes the list and takes the selection back.
    void Hide();

    void OnPointerClick(PointerData& data) override;
    void OnSubmit(EventData& data) override;

    Ref<RectTransform> ListTemplate;
    Ref<Text> Caption;
    ControlEvent<int> OnValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddItems();
    void AddBlocker();
    void DestroyList();

    std::vector<std::string> m_Options;
    int m_Value = 0;
    Ref<Node> m_List;
    Ref<Node> m_Blocker;
};

} // namespace engine
