#pragma once

#include "baker/Fwd.h"
#include "baker/source/BakeError.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace baker {

/// A YAML value that knows where it was written. It is immutable, and copies share their content.
/// Reading it as something that it is not throws a `BakeError` for its line.
class Source
{
public:
    struct Entry;
    using List = std::vector<Source>;
    using Map = std::vector<Entry>; ///< In the order of writing.

    /// The key under which a map holds a bare value that was merged with it, as in `Image: icon` and `Image: {...}`.
    static constexpr std::string_view kBareKey = "";

    Source() = default;
    explicit Source(Location where);
    Source(Location where, std::string text, bool quoted = false);
    Source(Location where, List items);
    Source(Location where, Map entries);

    const Location& Where() const { return m_Where; }
    Source At(Location where) const;

    bool IsNull() const { return m_Content == nullptr; }
    bool IsScalar() const;
    bool IsList() const;
    bool IsMap() const;
    bool IsQuoted() const;
    /// Whether it is this word, without quotes.
    bool Is(std::string_view word) const;

    const std::string& Text() const;
    bool Bool() const;
    std::int64_t Integer() const;
    double Double() const;
    float Float() const { return static_cast<float>(Double()); }
    const List& Items() const;
    /// The items of a list, none for null, else the value alone.
    List OneOrMany() const;
    /// Null counts as an empty map.
    const Map& Entries() const;

    /// The value of a key; null, at this map's line, when it is absent.
    Source operator[](std::string_view key) const;
    bool Has(std::string_view key) const;
    Source Without(std::string_view key) const;
    /// Fails for the first key that is not one of these.
    void AllowOnly(const std::vector<std::string_view>& keys) const;

    [[noreturn]] void Fail(const std::string& message) const;
    /// Appends a text that differs whenever the content does. Locations do not count.
    void AppendSignature(std::string& signature) const;

private:
    struct Content;

    Location m_Where;
    std::shared_ptr<const Content> m_Content;
};

struct Source::Entry
{
    std::string Key;
    Source Value;
};

} // namespace baker
