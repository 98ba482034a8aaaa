#include "engine/ui/controls/InputField.h"

#include "base/text/Utf.h"
#include "engine/host/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/controls/CaretGraphic.h"
#include "engine/ui/events/PointerData.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"

namespace engine {

namespace {

constexpr float kCaretWidth = 3;
constexpr float kBlinkPeriod = 1.1f;

/// The field that has the keyboard.
Ref<InputField>& FocusedField()
{
    static Ref<InputField> field;
    return field;
}

} // namespace

void InputField::RegisterType()
{
    ReflectEnum<LineType>("LineType", {{"SingleLine", LineType::SingleLine},
                                       {"MultiLineSubmit", LineType::MultiLineSubmit},
                                       {"MultiLineNewline", LineType::MultiLineNewline}});
    auto type = Reflect<InputField, Selectable>("InputField");
    type.Property("Text", &InputField::GetText,
                  [](InputField& field, const std::string& text) { field.m_Buffer.Assign(ToUtf16(text)); })
        .Field("TextComponent", &InputField::TextComponent)
        .Field("Placeholder", &InputField::Placeholder)
        .Field("LineType", &InputField::m_LineType)
        .Field("CharacterLimit", &InputField::CharacterLimit)
        .Field("ReadOnly", &InputField::ReadOnly)
        .Field("SelectionColor", &InputField::SelectionColor)
        .Method("SetText", &InputField::SetText);
    ReflectEvent(type, "OnValueChanged", &InputField::OnValueChanged);
    ReflectEvent(type, "OnSubmit", &InputField::OnSubmit);
    ReflectEvent(type, "OnEndEdit", &InputField::OnEndEdit);
}

std::string InputField::GetText() const
{
    return ToUtf8(m_Buffer.Units());
}

void InputField::SetText(std::string_view text)
{
    const std::u16string before = m_Buffer.Units();
    SetTextWithoutNotify(text);
    if (m_Buffer.Units() != before) {
        OnValueChanged(GetText());
    }
}

void InputField::SetTextWithoutNotify(std::string_view text)
{
    if (text == GetText()) {
        return;
    }
    const int caret = m_Buffer.Caret();
    m_Buffer.Assign({});
    Insert(text);
    SetCaretPosition(caret);
}

void InputField::SetLineType(LineType type)
{
    m_LineType = type;
    UpdateLabel();
}

void InputField::SetSelection(int anchor, int caret)
{
    m_Buffer.Select(anchor, caret);
    UpdateLabel();
}

void InputField::Activate()
{
    if (IsFocused() || !AcceptsInput()) {
        return;
    }
    if (const Ref<InputField> other = FocusedField()) {
        other->Deactivate();
    }
    FocusedField() = this;
    m_Keyboard = KeyboardStatus::Open;
    m_TextBeforeEdit = GetText();
    Input::SetTextEntry(true);
    MoveTextEnd();
    Select();
}

void InputField::Deactivate()
{
    if (!IsFocused()) {
        return;
    }
    FocusedField() = nullptr;
    m_Keyboard = KeyboardStatus::Closed;
    Input::SetTextEntry(false);
    Destroy(m_Caret ? std::exchange(m_Caret, nullptr)->GetNode() : nullptr);
    UpdateLabel();
    OnEndEdit(GetText());
}

void InputField::UpdateLabel()
{
    if (Placeholder) {
        Placeholder->SetEnabled(m_Buffer.Length() == 0);
    }
    if (!TextComponent) {
        return;
    }
    TextComponent->SetRichText(false);
    TextComponent->SetHorizontalOverflow(m_LineType == LineType::SingleLine ? HorizontalWrap::Overflow
                                                                            : HorizontalWrap::Wrap);
    TextComponent->SetVerticalOverflow(VerticalWrap::Overflow);
    m_LabelSize = TextComponent->GetRectTransform().Size();

    const CaretGeometry whole(m_Buffer.Units(), LabelSettings());
    m_Visible = IsFocused() ? whole.VisibleRange(m_Visible.Begin, m_Buffer.Caret()) : whole.VisibleRange(0, 0);
    m_Visible = {m_Buffer.Snap(m_Visible.Begin), m_Buffer.Snap(m_Visible.End)};
    TextComponent->SetText(ToUtf8(VisibleUnits()));
    if (IsFocused()) {
        UpdateCaret();
    }
}

void InputField::OnPointerDown(PointerData& data)
{
    if (!Accepts(data)) {
        return;
    }
    const bool wasFocused = IsFocused();
    Selectable::OnPointerDown(data);
    if (wasFocused) {
        MoveCaretTo(data, false);
    }
}

void InputField::OnPointerClick(PointerData& data)
{
    if (Accepts(data)) {
        Activate();
    }
}

void InputField::OnBeginDrag(PointerData& /*data*/) {}

void InputField::OnDrag(PointerData& data)
{
    if (IsFocused() && Accepts(data)) {
        MoveCaretTo(data, true);
    }
}

void InputField::OnEndDrag(PointerData& /*data*/) {}

void InputField::OnSelect(EventData& data)
{
    Selectable::OnSelect(data);
    Activate();
}

void InputField::OnDeselect(EventData& data)
{
    Deactivate();
    Selectable::OnDeselect(data);
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable()
{
    Deactivate();
    Selectable::OnDisable();
}

void InputField::LateUpdate()
{
    if (m_Keyboard == KeyboardStatus::Done) {
        m_Keyboard = KeyboardStatus::Closed;
    }
    if (TextComponent && TextComponent->GetRectTransform().Size() != m_LabelSize) {
        UpdateLabel();
    }
    for (const KeyEvent& event : Input::KeyEvents()) {
        if (IsFocused()) {
            HandleKey(event);
        }
    }
    if (m_Caret) {
        m_BlinkTime += Time::UnscaledDeltaTime();
        const bool isLit = m_Buffer.HasSelection() || Repeat(m_BlinkTime, kBlinkPeriod) < kBlinkPeriod / 2;
        m_Caret->GetCanvasRenderer().SetTint(Color::White.WithAlpha(isLit ? 1 : 0));
    }
}

/// Replaces the selection, which stays when every character is refused.
void InputField::Insert(std::string_view text)
{
    for (const char32_t typed : ToUtf32(text)) {
        const char32_t code = Admit(typed);
        const std::u16string units = ToUtf16(ToUtf8(std::u32string(1, code)));
        const int kept = m_Buffer.Length() - (m_Buffer.SelectionEnd() - m_Buffer.SelectionStart());
        if (code != 0 && (CharacterLimit <= 0 || kept + std::ssize(units) <= CharacterLimit)) {
            m_Buffer.ReplaceSelection(units);
        }
    }
}

char32_t InputField::Admit(char32_t code) const
{
    const bool isLineFeed = code == U'\n' && m_LineType != LineType::SingleLine;
    if (code < U' ' && !isLineFeed) {
        return 0;
    }
    return OnValidateInput ? OnValidateInput(GetText(), m_Buffer.SelectionStart(), code) : code;
}

void InputField::HandleKey(const KeyEvent& event)
{
    if (event.Key == KeyCode::Return && m_LineType != LineType::MultiLineNewline) {
        Submit();
        return;
    }
    if (event.Key == KeyCode::Escape) {
        SetText(m_TextBeforeEdit);
        Deactivate();
        return;
    }

    const std::u16string before = m_Buffer.Units();
    if (const std::optional<int> target = CaretTargetOf(event)) {
        m_Buffer.MoveCaret(*target, event.Shift);
    } else if (event.Control && event.Text.empty()) {
        HandleShortcut(event);
    } else if (!ReadOnly && (event.Key == KeyCode::Backspace || event.Key == KeyCode::Delete)) {
        m_Buffer.Erase(event.Key == KeyCode::Backspace ? -1 : 1);
    } else if (!ReadOnly) {
        Insert(event.Key == KeyCode::Return ? "\n" : event.Text);
    }
    UpdateLabel();
    if (m_Buffer.Units() != before) {
        OnValueChanged(GetText());
    }
}

void InputField::HandleShortcut(const KeyEvent& event)
{
    if (event.Key == KeyCode::A) {
        m_Buffer.Select(0, m_Buffer.Length());
    }
    if ((event.Key == KeyCode::C || event.Key == KeyCode::X) && m_Buffer.HasSelection()) {
        Clipboard::SetText(ToUtf8(m_Buffer.Selection()));
    }
    if (event.Key == KeyCode::X && !ReadOnly) {
        m_Buffer.ReplaceSelection({});
    }
    if (event.Key == KeyCode::V && !ReadOnly) {
        Insert(Clipboard::Text());
    }
}

/// None for a key that does not move the caret.
std::optional<int> InputField::CaretTargetOf(const KeyEvent& event) const
{
    const bool collapses = m_Buffer.HasSelection() && !event.Shift;
    switch (event.Key) {
    case KeyCode::LeftArrow:
        return collapses ? m_Buffer.SelectionStart() : m_Buffer.BesideCaret(-1);
    case KeyCode::RightArrow:
        return collapses ? m_Buffer.SelectionEnd() : m_Buffer.BesideCaret(1);
    case KeyCode::Home:
        return 0;
    case KeyCode::End:
        return m_Buffer.Length();
    case KeyCode::UpArrow:
    case KeyCode::DownArrow: {
        const CaretGeometry whole(m_Buffer.Units(), LabelSettings());
        const Rect caret = whole.CaretAt(m_Buffer.Caret());
        return whole.IndexNearest(caret.Center() +
                                  Vector2::Up * caret.height * (event.Key == KeyCode::UpArrow ? 1 : -1));
    }
    default:
        return std::nullopt;
    }
}

void InputField::Submit()
{
    OnSubmit(GetText());
    Deactivate();
    if (!IsFocused()) { // A handler may have opened it again.
        m_Keyboard = KeyboardStatus::Done;
    }
}

TextSettings InputField::LabelSettings() const
{
    return TextComponent->GenerationSettings(m_LabelSize);
}

CaretGeometry InputField::VisibleGeometry() const
{
    return {VisibleUnits(), LabelSettings()};
}

std::u16string_view InputField::VisibleUnits() const
{
    return std::u16string_view(m_Buffer.Units()).substr(m_Visible.Begin, m_Visible.End - m_Visible.Begin);
}

void InputField::MoveCaretTo(const PointerData& data, bool extendSelection)
{
    const RectTransform& label = TextComponent->GetRectTransform();
    const std::optional<Vector2> point = label.ScreenToLocal(data.Position, data.PressCamera().Get());
    if (!point) {
        return;
    }
    int index = m_Visible.Begin + VisibleGeometry().IndexNearest(*point);
    // Dragging past a side reaches one character further each time, which scrolls a long line.
    if (extendSelection && m_LineType == LineType::SingleLine) {
        index += (point->x > label.LocalRect().XMax() ? 1 : 0) - (point->x < label.LocalRect().XMin() ? 1 : 0);
    }
    m_Buffer.MoveCaret(index, extendSelection);
    UpdateLabel();
}

void InputField::UpdateCaret()
{
    if (!m_Caret) {
        const Ref<Node> node = Node::Create("Caret", TextComponent->GetNode());
        RectTransform& rect = RectTransform::GetOrAdd(*node);
        rect.SetPivot(TextComponent->GetRectTransform().Pivot());
        rect.Stretch();
        m_Caret = node->AddComponent<CaretGraphic>();
        m_Caret->RaycastTarget = false;
    }
    const CaretGeometry geometry = VisibleGeometry();
    const auto toVisible = [this](int index) { return Clamp(index, m_Visible.Begin, m_Visible.End) - m_Visible.Begin; };
    std::vector<Rect> boxes =
        geometry.BoxesOf({toVisible(m_Buffer.SelectionStart()), toVisible(m_Buffer.SelectionEnd())});
    if (!m_Buffer.HasSelection()) {
        boxes.front().width = kCaretWidth;
    }
    m_Caret->SetBoxes(std::move(boxes));
    m_Caret->SetColor(m_Buffer.HasSelection() ? SelectionColor : TextComponent->GetColor());
    m_BlinkTime = 0;
}

} // namespace engine
