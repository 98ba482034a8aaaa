#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace engine {

/// A text being edited, with its caret and selection. Indices are UTF-16 units and never split a surrogate pair.
class EditBuffer
{
public:
    const std::u16string& Units() const { return m_Units; }
    int Length() const { return static_cast<int>(m_Units.size()); }
    /// Caret and selection stay where they can.
    void Assign(std::u16string units);

    int Caret() const { return m_Caret; }
    /// The end of the selection that stays put; at the caret when nothing is selected.
    int Anchor() const { return m_Anchor; }
    int SelectionStart() const { return std::min(m_Caret, m_Anchor); }
    int SelectionEnd() const { return std::max(m_Caret, m_Anchor); }
    bool HasSelection() const { return m_Caret != m_Anchor; }
    std::u16string Selection() const;
    void Select(int anchor, int caret);
    void MoveCaret(int index, bool extendSelection) { Select(extendSelection ? m_Anchor : index, index); }

    /// The index one character before (direction -1) or after (1) the caret, within the text.
    int BesideCaret(int direction) const;
    /// The last index at or before `index` that lies between characters.
    int Snap(int index) const;

    void ReplaceSelection(std::u16string_view units);
    /// Removes the selection, or else the character on that side of the caret.
    void Erase(int direction);

private:
    std::u16string m_Units;
    int m_Caret = 0;
    int m_Anchor = 0;
};

} // namespace engine
