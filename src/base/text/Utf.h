#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Conversions between the encodings of Unicode. None of them fails: a malformed sequence becomes U+FFFD.
namespace base {

std::u16string ToUtf16(std::string_view text);
std::u32string ToUtf32(std::string_view text);
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(std::u32string_view text);
void AppendUtf8(std::string& text, char32_t codePoint);

/// Reads the code point that starts at `offset`, which must lie inside the text, and moves past it.
char32_t NextCodePoint(std::string_view text, size_t& offset);

size_t Utf16Length(std::string_view text);
/// Start and length count UTF-16 units. Throws std::out_of_range if the start lies beyond the end.
std::string Utf16Substring(std::string_view text, size_t start, size_t length = std::string::npos);

bool IsValidUtf8(std::string_view text);
std::string ReplaceInvalidUtf8(std::string_view text);
std::string_view WithoutByteOrderMark(std::string_view text);

bool IsWhiteSpace(char32_t codePoint);

} // namespace base
