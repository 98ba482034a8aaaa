#pragma once

#include "core/Fwd.h"
#include "engine/ui/text/Text.h"

#include <string>
#include <vector>

namespace QEL::UI {

/// The label of the game's windows. It shows either the text of a localisation key, which follows the language, or
/// an assigned text; the one that was set last wins. Main thread only.
class QELText : public Text
{
public:
    static void RegisterType();

    /// What is shown: localised, escaped or truncated.
    std::string GetText() override;
    /// Also clears the key.
    void SetText(std::string text) override;

    const std::string& Key() const { return m_Key; }
    void SetKey(std::string key);
    int LanguageIndex() const { return m_LanguageIndex; }
    void SetLanguageIndex(int index);

    /// Fills the colour placeholders, keeps Chinese from breaking at spaces, and turns a written "\n" into a new line.
    std::string Escape(std::string text) const;
    std::string FixColorReplace(std::string text) const;
    static std::string NoBreakSpaceReplace(std::string text);

    /// Shows nothing until a text is assigned, in place of the template's text.
    bool DefaultBlank = false;
    /// Cuts an assigned text beyond the display length `LengthLimitted`, and appends "...".
    bool OverLengthOmitted = false;
    std::string LengthLimitted = "14";
    /// Replaces the placeholders `fixSign`, numbered from 1, by the colours of `m_fixColor`.
    bool RichFixColor = false;
    std::string fixSign = "<color=#FixSign{0}>";
    std::vector<Color> m_fixColor;

    /// The line count of the last mesh build, and the size that best fit last chose.
    int VisibleLines = 0;
    int CurFontSize = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Generate() override;

private:
    void ChangeKey(std::string key);
    void FollowLanguage(bool follow);
    void SetTextDirty();

    std::string m_Key;
    int m_LanguageIndex = -1;
    std::string m_override_text;
    CallbackId m_LanguageWatch{};
};

} // namespace QEL::UI
