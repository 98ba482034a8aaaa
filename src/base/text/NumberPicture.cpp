/*
 * Writes a decimal number as text that follows a picture. The picture is cut into sections, one is
 * chosen by the number's sign, and a Section counts its places, commas and percent signs when
 * built. Those counts then serve two steps in order: the number is scaled and rounded, and the
 * same pieces are walked again to lay out its digits. Whether the result is zero is known only
 * after rounding, so that choice comes last.
 */
#include "base/text/NumberPicture.h"

#include "base/text/FormatPieces.h"
#include "base/text/Strings.h"

#include <algorithm>

namespace base::detail {
namespace {

bool IsDigitPlace(const FormatPiece& piece)
{
    return piece.Letter == '0' || piece.Letter == '#';
}

/// One section of a picture.
class Section
{
public:
    explicit Section(std::string_view picture) : m_Pieces(SplitFormat(picture, "0#.,%"))
    {
        bool afterPoint = false;
        for (const FormatPiece& piece : m_Pieces) {
            if (piece.Letter == '.') {
                afterPoint = true;
            } else if (piece.Letter == '%') {
                m_Scale += 2 * piece.Count;
            } else {
                afterPoint ? CountFraction(piece) : CountWhole(piece);
            }
        }
    }

    Decimal Rounded(Decimal number) const
    {
        // Commas right before the point divide by a thousand each.
        number.MultiplyByPowerOfTen(m_Scale - 3 * m_OpenCommas);
        number.RoundToDecimals(m_FractionPlaces);
        return number;
    }

    /// Without the sign.
    std::string Write(const Decimal& rounded) const
    {
        std::string whole = rounded.Whole(m_MinWhole);
        std::string fraction = rounded.Fraction(m_MinFraction);
        int wholePlacesLeft = m_WholePlaces;
        bool afterPoint = false;
        std::string text;
        for (const FormatPiece& piece : m_Pieces) {
            if (IsDigitPlace(piece) && afterPoint) {
                text += fraction.substr(0, static_cast<size_t>(piece.Count));
                fraction.erase(0, static_cast<size_t>(piece.Count));
            } else if (IsDigitPlace(piece)) {
                // Surplus digits come out at the first place: with two places on each side of a
                // literal, 12345 gives 123, the literal, then 45.
                wholePlacesLeft -= piece.Count;
                MoveWholeDigits(whole, wholePlacesLeft, text);
            } else if (piece.Letter == '.' && !afterPoint) {
                afterPoint = true;
                // Writes whole digits that had no place before the point, as with ".00".
                MoveWholeDigits(whole, 0, text);
                text += fraction.empty() ? "" : ".";
            } else if (piece.Letter != '.' && piece.Letter != ',') {
                text += piece.Text;
            }
        }
        return text;
    }

private:
    void CountWhole(const FormatPiece& piece)
    {
        if (piece.Letter == ',' && m_WholePlaces > 0) {
            m_OpenCommas += piece.Count;
        } else if (IsDigitPlace(piece)) {
            // A comma groups only if a digit place follows it. "#,0" ends grouped with no open
            // comma; "0,," ends with two and divides by a million.
            m_Grouped = m_Grouped || m_OpenCommas > 0;
            m_OpenCommas = 0;
            m_WholePlaces += piece.Count;
            // From the first '0' on, every place is required: "#0#" needs two digits.
            m_MinWhole += piece.Letter == '0' || m_MinWhole > 0 ? piece.Count : 0;
        }
    }

    void CountFraction(const FormatPiece& piece)
    {
        if (IsDigitPlace(piece)) {
            m_FractionPlaces += piece.Count;
            // Required up to the last '0': "0.0#" has two places, one of them required.
            m_MinFraction = piece.Letter == '0' ? m_FractionPlaces : m_MinFraction;
        }
    }

    void MoveWholeDigits(std::string& digits, int keep, std::string& text) const
    {
        while (std::ssize(digits) > keep) {
            text += digits.front();
            digits.erase(0, 1);
            // Counts the digits still to come, so the commas stay right when several pieces share
            // the number.
            if (m_Grouped && !digits.empty() && digits.size() % 3 == 0) {
                text += ',';
            }
        }
    }

    std::vector<FormatPiece> m_Pieces;
    int m_WholePlaces = 0;
    int m_MinWhole = 0;
    int m_FractionPlaces = 0;
    int m_MinFraction = 0;
    int m_OpenCommas = 0;
    int m_Scale = 0;
    bool m_Grouped = false;
};

} // namespace

std::string FormatPicture(const Decimal& number, std::string_view picture)
{
    std::vector<std::string> pictures = Split(picture, ';');
    pictures.resize(3);
    const bool hasOwnSign = number.IsNegative() && !pictures[1].empty();
    const Section section(pictures[hasOwnSign ? 1 : 0]);
    const Decimal rounded = section.Rounded(number);
    // Returning before the sign is added keeps a small negative number that rounds to zero from
    // showing a minus.
    if (rounded.IsZero()) {
        return Section(pictures[pictures[2].empty() ? 0 : 2]).Write(rounded);
    }
    return (rounded.IsNegative() && !hasOwnSign ? "-" : "") + section.Write(rounded);
}

std::string GroupThousands(std::string digits)
{
    // Works from the right, so earlier insertions don't shift later positions: 7 digits get commas
    // at 4, then at 1.
    for (size_t position = digits.size(); position > 3; position -= 3) {
        digits.insert(position - 3, 1, ',');
    }
    return digits;
}

} // namespace base::detail
