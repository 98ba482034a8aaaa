#pragma once

namespace engine {

/// A space at which a line may end. The no-break space is not one.
bool IsBreakingSpace(char32_t code);

/// A character that takes no room and draws nothing.
bool IsZeroWidth(char32_t code);

/// Whether a line may end between two characters: after a space or a hyphen, and anywhere in CJK text except before
/// closing and after opening punctuation.
bool CanBreakBetween(char32_t before, char32_t after);

} // namespace engine
