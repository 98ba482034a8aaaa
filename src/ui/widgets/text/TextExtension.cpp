/*
 * Measures a string by adding up the font's advance for each code point, so a line break or a tag
 * gets no special treatment.
 */
#include "ui/widgets/text/TextExtension.h"

#include "base/text/Utf.h"
#include "engine/text/Font.h"
#include "engine/ui/text/Text.h"

namespace QEL::UI {

int TextExtension::GetTextLength(const Ref<Text>& textComponent, std::string_view text)
{
    int length = 0;
    for (const char32_t code : ToUtf32(text)) {
        length += textComponent->GetFont()->Advance(code, textComponent->FontSize(), FontStyle::Normal);
    }
    return length;
}

} // namespace QEL::UI
