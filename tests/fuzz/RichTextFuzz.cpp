// Rich text comes from the tables and from the servers (chat, mail, notices). Whatever it holds, the markup of
// pictures and links is rewritten without throwing, into a text whose styles the generator reads unit by unit.
//
// The first byte picks the options.

#include "base/object/Object.h"
#include "base/text/Utf.h"
#include "engine/text/Markup.h"
#include "ui/widgets/richtext/RichMarkup.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const QEL::UI::RichMarkup markup =
        QEL::UI::RichMarkup::Parse(input, {.HasSprites = (data[0] & 1) != 0, .KeepColor = (data[0] & 2) != 0});
    const std::u16string output = base::ToUtf16(markup.Output);
    const std::u16string raw = base::ToUtf16(input);
    const engine::TextStyle style{.Size = 24};
    for (const std::u16string_view text : {std::u16string_view(output), std::u16string_view(raw)}) {
        if (engine::ParseMarkup(text, style, (data[0] & 4) == 0).size() != text.size()) {
            std::abort();
        }
    }
    for (const QEL::UI::SpriteTagInfo& sprite : markup.Sprites) {
        if (sprite.Index < 0 || static_cast<std::size_t>(sprite.Index) > output.size()) {
            std::abort();
        }
    }
    for (const QEL::UI::HrefInfo& link : markup.Links) {
        if (link.StartIndex < 0 || link.StartIndex > link.EndIndex ||
            static_cast<std::size_t>(link.EndIndex) > output.size()) {
            std::abort();
        }
    }
    base::FreeReleasedObjects();
    return 0;
}
