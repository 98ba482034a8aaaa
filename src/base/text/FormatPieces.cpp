/*
 * Takes one piece at a time off the front of the format. Every turn removes at least one
 * character, so the loop ends for any input.
 */
#include "base/text/FormatPieces.h"

#include <algorithm>

namespace base::detail {

std::vector<FormatPiece> SplitFormat(std::string_view format, std::string_view letters)
{
    std::vector<FormatPiece> pieces;
    while (!format.empty()) {
        const char first = format.front();
        FormatPiece piece;
        size_t length = 1;
        if (letters.find(first) != std::string_view::npos) {
            // The search gives npos when the run reaches the end, hence the minimum.
            length = std::min(format.find_first_not_of(first), format.size());
            piece = {first, static_cast<int>(length), std::string(length, first)};
        } else if (first == '\\') {
            piece.Text = format.substr(1, 1);
            length = 2;
        } else if (first == '\'' || first == '"') {
            // 'at' gives the text "at" and a length of 4. Without a closing quote the rest of the
            // format is the text.
            piece.Text = format.substr(1, format.find(first, 1) - 1);
            length = piece.Text.size() + 2;
        } else {
            piece.Text = first;
        }
        pieces.push_back(std::move(piece));
        // A final backslash or an unclosed quote counts one character too many, which the minimum
        // takes back.
        format.remove_prefix(std::min(length, format.size()));
    }
    return pieces;
}

} // namespace base::detail
