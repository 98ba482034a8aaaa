/*
 * Builds the ready-made controls out of visual elements and the UI components on their nodes. A
 * label owns a text on a child node, and the button, the toggle and the text field build on
 * labels. Clicks and edits come in from the element or the input field and go out through the
 * control's own callback list. The scroll view differs in that it redirects its children to an
 * inner content element.
 */
#include "engine/document/Controls.h"

#include "engine/scene/Node.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/masks/RectMask.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "engine/ui/text/Text.h"

namespace engine::document {

namespace {

constexpr int kFontSize = 22;
constexpr float kFieldHeight = 40;
const base::Color kInk{0.96F, 0.94F, 0.88F, 1};

// Puts the text on a child node that fills the element. The text takes no part in the layout, so
// it gives the element no size: whoever calls this must set one.
base::Ref<Text> AddText(const base::Ref<Node>& node)
{
    const base::Ref<Node> holder = Node::Create("Text", node);
    RectTransform& rect = RectTransform::GetOrAdd(*holder);
    rect.Stretch();
    holder->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    base::Ref<Text> text = holder->AddComponent<Text>();
    text->SetFontSize(kFontSize);
    text->SetColor(kInk);
    text->SetAlignment(TextAnchor::MiddleLeft);
    text->SetHorizontalOverflow(HorizontalWrap::Wrap);
    // Lets the pointer through to the element itself, which handles the click.
    text->RaycastTarget = false;
    return text;
}

} // namespace

Label::Label(std::string name, std::string text) : VisualElement(std::move(name))
{
    m_Text = AddText(m_Node);
    m_Text->SetText(std::move(text));
    // Stands in for the size that the text does not report: 22 + 12 = 34 high.
    m_Node->GetComponent<LayoutElement>()->SetMinSize(1, kFontSize + 12);
}

std::string Label::GetText() const
{
    return m_Text->GetText();
}

void Label::SetText(std::string text)
{
    m_Text->SetText(std::move(text));
}

void Label::ApplyStyle()
{
    VisualElement::ApplyStyle();
    const ElementStyle& style = ResolvedStyle();
    // Values that the style leaves unset go back to the defaults, so nothing lingers from an
    // earlier style.
    m_Text->SetColor(style.TextColor.value_or(kInk));
    m_Text->SetFontSize(style.FontSize.value_or(kFontSize));
    const float padding = style.Padding.value_or(6);
    RectTransform& rect = RectTransform::GetOrAdd(*m_Text->GetNode());
    // The padding counts in full at the sides and by half above and below: 6 gives 6 and 3.
    rect.SetOffsets({padding, padding / 2}, {-padding, -padding / 2});
    // Without a fixed height the line follows its font: size 30 makes it at least 42 high.
    if (!style.Height) {
        m_Node->GetComponent<LayoutElement>()->SetMinSize(1,
                                                          static_cast<float>(style.FontSize.value_or(kFontSize)) + 12);
    }
}

Button::Button(std::string name, std::string text) : Label(std::move(name), std::move(text))
{
    m_Text->SetAlignment(TextAnchor::MiddleCenter);
    // Clicks are passed on without their details, as `Clicked` carries no arguments.
    RegisterClick([this](const ElementClick&) { Clicked.Invoke(); });
}

Toggle::Toggle(std::string name, std::string label) : VisualElement(std::move(name))
{
    SetInlineStyle(ElementStyle{.Row = true, .Spacing = 8});
    m_Box = base::New<VisualElement>("Box");
    m_Box->SetInlineStyle(ElementStyle{.Width = 28, .Height = 28});
    m_Label = base::New<Label>("Label", std::move(label));
    m_Label->SetInlineStyle(ElementStyle{.Grow = 1});
    Add(m_Box);
    Add(m_Label);
    ShowValue();
    // The handler sits on the whole toggle, so the label flips the value as well as the box.
    RegisterClick([this](const ElementClick&) { SetValue(!m_Value); });
}

void Toggle::SetValue(bool value)
{
    // Setting the present value again raises nothing, so two toggles that copy each other's value
    // come to rest. The new value is stored and shown before the listeners run.
    if (value != m_Value) {
        SetValueWithoutNotify(value);
        ValueChanged.Invoke(value);
    }
}

// Lets code bring the toggle in line with a value it already knows, without hearing of it through
// `ValueChanged`.
void Toggle::SetValueWithoutNotify(bool value)
{
    m_Value = value;
    ShowValue();
}

void Toggle::ShowValue()
{
    m_Box->SetInlineStyle(
        ElementStyle{.Background = m_Value ? base::Color(0.36F, 0.78F, 0.52F, 1) : base::Color(0.2F, 0.24F, 0.3F, 1)});
}

void Toggle::SetLabel(std::string label)
{
    m_Label->SetText(std::move(label));
}

std::string Toggle::GetLabel() const
{
    return m_Label->GetText();
}

TextField::TextField(std::string name, std::string label) : VisualElement(std::move(name))
{
    SetInlineStyle(ElementStyle{.Row = true, .Spacing = 6});
    m_Label = base::New<Label>("Label", std::move(label));
    // The field's own measure of its text would make it as tall as a page: the line keeps one height.
    m_Label->SetInlineStyle(ElementStyle{.Width = 110, .Height = kFieldHeight});
    // A label rather than a plain element, because it brings the text that the input field needs.
    m_Box = base::New<Label>("Input");
    m_Box->SetInlineStyle(
        ElementStyle{.Height = kFieldHeight, .Grow = 1, .Background = base::Color(0.08F, 0.1F, 0.14F, 1)});
    Add(m_Label);
    Add(m_Box);
    m_Field = m_Box->GetNode()->AddComponent<InputField>();
    // `m_Box` is held as a plain element, so the label's text is looked up below its node.
    m_Field->TextComponent = m_Box->GetNode()->GetComponentInChildren<Text>(true);
    // The one source of `ValueChanged`: `SetValue` does not raise it itself but relies on the
    // field reporting the change.
    m_Field->OnValueChanged.Add(this, [this](const std::string& value) { ValueChanged.Invoke(value); });
}

std::string TextField::Value() const
{
    return m_Field->GetText();
}

void TextField::SetValue(const std::string& value)
{
    m_Field->SetText(value);
}

void TextField::SetLabel(std::string label)
{
    m_Label->SetText(std::move(label));
}

std::string TextField::GetLabel() const
{
    return m_Label->GetText();
}

ScrollView::ScrollView(std::string name) : VisualElement(std::move(name))
{
    m_Node->AddComponent<RectMask>();
    const base::Ptr<VisualElement> content = base::New<VisualElement>("Content");
    // Hung from the top edge, as wide as the view and as tall as what it holds. Set as its style, so that a restyle
    // keeps it out of the view's own layout, which would stretch it and whatever grows in it to the view's height.
    content->SetInlineStyle(ElementStyle{.Absolute = true, .Left = 0, .Top = 0, .Right = 0});
    Insert(0, content);
    // Set only after the insertion: until now `ContentContainer` has returned the view itself,
    // which is where the content belongs. From here on it returns the content, so children added
    // later scroll.
    m_Content = content;
    RectTransform& rect = RectTransform::GetOrAdd(*m_Content->GetNode());
    m_Scroll = m_Node->AddComponent<ScrollRect>();
    m_Scroll->Content = &rect;
    m_Scroll->Viewport = &RectTransform::GetOrAdd(*m_Node);
    m_Scroll->Horizontal = false;
    m_Scroll->Movement = ScrollMovement::Clamped;
}

} // namespace engine::document
