/*
 * Renders log records as text in layers: the call site becomes a file name and a bare function
 * name, ToString puts the group and the message around them, and ToLine puts the time and the
 * level in front.
 */
#include "core/log/LogRecord.h"

#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"

#include <array>

namespace QEL {
namespace {

/// The bare function name of a signature; for a lambda, that of the function around it.
std::string MemberName(std::string_view signature)
{
    // This goes first, as its parenthesis would end the name at the cut below.
    std::string name = Replace(signature, "(anonymous namespace)", "");
    int templateDepth = 0;
    std::erase_if(name, [&templateDepth](char c) {
        const bool isBracket = c == '<' || (c == '>' && templateDepth > 0);
        templateDepth += isBracket ? (c == '<' ? 1 : -1) : 0;
        return isBracket || templateDepth > 0;
    });
    name = name.substr(0, name.find('('));
    // Without a separator, npos + 1 is 0 and the whole name stays.
    return name.substr(name.find_last_of(": *&") + 1);
}

} // namespace

std::string DescribeSite(const std::source_location& site)
{
    return Format("[{0}] [{1}]", Path::GetFileName(site.file_name()), MemberName(site.function_name()));
}

std::string LogRecord::ToString() const
{
    return Format("[{0}] {1} {2}", Group, DescribeSite(Site), Text);
}

std::string LogRecord::ToLine() const
{
    // Indexed by Level, so the order must match the enum.
    constexpr std::array kLabels = {"LOG", "WARNING", "ASSERT", "DUMP", "ERROR", "EXCEPTION"};
    return Format("{0} [{1}] {2}\n", UtcTime.ToString("yyyy-MM-dd HH:mm:ss.fff"), kLabels.at(static_cast<size_t>(Type)),
                  ToString());
}

} // namespace QEL
