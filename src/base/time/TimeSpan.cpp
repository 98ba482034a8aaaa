/*
 * Writes a span as text, piece by piece from a format, and holds the throw that the header's
 * conversions from double use.
 */
#include "base/time/TimeSpan.h"

#include "base/text/FormatPieces.h"
#include "base/time/TimePieces.h"

#include <stdexcept>

namespace base {
namespace {

std::string TextOf(const detail::FormatPiece& piece, TimeSpan span)
{
    switch (piece.Letter) {
    case 'd':
        return detail::ZeroPadded(span.Days(), piece.Count);
    case 'h':
        return detail::ZeroPadded(span.Hours(), piece.Count);
    case 'm':
        return detail::ZeroPadded(span.Minutes(), piece.Count);
    case 's':
        return detail::ZeroPadded(span.Seconds(), piece.Count);
    case 'f':
        return detail::FractionOfSecond(span.Ticks(), piece.Count);
    default:
        return piece.Text;
    }
}

} // namespace

std::string TimeSpan::ToString(std::string_view format) const
{
    if (format.empty()) {
        // Builds a format to suit the value and calls itself once with it: minus 1.5 seconds uses
        // "-hh:mm:ss.fffffff" and gives "-00:00:01.5000000".
        return ToString(std::string(m_Ticks < 0 ? "-" : "") + (Days() != 0 ? "d." : "") + "hh:mm:ss" +
                        (m_Ticks % TicksPerSecond != 0 ? ".fffffff" : ""));
    }
    std::string text;
    for (const detail::FormatPiece& piece : detail::SplitFormat(format, "dhmsf")) {
        // The parts carry the span's sign, so a negative span is turned round first; otherwise
        // each number would show its own minus.
        text += TextOf(piece, m_Ticks < 0 ? -*this : *this);
    }
    return text;
}

void TimeSpan::ThrowTooLong()
{
    throw std::out_of_range("The time span is too long, or not a number.");
}

} // namespace base
