/*
 * Converts between dotted version text and three integers.
 */
#include "core/app/Version.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "core/Fwd.h"

#include <stdexcept>

namespace QEL {
namespace {

int PieceAt(const std::vector<std::string>& pieces, size_t index)
{
    // A missing piece and an unparsable one both become nullopt, so they end in the same
    // exception.
    const std::optional<int> number = index < pieces.size() ? TryParse<int>(pieces[index]) : std::nullopt;
    if (!number) {
        throw std::invalid_argument("Illegal version string.");
    }
    return *number;
}

} // namespace

Version::Version(std::string_view text)
{
    const std::vector<std::string> pieces = Split(text, '.');
    high = PieceAt(pieces, 0);
    middle = PieceAt(pieces, 1);
    // "1.2" gives low 0, but "1.2.x" throws, because a third piece that is present must be a
    // number.
    low = pieces.size() > 2 ? PieceAt(pieces, 2) : 0;
}

std::string Version::ToString() const
{
    return Format("{0}.{1}.{2}", high, middle, low);
}

} // namespace QEL
