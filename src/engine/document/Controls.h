#pragma once

#include "engine/document/VisualElement.h"

namespace engine {
class InputField;
class ScrollRect;
class Text;
} // namespace engine

namespace engine::document {

/// A line of text.
class Label : public VisualElement
{
public:
    explicit Label(std::string name = {}, std::string text = {});
    std::string GetText() const;
    void SetText(std::string text);

protected:
    void ApplyStyle() override;
    base::Ref<Text> m_Text;
};

/// A label that can be clicked; its `Clicked` fires for clicks on it and on anything inside it.
class Button : public Label
{
public:
    explicit Button(std::string name = {}, std::string text = {});

    base::CallbackList<> Clicked;
};

/// A label with a box that shows a value; a click flips the value.
class Toggle : public VisualElement
{
public:
    explicit Toggle(std::string name = {}, std::string label = {});
    bool Value() const { return m_Value; }
    void SetValue(bool value);
    void SetValueWithoutNotify(bool value);
    void SetLabel(std::string label);
    std::string GetLabel() const;

    base::CallbackList<bool> ValueChanged;

private:
    void ShowValue();

    bool m_Value = false;
    base::Ptr<VisualElement> m_Box;
    base::Ptr<Label> m_Label;
};

/// A label and a field of text that the player edits.
class TextField : public VisualElement
{
public:
    explicit TextField(std::string name = {}, std::string label = {});
    std::string Value() const;
    /// Raises ValueChanged, as typing does.
    void SetValue(const std::string& value);
    void SetLabel(std::string label);
    std::string GetLabel() const;
    const base::Ref<InputField>& Field() const { return m_Field; }

    base::CallbackList<const std::string&> ValueChanged;

private:
    base::Ptr<Label> m_Label;
    base::Ptr<VisualElement> m_Box;
    base::Ref<InputField> m_Field;
};

/// A column that scrolls when it holds more than it shows; it has no scroll bars.
class ScrollView : public VisualElement
{
public:
    explicit ScrollView(std::string name = {});
    VisualElement& ContentContainer() override { return m_Content ? *m_Content : *this; }

private:
    base::Ptr<VisualElement> m_Content;
    base::Ref<ScrollRect> m_Scroll;
};

} // namespace engine::document
