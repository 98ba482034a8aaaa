#pragma once

#include "engine/ui/controls/CaretGeometry.h"
#include "engine/ui/controls/ControlEvent.h"
#include "engine/ui/controls/EditBuffer.h"
#include "engine/ui/controls/Selectable.h"

#include <optional>
#include <string>

namespace engine {

class CaretGraphic;
class Text;
struct KeyEvent;

enum class LineType
{
    SingleLine,
    /// Wraps; the enter key ends the edit.
    MultiLineSubmit,
    /// Wraps; the enter key starts a new line.
    MultiLineNewline,
};

enum class KeyboardStatus
{
    Closed,
    Open,
    /// The enter key ended the edit. It lasts until the field's next late update.
    Done,
};

/// A text that the player edits. It shows as much of the text as fits, around the caret, in a text component.
/// Indices are UTF-16 units. Typing is handled in the late update.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    static void RegisterType();

    std::string GetText() const;
    /// The text goes through the line type, the limit and the validator, as if it had been typed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    void SetLineType(LineType type);

    int CaretPosition() const { return m_Buffer.Caret(); }
    void SetCaretPosition(int index) { SetSelection(index, index); }
    void SetSelection(int anchor, int caret);
    void SelectAll() { SetSelection(0, m_Buffer.Length()); }
    void MoveTextEnd() { SetCaretPosition(m_Buffer.Length()); }

    bool IsFocused() const { return m_Keyboard == KeyboardStatus::Open; }
    KeyboardStatus Keyboard() const { return m_Keyboard; }
    /// Takes the selection and the keyboard.
    void Activate();
    /// Gives the keyboard up and raises `OnEndEdit`.
    void Deactivate();
    /// Brings the text component, the placeholder and the caret up to date at once.
    void UpdateLabel();

    void OnPointerDown(PointerData& data) override;
    void OnPointerClick(PointerData& data) override;
    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;
    void OnSelect(EventData& data) override;
    void OnDeselect(EventData& data) override;

    Ref<Text> TextComponent;
    /// Shown while the text is empty.
    Ref<Graphic> Placeholder;
    /// 0 for none.
    int CharacterLimit = 0;
    bool ReadOnly = false;
    Color SelectionColor{0.3f, 0.6f, 1, 0.35f};

    /// Gets the text so far, the index and a new character; gives the character to insert, or 0 to refuse it.
    Callback<char32_t(const std::string&, int, char32_t)> OnValidateInput;
    ControlEvent<const std::string&> OnValueChanged;
    /// The enter key was pressed. `OnEndEdit` follows.
    ControlEvent<const std::string&> OnSubmit;
    ControlEvent<const std::string&> OnEndEdit;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Insert(std::string_view text);
    char32_t Admit(char32_t code) const;
    void HandleKey(const KeyEvent& event);
    void HandleShortcut(const KeyEvent& event);
    std::optional<int> CaretTargetOf(const KeyEvent& event) const;
    void Submit();

    TextSettings LabelSettings() const;
    CaretGeometry VisibleGeometry() const;
    std::u16string_view VisibleUnits() const;
    void MoveCaretTo(const PointerData& data, bool extendSelection);
    void UpdateCaret();

    EditBuffer m_Buffer;
    LineType m_LineType = LineType::SingleLine;
    KeyboardStatus m_Keyboard = KeyboardStatus::Closed;
    std::string m_TextBeforeEdit;
    CaretGeometry::Range m_Visible;
    Vector2 m_LabelSize;
    Ref<CaretGraphic> m_Caret;
    float m_BlinkTime = 0;
};

} // namespace engine
