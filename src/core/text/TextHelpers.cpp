#include "core/text/TextHelpers.h"

#include "base/files/File.h"
#include "base/text/Regex.h"

#include <stdexcept>

namespace QEL::Common {

std::string GetIndentByLeven(int indentLevel, std::string_view indentBase)
{
    return Repeat(indentBase, static_cast<size_t>(std::max(indentLevel, 0)));
}

std::string CleanForJSON(std::string_view text)
{
    constexpr std::string_view kEscaped = "\\\"/\b\t\n\f\r";
    constexpr std::string_view kEscapes = "\\\"/btnfr";
    std::string cleaned;
    for (const char c : text) {
        if (const size_t index = kEscaped.find(c); index != kEscaped.npos) {
            cleaned += {'\\', kEscapes[index]};
        } else if (static_cast<unsigned char>(c) < ' ') {
            cleaned += Format("\\u{0:X4}", static_cast<int>(c));
        } else {
            cleaned += c;
        }
    }
    return cleaned;
}

std::string ToDebuggingStr(const std::vector<bool>& bits)
{
    std::vector<uint32_t> words(bits.size() / 32 + 1);
    for (size_t i = 0; i < bits.size(); ++i) {
        words[i / 32] |= bits[i] ? 1U << (i % 32) : 0U;
    }
    return ToDebuggingStr(words, ", ");
}

std::string GetRelativePath(std::string_view filePath, std::string_view folder, std::string_view separator)
{
    const std::string prefix = Concat(folder, folder.ends_with(separator) ? "" : separator);
    // Only a leading folder counts: a path that holds it further in would be cut at the wrong place.
    if (!filePath.starts_with(prefix)) {
        throw std::invalid_argument(Concat(filePath, " not contain ", folder));
    }
    return std::string(filePath.substr(prefix.size()));
}

std::string GetParentAssetPath(std::string_view path)
{
    return std::string(path.substr(0, path.rfind('/')));
}

std::string GetUrlIP(std::string_view url)
{
    // The dots stand for dots: as any character they would take a run of seven digits ("1234567") for an address.
    static const Regex address(R"([0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3})");
    const std::optional<RegexMatch> match = address.Match(url);
    return match ? match->Value() : "";
}

void Write(std::string_view path, std::string_view content)
{
    File::WriteText(path, Concat("\xEF\xBB\xBF", content));
}

} // namespace QEL::Common
