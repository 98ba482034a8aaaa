/*
 * Works out the shown text anew on each GetText, from either a localisation key or an assigned
 * text. Setting one clears the other, and a change marks the mesh and the layout for rebuilding.
 * The label listens for language changes only while it is enabled and has a key; ChangeKey,
 * OnEnable and OnDisable keep that subscription in step.
 */
#include "ui/widgets/text/QELText.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/reflect/Reflect.h"
#include "ui/widgets/text/Truncation.h"

namespace QEL::UI {

namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";

} // namespace

void QELText::RegisterType()
{
    Reflect<QELText, Text>("QELText")
        .Field("Key", &QELText::m_Key)
        .Field("DefaultBlank", &QELText::DefaultBlank)
        .Field("OverLengthOmitted", &QELText::OverLengthOmitted)
        .Field("LengthLimitted", &QELText::LengthLimitted)
        .Field("RichFixColor", &QELText::RichFixColor)
        .Field("FixSign", &QELText::fixSign)
        .Field("FixColor", &QELText::m_fixColor)
        .Field("LanguageIndex", &QELText::m_LanguageIndex)
        .Method("SetKey", &QELText::SetKey)
        .Check([](const QELText& text) -> std::string {
            // GetText parses this string as a whole number whenever it has to check the length of
            // a text.
            return TryParse<int>(text.LengthLimitted) ? "" : "LengthLimitted is not a whole number";
        });
}

std::string QELText::GetText()
{
    if (!m_Key.empty()) {
        // Stores the localised text where an assigned one would be, so SetText compares against
        // what the key last showed.
        m_override_text = Escape(LocalizationMgr::GetText(m_Key, m_LanguageIndex));
        return m_override_text;
    }
    if (DefaultBlank && m_override_text.empty()) {
        return {};
    }
    std::string kept;
    // A key's text has been returned by now, so only assigned texts are cut.
    if (OverLengthOmitted && UIHelper::TruncateStringWithLength(m_override_text, Parse<int>(LengthLimitted), kept)) {
        return kept + "...";
    }
    return Escape(StoredText());
}

void QELText::SetText(std::string text)
{
    // Even a text that is stored already may not be the one that is shown.
    if (Assign(m_override_text, text)) {
        SetTextDirty();
    }
    // Without this GetText would go on showing the key's text.
    ChangeKey({});
    Text::SetText(std::move(text));
}

void QELText::SetKey(std::string key)
{
    m_override_text.clear();
    ChangeKey(std::move(key));
}

void QELText::SetLanguageIndex(int index)
{
    m_LanguageIndex = index;
    m_override_text.clear();
}

std::string QELText::Escape(std::string text) const
{
    // Colours come first: if fixSign holds a space, its placeholders could no longer be found once
    // spaces are replaced.
    return Replace(NoBreakSpaceReplace(FixColorReplace(std::move(text))), "\\n", "\n");
}

std::string QELText::FixColorReplace(std::string text) const
{
    if (RichFixColor && RichText()) {
        for (std::size_t i = 0; i < m_fixColor.size(); ++i) {
            // "<color=#FixSign1>" takes the first colour. Placeholders numbered beyond the list
            // stay as they are.
            text = Replace(text, Format(fixSign, i + 1), "<color=#" + m_fixColor[i].ToHtmlRgba() + ">");
        }
    }
    return text;
}

std::string QELText::NoBreakSpaceReplace(std::string text)
{
    return LocalizationMgr::IsChinese() ? Replace(text, " ", kNoBreakSpace) : text;
}

void QELText::OnEnable()
{
    Text::OnEnable();
    FollowLanguage(!m_Key.empty());
}

void QELText::OnDisable()
{
    FollowLanguage(false);
    Text::OnDisable();
}

void QELText::Generate()
{
    Text::Generate();
    // Read after the base call, so that the count belongs to the mesh just built.
    VisibleLines = Generator().LineCount();
    if (BestFit()) {
        CurFontSize = Generator().UsedFontSize();
    }
}

void QELText::ChangeKey(std::string key)
{
    if (Assign(m_Key, std::move(key))) {
        // A disabled label does not subscribe here; OnEnable does it later.
        FollowLanguage(!m_Key.empty() && IsActiveAndEnabled());
        SetTextDirty();
    }
}

void QELText::FollowLanguage(bool follow)
{
    // The stored id doubles as the state. A repeated call therefore adds no second subscription,
    // and clearing the id on removal lets the label subscribe again.
    const bool isFollowing = m_LanguageWatch != CallbackId{};
    if (follow && !isFollowing) {
        m_LanguageWatch = LocalizationMgr::LanguageChanged().Add(this, &QELText::SetTextDirty);
    } else if (!follow && isFollowing) {
        LocalizationMgr::LanguageChanged().Remove(std::exchange(m_LanguageWatch, {}));
    }
}

void QELText::SetTextDirty()
{
    SetVerticesDirty();
    SetLayoutDirty();
}

} // namespace QEL::UI
