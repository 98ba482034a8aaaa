/*
 * Joins a current and a maximum value into one text with a slash between them, grouping thousands
 * and colouring each number on its own.
 */
#include "script/common/StringUtil.h"

#include "core/text/NumberFormat.h"

namespace Q7::ScriptCore {

namespace StringUtil {
namespace {

std::string Coloured(std::int64_t value, const std::string& colour)
{
    const std::string number = QEL::Common::FormatNumberThousands(value);
    return colour.empty() ? number : "<color=" + colour + ">" + number + "</color>";
}

} // namespace

std::string ToItemFormat(std::int64_t curVal, std::int64_t maxVal, const std::string& curColor,
                         const std::string& maxColor)
{
    std::string text;
    // Reserved up front so that the usual text, tags included, is appended without growing the
    // string.
    text.reserve(256);
    text += Coloured(curVal, curColor);
    text += '/';
    text += Coloured(maxVal, maxColor);
    return text;
}

} // namespace StringUtil

} // namespace Q7::ScriptCore
