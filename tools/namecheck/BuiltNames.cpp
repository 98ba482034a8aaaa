/*
 * Reads a C++ expression from source text and works out the texts that it may give, with "{0}"
 * where a part is unknown. Evaluate starts Chain, which handles "+" and "?:" between the operands
 * that Term reads. Term gathers a name with its calls and indices and hands it to Named, which
 * resolves it through folders, known functions, the constructor's callbacks and bindings, or a
 * local definition. They call each other recursively, and the position `at`, passed by reference
 * through Chain and Term, moves past what has been read. A depth limit and a cap on the number of
 * values bound the search.
 */
#include "namecheck/BuiltNames.h"

#include "base/text/Format.h"
#include "base/text/Regex.h"
#include "core/app/GameConfig.h"
#include "namecheck/QuotedText.h"
#include "ui/window/UIWnd.h"

#include <algorithm>
#include <cctype>

namespace namecheck {

namespace {

/// How far a local variable is followed into the variables that it is made of.
constexpr int kMaxDepth = 4;
/// How many values a choice or a folder of many maps may multiply into.
constexpr size_t kMaxValues = 16;

// The cast matters: std::isalpha is undefined for a negative char, such as a byte of UTF-8 text
// may be.
bool IsWordStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsWord(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The braces mark the unknown part. Joining keeps them, so "Icon" + id becomes "Icon{0}", and
// Plain finds them again.
BuiltValue Unknown()
{
    return {.Text = "{0}"};
}

// Pairs the left values with the right ones in order and stops at kMaxValues, so 5 by 4 gives the
// first 16 of 20 pairs. If either side is empty, so is the result.
std::vector<BuiltValue> Join(const std::vector<BuiltValue>& left, const std::vector<BuiltValue>& right,
                             std::string_view between = {})
{
    std::vector<BuiltValue> joined;
    for (const BuiltValue& a : left) {
        for (const BuiltValue& b : right) {
            if (joined.size() == kMaxValues) {
                return joined;
            }
            // The separator is left out after an empty text or one that already ends in it:
            // "Assets/UI/" and "Login" give "Assets/UI/Login".
            const bool separate = !between.empty() && !a.Text.ends_with(between) && !a.Text.empty();
            // The front of the text decides whether it is rooted, so the right side counts only
            // where the left text is empty. For Known, one known side is enough.
            joined.push_back({.Text = base::Concat(a.Text, separate ? between : "", b.Text),
                              .Rooted = a.Rooted || (a.Text.empty() && b.Rooted),
                              .Known = a.Known || b.Known,
                              .Joined = true,
                              .FoldsSlashes = a.FoldsSlashes || (a.Text.empty() && b.FoldsSlashes)});
        }
    }
    return joined;
}

/// The one value that an argument gives, when it gives one that holds nothing unknown.
const BuiltValue* Plain(const std::vector<BuiltValue>& values)
{
    return values.size() == 1 && values.front().Text.find('{') == std::string::npos ? &values.front() : nullptr;
}

} // namespace

// The terms carry their namespace and FolderOf compares whole terms or endings, so a bare
// `ResRoot` does not match these entries.
Folders GameConfigFolders()
{
    using namespace QEL::GameConfig;
    return {
        {"GameConfig::ResRoot", {ResRoot}},
        {"GameConfig::UIResRoot", {UIResRoot}},
        {"GameConfig::EffectResRoot", {EffectResRoot}},
        {"GameConfig::ConfigResRoot", {ConfigResRoot}},
        {"GameConfig::MapResRoot", {MapResRoot}},
        {"GameConfig::MapResOther", {MapResOther}},
        {"GameConfig::MapInitData", {MapInitData}},
    };
}

// `constant` must hold a function, as Named calls it untested. `elements`, `returns` and
// `parameter` may be empty; the lookups that need them are then passed over.
Expressions::Expressions(std::string_view code, const Folders& folders,
                         std::function<std::optional<std::string>(std::string_view name)> constant, Elements elements,
                         Returns returns, Bindings bindings, Parameter parameter)
    : m_Code(code),
      m_Folders(folders),
      m_Constant(std::move(constant)),
      m_Elements(std::move(elements)),
      m_Returns(std::move(returns)),
      m_Bindings(std::move(bindings)),
      m_Parameter(std::move(parameter))
{}

// Chain moves this method's own copy of the position, and `end` reports where the expression
// stopped, so that a caller can read on from there.
std::vector<BuiltValue> Expressions::Evaluate(size_t at, size_t& end) const
{
    std::vector<BuiltValue> values = Chain(at, 0);
    end = at;
    return values;
}

// An empty result means that the term is no folder or that the folder has no values; Named tells
// the two apart by asking FolderOf first.
std::vector<BuiltValue> Expressions::FolderValues(std::string_view term) const
{
    std::vector<BuiltValue> values;
    if (const Folder* folder = FolderOf(term)) {
        for (const std::string& value : folder->Values) {
            values.push_back({.Text = value, .Rooted = true, .FoldsSlashes = folder->FoldsSlashes});
        }
    }
    return values;
}

// With `at` on the "==" of `a == b ? x : y`, gives the position of the "?". Without a comparing or
// joining operator at `at`, there is no search.
std::optional<size_t> Expressions::ChoiceAfterCondition(size_t at) const
{
    const std::string_view rest = m_Code.substr(at, 3);
    const bool compares = rest.starts_with("==") || rest.starts_with("!=") || rest.starts_with("&&") ||
                          rest.starts_with("||") || rest.starts_with("<") ||
                          (rest.starts_with(">") && !rest.starts_with(">>"));
    if (!compares) {
        return std::nullopt;
    }
    int nesting = 0;
    for (size_t position = at; position < m_Code.size(); ++position) {
        const char c = m_Code[position];
        if (c == '"' || c == '\'') {
            position = EndOfQuoted(m_Code, position);
        } else if (c == '(' || c == '[' || c == '{') {
            ++nesting;
        } else if (c == ')' || c == ']' || c == '}' || c == ';' || (c == ',' && nesting == 0)) {
            // A comma inside brackets is passed over. One outside them, a semicolon, or a bracket
            // that closes more than was opened ends the expression, so a "?" further on is not
            // taken for its choice.
            if (c == ';' || c == ',' || --nesting < 0) {
                return std::nullopt;
            }
        } else if (c == '?' && nesting == 0) {
            return position;
        }
    }
    return std::nullopt;
}

void Expressions::SkipSpace(size_t& at) const
{
    while (at < m_Code.size() && std::isspace(static_cast<unsigned char>(m_Code[at]))) {
        ++at;
    }
}

// Terms joined by "+", or a choice between two such chains; it ends where neither follows. A condition that compares
// or joins truths before the choice gives no name itself.
std::vector<BuiltValue> Expressions::Chain(size_t& at, int depth) const
{
    std::vector<BuiltValue> values = Term(at, depth);
    while (true) {
        SkipSpace(at);
        // The tests below look one character ahead, so a chain also ends at the last character of
        // the code.
        if (at + 1 >= m_Code.size()) {
            return values;
        }
        if (const std::optional<size_t> choice = ChoiceAfterCondition(at)) {
            at = *choice;
        }
        const char next = m_Code[at + 1];
        // "++" and "+=" do not join two terms, so they end the chain.
        if (m_Code[at] == '+' && next != '+' && next != '=') {
            ++at;
            values = Join(values, Term(at, depth));
        } else if (m_Code[at] == '?') {
            ++at;
            // What was read so far was the condition and is dropped. Each branch is a chain of its
            // own, so `a ? b : c ? d : e` gives the values of b, d and e.
            std::vector<BuiltValue> either = Chain(at, depth);
            SkipSpace(at);
            if (at + 1 < m_Code.size() && m_Code[at] == ':' && m_Code[at + 1] != ':') {
                ++at;
                for (BuiltValue& value : Chain(at, depth)) {
                    if (either.size() < kMaxValues) {
                        either.push_back(std::move(value));
                    }
                }
            }
            // A branch that gives an empty text, where the code has no name, names nothing beside one that does.
            if (std::ranges::any_of(either, [](const BuiltValue& value) { return !value.Text.empty(); })) {
                std::erase_if(either, [](const BuiltValue& value) { return value.Text.empty(); });
            }
            return either;
        } else {
            return values;
        }
    }
}

// The first character decides how the operand is read. One that can start no operand gives an
// unknown value, and `at` stays on it.
std::vector<BuiltValue> Expressions::Term(size_t& at, int depth) const
{
    SkipSpace(at);
    if (at >= m_Code.size()) {
        return {Unknown()};
    }
    const char c = m_Code[at];
    if (c == '"') {
        BuiltValue literal{.Known = true};
        // Neighbouring literals make one text, as in C++: "Assets/" "UI" gives "Assets/UI".
        while (at < m_Code.size() && m_Code[at] == '"') {
            for (++at; at < m_Code.size() && m_Code[at] != '"' && m_Code[at] != '\n'; ++at) {
                // The character after a backslash is taken as it stands, so an escaped quote does
                // not end the literal.
                if (m_Code[at] == '\\' && at + 1 < m_Code.size()) {
                    ++at;
                }
                literal.Text += m_Code[at];
            }
            ++at;
            SkipSpace(at);
        }
        literal.Rooted = literal.Text.starts_with("Assets/");
        return {literal};
    }
    if (c == '{') {
        // A list, as a loop walks it: any of its elements.
        ++at;
        std::vector<BuiltValue> any;
        while (true) {
            for (BuiltValue& value : Chain(at, depth)) {
                if (any.size() < kMaxValues) {
                    any.push_back(std::move(value));
                }
            }
            SkipSpace(at);
            if (at < m_Code.size() && m_Code[at] == ',') {
                ++at;
                SkipSpace(at);
            }
            // Tested after the comma, so a list may end in one, as in `{"a", "b",}`.
            if (at < m_Code.size() && m_Code[at] == '}') {
                ++at;
                return any;
            }
            // Here the list was not closed as expected, so the elements gathered so far are
            // dropped for one unknown value.
            if (at >= m_Code.size() || m_Code[at] == ';' || m_Code[at] == ')') {
                return {Unknown()};
            }
        }
    }
    if (c == '(') {
        ++at;
        std::vector<BuiltValue> inner = Chain(at, depth);
        SkipSpace(at);
        // Only a single chain may stand in the parentheses; with anything else before the closing
        // one, the value is unknown.
        if (at < m_Code.size() && m_Code[at] == ')') {
            ++at;
            return inner;
        }
        return {Unknown()};
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
        // A whole number is written out; any other is not known.
        const size_t start = at;
        while (at < m_Code.size() && (IsWord(m_Code[at]) || m_Code[at] == '\'' || m_Code[at] == '.')) {
            ++at;
        }
        std::string digits;
        for (const char d : m_Code.substr(start, at - start)) {
            if (d != '\'') {
                digits += d;
            }
        }
        // 1'000u becomes "1000", while 0x1F and 1.5 still hold a character that is no digit and
        // stay unknown.
        digits.erase(digits.find_last_not_of("uUlL") + 1);
        if (digits.find_first_not_of("0123456789") != std::string::npos) {
            return {Unknown()};
        }
        return {{.Text = digits, .Known = true}};
    }
    if (!IsWordStart(c) && !(c == ':' && at + 1 < m_Code.size() && m_Code[at + 1] == ':')) {
        return {Unknown()};
    }

    // A name, qualified or not, with the calls, members and indices that follow it.
    std::string term;
    // `term` keeps the whole name with its brackets emptied, `callee` only the last part:
    // `a::Get(x).Name` gives "a::Get().Name" and "Name".
    std::string callee;
    std::vector<size_t> arguments;
    bool isCall = false;
    bool isMember = false;
    while (at < m_Code.size()) {
        if (m_Code.compare(at, 2, "::") == 0 || (term.empty() && IsWordStart(m_Code[at]))) {
            const size_t start = at;
            at += m_Code[at] == ':' ? 2 : 0;
            while (at < m_Code.size() && IsWord(m_Code[at])) {
                ++at;
            }
            term += m_Code.substr(start, at - start);
            callee = term.substr(term.find_last_of(":.>") == std::string::npos ? 0 : term.find_last_of(":.>") + 1);
            isCall = false;
        } else if (m_Code.compare(at, 2, "->") == 0 || m_Code[at] == '.') {
            const size_t start = at;
            at += m_Code[at] == '.' ? 1 : 2;
            if (at >= m_Code.size() || !IsWordStart(m_Code[at])) {
                // A dot or an arrow without a name after it is no part of the term, so the
                // position goes back to it.
                at = start;
                break;
            }
            while (at < m_Code.size() && IsWord(m_Code[at])) {
                ++at;
            }
            term += m_Code.substr(start, at - start);
            callee = term.substr(term.find_last_of(".>") + 1);
            isMember = true;
            isCall = false;
        } else if (m_Code[at] == '(' || m_Code[at] == '[' || m_Code[at] == '{') {
            // Its arguments, each where it begins, and on past the closing bracket.
            const char open = m_Code[at];
            const char close = open == '(' ? ')' : open == '[' ? ']' : '}';
            // Braces hold arguments only after a string type, as in `std::string{name}`; after any
            // other name they end the term.
            if (open == '{' && callee != "string" && callee != "string_view") {
                break;
            }
            // Only the start of each argument is noted, and Named evaluates those it needs. `F(a,
            // G(b, c))` has two starts, before a and before G, as the inner comma lies at nesting
            // 2.
            std::vector<size_t> starts{at + 1};
            int nesting = 0;
            for (; at < m_Code.size(); ++at) {
                const char d = m_Code[at];
                if (d == '"' || d == '\'') {
                    at = EndOfQuoted(m_Code, at);
                } else if (d == '(' || d == '[' || d == '{') {
                    ++nesting;
                } else if (d == ')' || d == ']' || d == '}') {
                    if (--nesting == 0) {
                        break;
                    }
                } else if (d == ',' && nesting == 1) {
                    starts.push_back(at + 1);
                } else if (d == ';') {
                    return {Unknown()};
                }
            }
            ++at;
            size_t first = starts.front();
            SkipSpace(first);
            // Empty brackets hold no argument, so the start noted in advance is taken back.
            if (first < m_Code.size() && m_Code[first] == close) {
                starts.clear();
            }
            term += open == '(' ? "()" : open == '[' ? "[]" : "{}";
            arguments = std::move(starts);
            isCall = open != '[';
        } else if (m_Code[at] == '<' && !term.empty()) {
            // A template's arguments, when a call or a name follows them.
            const size_t closing = m_Code.find('>', at);
            // The template's arguments are left out of the term: `Get<int>(x)` becomes "Get()". If
            // the text up to the first ">" is too long, holds a bracket, quote or semicolon, or is
            // not followed by "(" or ":", the "<" ends the term.
            if (closing == std::string_view::npos || closing - at > 80 ||
                m_Code.substr(at, closing - at).find_first_of(";(){}\"") != std::string_view::npos ||
                closing + 1 >= m_Code.size() || (m_Code[closing + 1] != '(' && m_Code[closing + 1] != ':')) {
                break;
            }
            at = closing + 1;
        } else {
            break;
        }
    }
    // Once a member has been met, the whole term is treated like a call, so `a.b` is never looked
    // up as a constant or a local variable.
    return Named(term, callee, arguments, isCall || isMember, at, depth);
}

// The first case that fits wins, so the order matters: folders, known functions, arrays,
// `returns`, bindings, parameters, constants and last a local definition. `isCall` is also true
// for a member. `at` lies behind the term and bounds the search for a definition.
std::vector<BuiltValue> Expressions::Named(const std::string& term, const std::string& callee,
                                           const std::vector<size_t>& arguments, bool isCall, size_t at,
                                           int depth) const
{
    if (FolderOf(term)) {
        std::vector<BuiltValue> values = FolderValues(term);
        return values.empty() ? std::vector{Unknown()} : values;
    }
    // Reads the argument through a copy of its start, so it can be evaluated again. The depth
    // stays the same, as only following a local variable adds to it.
    const auto argument = [&](size_t index) {
        size_t position = arguments.at(index);
        return Chain(position, depth);
    };
    const bool endsInCall = term.ends_with("()") || term.ends_with("{}");
    if (isCall && endsInCall && (callee == "string" || callee == "string_view")) {
        return arguments.empty() ? std::vector{BuiltValue{}} : argument(0);
    }
    // The text stays unknown; ByDisplayKey sets this value apart from other unknown ones.
    if (isCall && endsInCall && callee == "ToDisplayKeyAssetPath") {
        return {{.Text = "{0}", .ByDisplayKey = true}};
    }
    if (isCall && endsInCall && callee == "GetUIPrefabPath" && arguments.size() == 1) {
        std::vector<BuiltValue> values = argument(0);
        // The path comes from the UI code's own function, so a change to its rule takes effect
        // here too.
        for (BuiltValue& value : values) {
            value.Text = QEL::UI::UIWnd::GetUIPrefabPath(value.Text);
            value.Rooted = value.Joined = true;
        }
        return values;
    }
    if (isCall && endsInCall && (callee == "Concat" || callee == "Combine") && !arguments.empty()) {
        // Joined from left to right: `Combine(a, b, c)` joins a with b, then the result with c. A
        // single argument never reaches Join and is not marked as Joined here.
        std::vector<BuiltValue> values = argument(0);
        for (size_t index = 1; index < arguments.size(); ++index) {
            values = Join(values, argument(index), callee == "Combine" ? "/" : "");
        }
        return values;
    }
    if (isCall && endsInCall && callee == "Format" && !arguments.empty()) {
        // Each "{n}" takes the argument's value where it is plain, and stays unknown where it is not.
        std::vector<std::vector<BuiltValue>> values;
        // Argument 0 is the format itself, so "{0}" takes values[0], which comes from argument 1.
        for (size_t index = 1; index < arguments.size(); ++index) {
            values.push_back(argument(index));
        }
        static const base::Regex placeholder(R"re(\{(?<n>\d+)(?::[^}]*)?\})re");
        std::vector<BuiltValue> formatted;
        for (const BuiltValue& format : argument(0)) {
            BuiltValue value = format;
            value.Joined = true;
            value.Text = placeholder.Replace(format.Text, [&](const base::RegexMatch& match) {
                const size_t index = std::stoul(match["n"]);
                const BuiltValue* plain = index < values.size() ? Plain(values[index]) : nullptr;
                // A value put at the very front can make the result rooted: with an unknown id,
                // `Format("{0}/Icon{1}", "Assets/UI", id)` gives the rooted "Assets/UI/Icon{0}".
                if (plain && match.Offset() == 0) {
                    value.Rooted = value.Rooted || plain->Rooted;
                }
                return plain ? plain->Text : std::string("{0}");
            });
            formatted.push_back(std::move(value));
        }
        return formatted;
    }
    // An element of an array of literals, by index or by `at`.
    for (const std::string_view element : {"[]", ".at()"}) {
        if (m_Elements && term.ends_with(element) && term.size() > element.size()) {
            // The index is not evaluated: `kNames[i]` and `kNames.at(0)` both give the array's
            // elements, up to kMaxValues. The array must be a plain or qualified name, not a
            // member or the result of a call.
            const std::string_view array = std::string_view(term).substr(0, term.size() - element.size());
            if (array.find_first_of("[(.>") == std::string_view::npos) {
                std::vector<BuiltValue> values = ElementValues(array);
                return values.empty() ? std::vector{Unknown()} : values;
            }
        }
    }
    // A function's call, not a member's: what its `return`s give.
    if (m_Returns && isCall && term.ends_with("()") && term.find_first_of(".>[") == std::string::npos) {
        std::vector<std::vector<BuiltValue>> given;
        for (size_t index = 0; index < arguments.size(); ++index) {
            given.push_back(argument(index));
        }
        // `returns` gets the name without its "()" and the possible values of each argument. When
        // it has no answer, the term goes on to the cases below.
        if (std::optional<std::vector<BuiltValue>> values = m_Returns(term.substr(0, term.size() - 2), given)) {
            return *values;
        }
    }
    if (const auto bound = m_Bindings.find(term); bound != m_Bindings.end()) {
        return bound->second;
    }
    // Asked before the constants and local definitions, so that one of the same name elsewhere in
    // the code is not taken for the parameter's value.
    if (m_Parameter && term.find_first_of(":.>") == std::string::npos && m_Parameter(term, at)) {
        return {Unknown()};
    }
    if (isCall || term.empty()) {
        return {Unknown()};
    }
    if (std::optional<std::string> value = m_Constant(term)) {
        // Worked out first, because the text is moved away in the next statement.
        const bool rooted = value->starts_with("Assets/");
        return {{.Text = std::move(*value), .Rooted = rooted, .Known = true}};
    }
    // Only an unqualified name can be a local variable. At kMaxDepth the value is unknown, which
    // also ends a definition that uses its own name.
    if (term.find(':') == std::string::npos && depth < kMaxDepth) {
        return LocalValue(term, at, depth);
    }
    return {Unknown()};
}

// The nearest definition before the use: "const std::string name = ...", "auto name = ...", "std::string& name = ...",
// or a loop's "for (const char* name : ...)" over a list or an array of literals.
std::vector<BuiltValue> Expressions::LocalValue(const std::string& name, size_t before, int depth) const
{
    // The name is escaped to match literally, and the lookaheads keep "==" and "::" from passing
    // for the "=" or ":" of a definition.
    const base::Regex definition(base::Concat(
        R"re(\b(?:(?<loop>for\s*\(\s*(?:const\s+)?(?:auto|std::string_view|std::string|char)\s*)re",
        R"re((?:const\s*)?[*&]*\s*)re", base::Regex::Escape(name), R"re(\s*:(?!:))|)re",
        R"re((?:auto|std::string|std::string_view)\s*&?\s+)re", base::Regex::Escape(name), R"re(\s*=(?!=)))re"));
    std::optional<base::RegexMatch> nearest;
    // Matches come in the order of the text, so the last one that ends at or before the use is the
    // nearest.
    for (std::optional<base::RegexMatch> found = definition.Match(m_Code); found && found->End() <= before;
         found = definition.Match(m_Code, found->End())) {
        nearest = found;
    }
    if (!nearest) {
        return {Unknown()};
    }
    size_t position = nearest->End();
    const bool loop = std::ranges::any_of(
        nearest->Groups, [](const base::RegexGroup& group) { return group.Name == "loop" && group.Success; });
    SkipSpace(position);
    // A list in braces is left to Chain, which gives its elements; any other range is looked up by
    // its name.
    if (loop && position < m_Code.size() && m_Code[position] != '{') {
        // A loop over a named array.
        size_t end = position;
        while (end < m_Code.size() && (IsWord(m_Code[end]) || m_Code[end] == ':')) {
            ++end;
        }
        std::vector<BuiltValue> values = ElementValues(m_Code.substr(position, end - position));
        return values.empty() ? std::vector{Unknown()} : values;
    }
    return Chain(position, depth + 1);
}

// Gives at most kMaxValues elements, and none if there is no lookup or it does not know the array.
// Both callers turn an empty result into an unknown value.
std::vector<BuiltValue> Expressions::ElementValues(std::string_view name) const
{
    std::vector<BuiltValue> values;
    if (const std::optional<std::vector<std::string>> elements = m_Elements ? m_Elements(name) : std::nullopt) {
        for (const std::string& element : *elements) {
            if (values.size() < kMaxValues) {
                values.push_back({.Text = element, .Rooted = element.starts_with("Assets/"), .Known = true});
            }
        }
    }
    return values;
}

// A longer term matches only where a qualifier ends just before the folder's:
// `QEL::GameConfig::ResRoot` matches "GameConfig::ResRoot", `MyGameConfig::ResRoot` does not. The
// first match in the list wins, and the pointer refers to an element of m_Folders.
const Folder* Expressions::FolderOf(std::string_view term) const
{
    for (const Folder& folder : m_Folders) {
        if (term == folder.Term) {
            return &folder;
        }
        if (term.ends_with(folder.Term) && term.size() > folder.Term.size()) {
            const char before = term[term.size() - folder.Term.size() - 1];
            if (before == ':' || before == '>' || before == '.') {
                return &folder;
            }
        }
    }
    return nullptr;
}

} // namespace namecheck
