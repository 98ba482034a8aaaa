#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

/// What one group of a pattern captured. The offset counts bytes.
struct RegexGroup
{
    std::string Name;
    bool Success = false;
    size_t Offset = 0;
    std::string Value;
};

struct RegexMatch
{
    /// Group 0 is the whole match.
    std::vector<RegexGroup> Groups;

    size_t Offset() const { return Groups.front().Offset; }
    size_t End() const { return Offset() + Value().size(); }
    const std::string& Value() const { return Groups.front().Value; }
    /// A group's text: empty if it took no part in the match. Throws std::out_of_range if there is no such group.
    const std::string& operator[](size_t group) const { return Groups.at(group).Value; }
    const std::string& operator[](std::string_view name) const;
};

struct RegexOptions
{
    bool IgnoreCase = false;
    /// "^" and "$" match at each line.
    bool Multiline = false;
    /// "." matches a line break too.
    bool Singleline = false;
};

/// A compiled regular expression in Perl's syntax, over UTF-8 with Unicode classes. Any thread may match with it.
class Regex
{
public:
    /// Throws FormatError for a malformed pattern.
    explicit Regex(std::string_view pattern, RegexOptions options = {});

    /// Whether the pattern matches anywhere in the text.
    bool IsMatch(std::string_view text) const;
    std::optional<RegexMatch> Match(std::string_view text, size_t offset = 0) const;
    std::vector<RegexMatch> Matches(std::string_view text) const;

    /// Replaces every match. In the replacement "$0" to "$9" stand for groups and "$$" for a dollar sign.
    std::string Replace(std::string_view text, std::string_view replacement) const;
    std::string Replace(std::string_view text, const std::function<std::string(const RegexMatch&)>& replace) const;
    /// The texts between the matches.
    std::vector<std::string> Split(std::string_view text) const;

    /// A pattern that matches just this text.
    static std::string Escape(std::string_view text);

private:
    struct Program;
    std::shared_ptr<const Program> m_Program;
};

} // namespace base
