/*
 * Copies a composite format from left to right, replacing each place by the text of its argument.
 * FormatList finds the braces, and FillPlace reads index, width and format from what lies between
 * them. Malformed input ends in Reject, which throws, so no partial text is returned.
 */
#include "base/text/Format.h"

#include "base/text/Parse.h"
#include "base/text/Strings.h"

#include <cstdlib>
#include <vector>

namespace base {
namespace {

// Builds the message with Concat, since Format would read the braces of the quoted format as
// places.
[[noreturn]] void Reject(std::string_view format, std::string_view reason)
{
    throw FormatError(Concat("The format \"", format, "\" ", reason, "."));
}

/// `place` is the text between the braces.
std::string FillPlace(std::string_view place, std::span<const FormatArg> args, std::string_view format)
{
    const size_t colon = place.find(':');
    // The comma is sought only before the colon, so a picture may hold its own: "{0,8:#,0}" has
    // width 8 and format "#,0".
    const std::string_view head = place.substr(0, colon);
    const size_t comma = head.find(',');
    const std::optional<uint32_t> index = TryParse<uint32_t>(head.substr(0, comma));
    const std::optional<int16_t> width = comma == head.npos ? int16_t{0} : TryParse<int16_t>(head.substr(comma + 1));
    if (!index || !width) {
        Reject(format, "has a malformed place");
    }
    if (*index >= args.size()) {
        Reject(format, "asks for more arguments than were given");
    }
    std::string text = args[*index].ToString(colon == place.npos ? "" : place.substr(colon + 1));
    if (*width == 0) {
        return text;
    }
    // The width is promoted to int first, so even -32768 has an absolute value.
    const auto size = static_cast<size_t>(std::abs(*width));
    return *width < 0 ? PadRight(text, size) : PadLeft(text, size);
}

} // namespace

std::string FormatList(std::string_view format, std::span<const FormatArg> args)
{
    std::string text;
    std::string_view rest = format;
    while (true) {
        const size_t brace = rest.find_first_of("{}");
        text += rest.substr(0, brace);
        if (brace == rest.npos) {
            return text;
        }
        rest.remove_prefix(brace);
        // Doubled braces are tested before places: "{{0}}" gives "{0}" and uses no argument.
        if (rest.starts_with("{{") || rest.starts_with("}}")) {
            text += rest.front();
            rest.remove_prefix(2);
            continue;
        }
        const size_t close = rest.find('}');
        // A close at 0 is a "}" that nothing opened; npos is a "{" that nothing closes.
        if (close == 0 || close == rest.npos) {
            Reject(format, "has an unmatched brace");
        }
        text += FillPlace(rest.substr(1, close - 1), args, format);
        rest.remove_prefix(close + 1);
    }
}

std::string FormatList(std::string_view format, std::span<const std::string> args)
{
    // Each FormatArg only points at its string, which the caller's span keeps in reach during the
    // call.
    const std::vector<FormatArg> erased(args.begin(), args.end());
    return FormatList(format, std::span<const FormatArg>(erased));
}

} // namespace base
