/*
 * Expands a tree of values against a scope of named values. Substitute walks a map or list and
 * hands its children to AppendSubstituted, which carries out their directives and calls Substitute
 * again for what remains. One child can thus add no result, one or several. Directives are
 * recognized only in a child: a map passed directly to Substitute has its own `if` or `each`
 * treated as ordinary keys. Each round of an `each` gets a nested scope that falls back to the
 * enclosing one.
 */
#include "baker/source/Substitution.h"

#include "base/text/Strings.h"

#include <algorithm>

namespace baker {

namespace {

bool IsName(std::string_view text)
{
    const auto isNameCharacter = [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; };
    return !text.empty() && !IsAsciiDigit(text[0]) && std::ranges::all_of(text, isNameCharacter);
}

Source Lookup(const std::string& name, const Source& user, const Scope& scope)
{
    if (std::optional<Source> value = scope(name)) {
        return *value;
    }
    user.Fail("unknown constant or parameter '$" + name + "'");
}

std::string Interpolate(const std::string& text, const Source& user, const Scope& scope)
{
    // With n = x, "a$$b${n}" becomes "a$bx": `$$` gives one sign and `${n}` the value. A sign
    // before anything else, or a `${` that is never closed, stays as written. Reading text[sign +
    // 1] is valid even for a sign at the end, where it yields the terminating zero.
    std::string result;
    std::size_t done = 0;
    for (std::size_t sign = text.find('$'); sign != std::string::npos; sign = text.find('$', done)) {
        result.append(text, done, sign - done);
        const std::size_t close = text.find('}', sign);
        if (text[sign + 1] == '{' && close != std::string::npos) {
            const Source value = Lookup(text.substr(sign + 2, close - sign - 2), user, scope);
            // A null value adds nothing, while a list or a map throws in Text. The inserted text
            // is not searched for further signs.
            result += value.IsNull() ? std::string() : value.Text();
            done = close + 1;
        } else {
            result += '$';
            done = sign + (text[sign + 1] == '$' ? 2 : 1);
        }
    }
    return result.append(text, done);
}

Source SubstituteScalar(const Source& value, const Scope& scope)
{
    const std::string& text = value.Text();
    if (text.find('$') == std::string::npos) {
        return value;
    }
    // A text that is nothing but `$name` becomes the named value itself, so a list, map or null
    // keeps its kind and its own location. In "$name.png" the rest is no name, so the text goes to
    // Interpolate, which leaves it unchanged; it would need "${name}.png".
    if (text[0] == '$' && IsName(std::string_view(text).substr(1))) {
        return Lookup(text.substr(1), value, scope);
    }
    return {value.Where(), Interpolate(text, value, scope), value.IsQuoted()};
}

bool IsTrue(const Source& value)
{
    // Only an empty text and an unquoted false count as false, so 0 and a quoted "false" are true.
    // Null falls through to Entries, which is empty for it.
    if (value.IsScalar()) {
        return !value.Text().empty() && !value.Is("false");
    }
    return value.IsList() ? !value.Items().empty() : !value.Entries().empty();
}

/// The variables of each round of an `each`: its rows, or every combination of its lists.
std::vector<Source::Map> RoundsOf(const Source& each)
{
    std::vector<Source::Map> rounds;
    if (each.IsList()) {
        for (const Source& row : each.Items()) {
            rounds.push_back(row.Entries());
        }
        return rounds;
    }
    // One empty round is the seed that the lists multiply. A: [1, 2] with B: [x, y] grows it to 2
    // and then 4 rounds: 1x, 1y, 2x, 2y. An empty list among them leaves no round at all.
    rounds.emplace_back();
    for (const auto& [name, values] : each.Entries()) {
        std::vector<Source::Map> combined;
        for (const Source::Map& round : rounds) {
            for (const Source& value : values.OneOrMany()) {
                combined.push_back(round);
                combined.back().push_back({name, value});
            }
        }
        rounds = std::move(combined);
    }
    return rounds;
}

void AppendSubstituted(Source::Map& results, const std::string& key, const Source& value, const Scope& scope)
{
    // `each` goes before the conditions, so that a condition is judged once per round and can use
    // the variables of that round. Every step removes the directive it handled before recursing,
    // which ends the recursion and lets `if` and `unless` stand together; both must then pass.
    if (value.Has("each")) {
        for (Source::Map& round : RoundsOf(Substitute(value["each"], scope))) {
            AppendSubstituted(results, key, value.Without("each"), NestedScope(std::move(round), scope));
        }
    } else if (value.Has("if") || value.Has("unless")) {
        const bool wanted = value.Has("if");
        const char* condition = wanted ? "if" : "unless";
        if (IsTrue(Substitute(value[condition], scope)) == wanted) {
            AppendSubstituted(results, key, value.Without(condition), scope);
        }
    } else {
        // The key is interpolated in the scope of the round, so "Item${n}" can give every round a
        // key of its own.
        results.push_back({Interpolate(key, value, scope), Substitute(value, scope)});
    }
}

} // namespace

Scope NestedScope(Source::Map values, const Scope& outer)
{
    return [values = std::move(values), &outer](const std::string& name) {
        const auto found = std::ranges::find(values, name, &Source::Entry::Key);
        // A name found with a null value still hides the outer one; it is not reported as unknown.
        return found == values.end() ? outer(name) : found->Value;
    };
}

Source Substitute(const Source& value, const Scope& scope)
{
    if (value.IsNull() || value.IsScalar()) {
        return value.IsNull() ? value : SubstituteScalar(value, scope);
    }
    Source::Map results;
    if (value.IsMap()) {
        for (const Source::Entry& entry : value.Entries()) {
            AppendSubstituted(results, entry.Key, entry.Value, scope);
        }
        return {value.Where(), std::move(results)};
    }
    for (const Source& item : value.Items()) {
        // Items take the same path as map entries, so directives work in lists too. The empty keys
        // are dropped below.
        AppendSubstituted(results, {}, item, scope);
    }
    Source::List items;
    items.reserve(results.size());
    for (Source::Entry& result : results) {
        items.push_back(std::move(result.Value));
    }
    return {value.Where(), std::move(items)};
}

Source::Map SubstituteEntry(const Source::Entry& entry, const Scope& scope)
{
    Source::Map results;
    AppendSubstituted(results, entry.Key, entry.Value, scope);
    return results;
}

} // namespace baker
