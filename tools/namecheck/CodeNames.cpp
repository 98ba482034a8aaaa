#include "namecheck/CodeNames.h"

#include "namecheck/BuiltNames.h"
#include "namecheck/QuotedText.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/text/Regex.h"
#include "base/text/Strings.h"
#include "config/schema/Schema.h"
#include "core/app/GameConfig.h"
#include "ui/window/UIWnd.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

namespace namecheck {

namespace {

/// A place in the code where a lookup is given a name, as a pattern over the source text without its comments.
///
/// A site that `Follows` ends where the call's arguments open: its name is the argument at `Argument`, followed as far
/// as the code shows it (a literal, a constant, a name built from a folder or a prefix and a literal, a format with a
/// literal stem); an argument that cannot be followed so is listed apart. A site that takes `Numbers` follows numbers
/// and the constants that hold them.
///
/// The other sites match the name itself: the group `lit` is the name written out; `id` a constant that holds it (see
/// `ConstantValue`); `table` the class of the table whose row is named; `asset` the kind of asset that a display key
/// must have. In either form `event` marks an audio event, whose sound's name follows its prefix.
struct CallSite
{
    NameKind Kind;
    std::string Pattern;
    bool Follows = false;
    size_t Argument = 0;
    bool Numbers = false;
    /// The name is a worker's tree, whose asset lies below each root of the behaviour trees.
    bool WorkerTree = false;
    /// A call with more arguments is of another function of that name; 0 for any number.
    size_t MaxArguments = 0;
    /// One of several functions of a name, which takes texts or numbers alone at the argument.
    bool Typed = false;
    /// The functions of a name that several classes or namespaces declare, each of which hands a parameter on to a
    /// lookup; the site then follows the one that each call reaches.
    std::vector<Wrapper> Overloads = {};
    /// The display keys whose kind of asset the argument names, `DisplayKeyType::Icon`; empty for a site of a name.
    std::vector<std::string> Keys = {};
};

/// Whether an argument that cannot be followed is listed.
enum class Listing
{
    Always,
    Never,
};

std::vector<CallSite> CallSites()
{
    // The constants of a kind, by the words their names end with.
    const auto constant = [](std::string_view names) {
        return base::Concat(R"re(constexpr\s+(?:const\s+char\s*\*|std::string_view)\s+)re", names,
                            R"re(\s*=\s*"(?<lit>[^"\\]+)")re");
    };
    // A call whose argument names something.
    const auto call = [](NameKind kind, std::string pattern, size_t argument = 0) {
        return CallSite{.Kind = kind, .Pattern = std::move(pattern), .Follows = true, .Argument = argument};
    };
    const std::string types = R"re((?:<[^<>]*>)?\()re";
    return {
        // Every key of the language files begins so; one that ends in "_" is the start of a key made by concatenation,
        // and one with "{0}" a format, which some key must fit.
        {NameKind::Text, R"re("(?<lit>LC_[A-Za-z0-9_]*(?:[A-Za-z0-9]|\{\d+\}))")re"},
        call(NameKind::Text, R"re(\bLocalizationMgr::(?:Get|ToLocalization|HasKey|Format|FormatList)\()re"),
        call(NameKind::Window, R"re(WndMgr::(?:Show|Hide|Get|IsShow\w*)\()re"),
        call(NameKind::Window, R"re(WndRegistry::Find\()re"),
        call(NameKind::Template, R"re(\bUIView\()re"),
        {NameKind::Asset, R"re("(?<lit>Assets/[^"{]*\.[A-Za-z0-9]+)")re"},
        call(NameKind::Asset, R"re(\bResources::(?:Load|LoadAs))re" + types),
        call(NameKind::Asset, R"re(\bR::(?:AssetExist|Load|LoadAsync|LoadJson|LoadBytes))re" + types),
        call(NameKind::Asset,
             R"re(\b(?:ResourceMgr|MapModuleResourceMgr)::(?:Exists|Load(?:Resource|GameObject|Prefab|)re"
             R"re(Material|Text|TextBytes|TextStream|TextUnmanagedStream|Sprite)(?:Async)?))re" +
                 types),
        call(NameKind::Asset, R"re(\bResourceMgr::LoadImage\()re", 1),
        // The asset services that the map and the loaders install, called through their interfaces.
        call(NameKind::Asset,
             R"re(->(?:LoadResource|LoadResourceAsync|LoadTextBytes|LoadTextStream|LoadGameObject)\()re"),
        call(NameKind::Clip, R"re(\b(?:Play|CrossFade|IsPlaying|GetState|PlayAnimation)\()re"),
        // The acts' event keys and sets share the words of the clips' constants.
        {NameKind::Clip, constant(R"re((?!CActEv|ActSet)(?:\w*Anim(?:Name|State)?|Animation\w+))re")},
        {NameKind::Sound, constant(R"re(\w*Sound)re")},
        // The workers' trees, which the behaviour trees' manager finds below their root, in "Worker/".
        {.Kind = NameKind::Asset, .Pattern = constant(R"re(TreeName\w*)re"), .WorkerTree = true},
        call(NameKind::Sound, R"re((?<!SDKAudioMgr::)\b(?:PlayEvent|StopEvent)\()re"),
        // The audio's own events, which name their sound after "Play_" or "Stop_".
        call(NameKind::Sound, R"re(\bSDKAudioMgr::PlayEvent(?<event>)\()re"),
        call(NameKind::Table, R"re(\bCfg::FindTable\()re"),
        {NameKind::Row, R"re(\bXCfg::(?<table>\w+)::I\(\)\.Get\(\s*(?<lit>\d+)\s*\))re"},
        // The game's own pictures and models are numbered from 1511000000.
        {NameKind::DisplayKey, R"re((?<![\w.])(?<lit>1511\d{6})(?![\w.]))re"},
        // A display key, with the kind of asset asked for where the call names one, which the key must have.
        {.Kind = NameKind::DisplayKey, .Pattern = R"re(\bToDisplayKeyAssetPath\()re", .Follows = true, .Numbers = true},
        call(NameKind::Type, R"re(\bTypeRegistry::(?:Create|Find))re" + types),
        // The map's list of layers, whose kinds it makes by name.
        {NameKind::Type, R"re(\{\s*"Layer\w*"\s*,\s*\{\s*"(?<lit>\w+)")re"},
    };
}

struct CompiledSite
{
    CallSite Site;
    base::Regex Pattern;
    /// A wrapper's name, which a file must hold for its calls to be looked for.
    std::string Name = {};
};

const std::vector<CompiledSite>& CompiledSites()
{
    static const std::vector<CompiledSite> compiled = [] {
        std::vector<CompiledSite> sites;
        for (CallSite& site : CallSites()) {
            base::Regex pattern(site.Pattern);
            sites.push_back({std::move(site), std::move(pattern)});
        }
        return sites;
    }();
    return compiled;
}

const std::string* GroupText(const base::RegexMatch& match, std::string_view name)
{
    for (const base::RegexGroup& group : match.Groups) {
        if (group.Name == name && group.Success) {
            return &group.Value;
        }
    }
    return nullptr;
}

/// The value of a constant that the file or its header defines, else the one that the client's headers define under
/// that name alone; or none. A text, or a number for the kinds that are numbers. A text may also be the first value
/// of a member that the header declares, which content can change; a variable's first value counts for nothing.
std::optional<std::string> ConstantValue(NameKind kind, std::string_view name, std::string_view text,
                                         std::string_view header, const ConstantIndex* everywhere)
{
    const bool numbers = kind == NameKind::DisplayKey || kind == NameKind::Row;
    const std::string value = base::Concat(
        base::Regex::Escape(name), R"re(\s*(?:=|\{)\s*(?:std::string\()?(?:"(?<lit>[^"\\]*)"|(?<num>\d+)\b))re");
    const base::Regex constant(base::Concat(R"re(\b(?:constexpr|const)\b[^;=(){}]*\b)re", value));
    const base::Regex member(base::Concat(R"re(^\s*[\w:<>]+\s+)re", value), {.Multiline = true});
    for (const auto& [place, definition] : {std::pair{text, &constant}, {header, &constant}, {header, &member}}) {
        if (const std::optional<base::RegexMatch> found = definition->Match(place)) {
            const std::string* number = GroupText(*found, "num");
            if (number && definition == &constant) {
                return numbers && *number != "0" ? std::optional(*number) : std::nullopt;
            }
            if (!number) {
                return numbers ? std::nullopt : std::optional((*found)["lit"]);
            }
        }
    }
    if (everywhere) {
        if (const auto found = everywhere->find(name);
            found != everywhere->end() && found->second.IsNumber == numbers) {
            return found->second.Value;
        }
    }
    return std::nullopt;
}

/// The texts of an array or a list that the file or its header defines under the name with literals alone:
/// `constexpr const char* kKeys[] = {"a", "b"}`, `std::array kKeys{"a", "b"}`, `std::vector<std::string> kKeys =
/// {...}`. A null element names nothing; none where some element is no literal.
std::optional<std::vector<std::string>> ArrayElements(std::string_view name, std::string_view text,
                                                      std::string_view header)
{
    const base::Regex definition(base::Concat(
        R"re((?:\bstd::(?:array|vector|initializer_list)(?:<[^;{}]*>)?|\bchar\s*(?:const\s*)?\*(?:\s*const)?|)re",
        R"re(\bstd::string_view|\bstd::string|\bauto)\s+(?:const\s+)?\b)re", base::Regex::Escape(name),
        R"re(\s*(?:\[\s*\w*\s*\])?\s*=?\s*\{(?<body>[^{};]*)\})re"));
    static const base::Regex literal(R"re(^"(?<lit>[^"\\]*)"(?:sv|s)?$)re");
    for (const std::string_view place : {text, header}) {
        const std::optional<base::RegexMatch> found = definition.Match(place);
        if (!found) {
            continue;
        }
        std::vector<std::string> elements;
        for (const std::string& part : base::Split((*found)["body"], ',')) {
            const std::string element = base::Trim(part);
            if (element.empty() || element == "nullptr") {
                continue;
            }
            const std::optional<base::RegexMatch> written = literal.Match(element);
            if (!written) {
                return std::nullopt;
            }
            elements.push_back((*written)["lit"]);
        }
        return elements.empty() ? std::nullopt : std::optional(std::move(elements));
    }
    return std::nullopt;
}

/// The folder of the behaviour trees, as the client's settings give it.
constexpr std::string_view kTreeRoot = "BehaviorTreeCfg.AssetRootPath";

/// The name that a site names, as its lookup finds it.
std::string Finished(NameKind kind, const base::RegexMatch& match, std::string name)
{
    if (const std::string* asset = GroupText(match, "asset")) {
        name = base::Concat(name, ":", *asset);
    }
    if (const std::string* table = GroupText(match, "table")) {
        name = base::Concat(*table, ":", name);
    }
    if (GroupText(match, "event")) {
        for (const std::string_view prefix : {"Play_", "Stop_"}) {
            if (name.starts_with(prefix)) {
                name.erase(0, prefix.size());
            }
        }
    }
    if (kind == NameKind::Template) {
        name = QEL::UI::UIWnd::GetUIPrefabPath(name);
    }
    return name;
}

/// The name that a match of a site that does not follow its argument hands over, or none when it is no name written
/// in the code.
std::optional<std::string> NameOf(NameKind kind, const base::RegexMatch& match, std::string_view text,
                                  std::string_view header, const ConstantIndex* everywhere)
{
    std::optional<std::string> name;
    if (const std::string* literal = GroupText(match, "lit")) {
        name = *literal;
    } else if (const std::string* constant = GroupText(match, "id")) {
        name = ConstantValue(kind, *constant, text, header, everywhere);
    }
    if (!name || (kind != NameKind::Text && name->find('{') != std::string::npos)) {
        return std::nullopt; // none, or one that a format completes
    }
    return Finished(kind, match, std::move(*name));
}

/// The kinds whose names the check can hold against a pattern, where some part is not known.
bool TakesPatterns(NameKind kind)
{
    return kind == NameKind::Text || kind == NameKind::Template || kind == NameKind::Asset || kind == NameKind::Clip ||
           kind == NameKind::Sound;
}

/// Where the argument at `index` of the call whose list opens before `open` begins, or none when it has fewer.
std::optional<size_t> ArgumentStart(std::string_view code, size_t open, size_t index)
{
    int nesting = 0;
    for (size_t at = open; at < code.size() && index > 0; ++at) {
        const char c = code[at];
        if (c == '"' || c == '\'') {
            at = EndOfQuoted(code, at);
        } else if (c == '(' || c == '[' || c == '{') {
            ++nesting;
        } else if (c == ')' || c == ']' || c == '}' || c == ';') {
            if (--nesting < 0 || c == ';') {
                return std::nullopt;
            }
        } else if (c == ',' && nesting == 0 && --index == 0) {
            return at + 1;
        }
    }
    return index == 0 ? std::optional(open) : std::nullopt;
}

/// An argument that names nothing: none at all, a number, a truth value, a null pointer, or an object that is no name,
/// such as a window or the type that `typeid` gives, which the compiler checks.
bool NamesNothing(std::string_view argument)
{
    static const base::Regex nothing(
        R"re(^(?:|true|false|nullptr|-?[\d.]+f?|'.*'|this|typeid\(.*\)|(?:base::)?Ptr<\w+>\(\w+\)|\*this)$)re");
    return nothing.IsMatch(argument);
}

/// Whether some table's rows are of the class, or share it as their first part.
bool IsRowClass(std::string_view name)
{
    return Cfg::FindTable(name) ||
           std::ranges::any_of(Cfg::AllTables(), [&](const Cfg::TableType* table) { return table->Base == name; });
}

/// What the client's headers declare, for what a file alone does not show: the type that a function gives, and the
/// headers that declare a class, where its members stand. Main thread only.
class Declarations
{
public:
    /// `headers` are the code of every header of the client, without comments.
    explicit Declarations(std::vector<const std::string*> headers) : m_Headers(std::move(headers))
    {
        static const base::Regex declared(R"re(\b(?:class|struct)\s+(?<name>\w+)(?:\s+final)?\s*(?::[^;{}()]*)?\{)re");
        for (const std::string* header : m_Headers) {
            for (const base::RegexMatch& match : declared.Matches(*header)) {
                m_ClassHeaders[match["name"]].push_back(header);
            }
        }
    }

    /// The type that the headers declare a function of that name to give ("std::pair<Ptr<XCfg::Asset>, int>"), or
    /// empty where none does or where they differ.
    const std::string& ReturnTypeOf(std::string_view function)
    {
        const auto [found, isNew] = m_ReturnTypes.try_emplace(std::string(function));
        if (!isNew) {
            return found->second;
        }
        const base::Regex declaration(
            base::Concat(R"re(^[ \t]*(?:(?:static|virtual|inline|constexpr|friend|\[\[nodiscard\]\])\s+)*)re",
                         R"re((?<type>(?:const\s+)?[\w:]+(?:\s*<[^;{}()=]*>)?(?:\s+const)?\s*[*&]*)\s+(?:\w+::)*)re",
                         base::Regex::Escape(function), R"re(\s*\()re"),
            {.Multiline = true});
        const std::string call = base::Concat(function, "(");
        std::optional<std::string> type;
        for (const std::string* header : m_Headers) {
            if (header->find(call) == std::string::npos) {
                continue;
            }
            for (const base::RegexMatch& match : declaration.Matches(*header)) {
                const std::string one = base::Trim(match["type"]);
                if (type && *type != one) {
                    return found->second; // several functions of that name, of several types
                }
                type = one;
            }
        }
        found->second = type.value_or(std::string());
        return found->second;
    }

    /// The headers that declare the class.
    const std::vector<const std::string*>& HeadersOf(std::string_view name) const
    {
        static const std::vector<const std::string*> kNone;
        const auto found = m_ClassHeaders.find(name);
        return found == m_ClassHeaders.end() ? kNone : found->second;
    }

private:
    std::vector<const std::string*> m_Headers;
    std::map<std::string, std::vector<const std::string*>, std::less<>> m_ClassHeaders;
    std::map<std::string, std::string, std::less<>> m_ReturnTypes;
};

/// The template arguments of a type, split where they are not nested: "std::pair<Ptr<A>, int>" gives "Ptr<A>", "int".
std::vector<std::string> TemplateArguments(std::string_view type)
{
    const size_t open = type.find('<');
    const size_t close = type.rfind('>');
    std::vector<std::string> arguments;
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return arguments;
    }
    int nesting = 0;
    std::string argument;
    for (const char c : type.substr(open + 1, close - open - 1)) {
        nesting += c == '<' ? 1 : c == '>' ? -1 : 0;
        if (c == ',' && nesting == 0) {
            arguments.push_back(base::Trim(argument));
            argument.clear();
        } else {
            argument += c;
        }
    }
    arguments.push_back(base::Trim(argument));
    return arguments;
}

/// The type of a variable that a line defines from what a function gives: "auto row = Rows(id)" gives the type that
/// `Rows` is declared to give, and "auto [row, kind] = Find(id)" the first of the pair or tuple that `Find` gives for
/// `row`. Empty for none.
std::string TypeFromCall(std::string_view line, std::string_view name, Declarations* declarations)
{
    if (!declarations) {
        return {};
    }
    static const base::Regex defined(R"re(\bauto\s*[*&]*\s*(?:\[(?<names>[^\]]*)\]|(?<name>\w+))\s*=\s*)re"
                                     R"re((?:[\w:]+\s*(?:->|\.|::)\s*)*(?<callee>\w+)\s*(?:<[^<>;]*>)?\s*\()re");
    for (const base::RegexMatch& match : defined.Matches(line)) {
        const std::string& type = declarations->ReturnTypeOf(match["callee"]);
        if (type.empty()) {
            continue;
        }
        if (const std::string* single = GroupText(match, "name")) {
            if (*single == name) {
                return type;
            }
            continue;
        }
        const std::vector<std::string> names = base::Split(match["names"], ',');
        const std::vector<std::string> elements = TemplateArguments(type);
        for (size_t index = 0; index < names.size() && index < elements.size(); ++index) {
            if (base::Trim(names[index]) == name && (type.starts_with("std::pair") || type.starts_with("std::tuple"))) {
                return elements[index];
            }
        }
    }
    return {};
}

/// "Building.DisplayKey" for an argument "row->DisplayKey" whose variable the nearest line before it that names it
/// makes a row of the table `XCfg::Building`, or "Asset.Displaykey" for a row of the class that the tables of things
/// to own share; also for "rows.Get(id)->DisplayKey" where `rows` is the table. None where no such line stands within
/// the last few thousand characters, or where the class is no row's.
std::optional<std::string> RowField(std::string_view code, size_t at, std::string_view argument,
                                    Declarations* declarations)
{
    static const base::Regex member(R"re(^(?<row>[A-Za-z_]\w*)(?:\.Get\([^;]*\))?(?:->|\.)(?<field>[A-Za-z_]\w*)$)re");
    const std::optional<base::RegexMatch> parts = member.Match(argument);
    if (!parts) {
        return std::nullopt;
    }
    const base::Regex table(base::Concat(R"re(\bXCfg::(?<table>\w+)\b(?=[^\n]*\b)re", (*parts)["row"], R"re(\b))re"));
    const base::Regex named(base::Concat(R"re(\b)re", (*parts)["row"], R"re(\b)re"));
    const size_t from = at > 3000 ? at - 3000 : 0;
    // The line of the argument counts up to it.
    size_t lineEnd = at;
    while (lineEnd != std::string_view::npos && lineEnd > from) {
        const size_t lineStart = code.rfind('\n', lineEnd - 1);
        const size_t begin = lineStart == std::string_view::npos ? 0 : lineStart + 1;
        const std::string_view line = code.substr(begin, lineEnd - begin);
        if (named.IsMatch(line)) {
            std::optional<std::string> last;
            for (const base::RegexMatch& match : table.Matches(line)) {
                last = match["table"];
            }
            // A variable, or an element of a structured binding, of the type that a function gives.
            static const base::Regex row(R"re(\bXCfg::(?<table>\w+)\b)re");
            if (const std::string type = last ? std::string() : TypeFromCall(line, (*parts)["row"], declarations);
                !type.empty()) {
                for (const base::RegexMatch& match : row.Matches(type)) {
                    last = match["table"];
                }
            }
            if (last && IsRowClass(*last)) {
                return base::Concat(*last, ".", (*parts)["field"]);
            }
            if (last) {
                return std::nullopt;
            }
        }
        if (lineStart == std::string_view::npos) {
            break;
        }
        lineEnd = lineStart;
    }
    return std::nullopt;
}

/// Whether the term that ends at `end` is a parameter's type, as in the lookup's own definition: a name follows it.
bool IsDeclaration(std::string_view code, size_t end)
{
    while (end < code.size() && std::isspace(static_cast<unsigned char>(code[end]))) {
        ++end;
    }
    return end < code.size() && (std::isalpha(static_cast<unsigned char>(code[end])) || code[end] == '_' ||
                                 code[end] == '&' || code[end] == '*');
}

/// Where an expression may begin: after "=" (no comparison or compound assignment), "(", ",", "{", "?", a lone ":",
/// or "return".
std::optional<size_t> ExpressionStartAfter(std::string_view code, size_t at)
{
    const char c = code[at];
    const char before = at > 0 ? code[at - 1] : ' ';
    const char after = at + 1 < code.size() ? code[at + 1] : ' ';
    if (c == '(' || c == ',' || c == '{' || c == '?') {
        return at + 1;
    }
    if (c == '=' && after != '=' && std::string_view("=!<>+-*/%&|^").find(before) == std::string_view::npos) {
        return at + 1;
    }
    if (c == ':' && before != ':' && after != ':') {
        return at + 1;
    }
    if (c == 'n' && at >= 5 && code.compare(at - 5, 6, "return") == 0 &&
        (at < 6 || !(std::isalnum(static_cast<unsigned char>(code[at - 6])) || code[at - 6] == '_')) &&
        !(std::isalnum(static_cast<unsigned char>(after)) || after == '_')) {
        return at + 1;
    }
    return std::nullopt;
}

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// The place of the brace that opens the innermost block around `at`, skipping the blocks that close before it; npos
/// for none. Given that place again, the next block out.
size_t EnclosingBrace(std::string_view code, size_t at)
{
    int depth = 0;
    for (size_t position = at; position-- > 0;) {
        if (code[position] == '}') {
            ++depth;
        } else if (code[position] == '{' && depth > 0) {
            --depth;
        } else if (code[position] == '{') {
            return position;
        }
    }
    return std::string_view::npos;
}

/// The last name of the class or namespace whose block encloses the one that opens at `brace`; empty for none.
/// Anonymous namespaces are passed over.
std::string ScopeAround(std::string_view code, size_t brace)
{
    static const base::Regex opener(R"re((?:\bnamespace\s+(?:\w+::)*(?<ns>\w+)|\b(?:class|struct)\s+(?<cls>\w+))re"
                                    R"re((?:\s+final)?(?:\s*:[^;{}]*)?)\s*$)re");
    for (size_t position = brace; (position = EnclosingBrace(code, position)) != std::string_view::npos;) {
        const size_t start = position > 300 ? position - 300 : 0;
        if (const std::optional<base::RegexMatch> found = opener.Match(code.substr(start, position - start))) {
            const std::string* name = GroupText(*found, "ns");
            return name ? *name : (*found)["cls"];
        }
    }
    return {};
}

/// A function whose body encloses a place: its name, the class or namespace that it belongs to (by its last name),
/// and the names of its parameters.
struct Enclosing
{
    std::string Name;
    std::string Scope;
    std::vector<std::string> Parameters;
    /// Each parameter's declaration without its name.
    std::vector<std::string> Types;
};

/// Adds a parameter to those of `enclosing`, from its declaration: its name, and the declaration without the name.
void AddParameter(Enclosing& enclosing, const std::string& declaration)
{
    static const base::Regex last(R"re((?<name>[A-Za-z_]\w*)\s*(?:=.*)?$)re");
    const std::string trimmed = base::Trim(declaration);
    const std::optional<base::RegexMatch> name = last.Match(trimmed);
    enclosing.Parameters.push_back(name ? (*name)["name"] : std::string());
    enclosing.Types.push_back(name ? trimmed.substr(0, name->Offset()) : trimmed);
}

/// The function whose body encloses `at`; none outside any function. A lambda's body counts as its function's.
std::optional<Enclosing> EnclosingFunction(std::string_view code, size_t at)
{
    static const base::Regex header(
        R"re((?:(?<scope>\w+)::)?(?<name>[A-Za-z_]\w*)\s*\((?<params>[^(){};]*(?:\([^(){};]*\)[^(){};]*)*)\)\s*)re"
        R"re((?:const\s*)?(?:override\s*)?)re"
        R"re((?:noexcept\s*)?(?:final\s*)?$)re");
    static const std::set<std::string, std::less<>> kKeywords{"if", "for", "while", "switch", "catch", "return"};
    for (size_t position = at; (position = EnclosingBrace(code, position)) != std::string_view::npos;) {
        // A block that encloses the place: a function's body, or a block inside one, or a class or namespace. A
        // function's parameters close before it, but for the words that may follow them.
        size_t before = position;
        while (before > 0 && (std::isspace(static_cast<unsigned char>(code[before - 1])) ||
                              std::isalpha(static_cast<unsigned char>(code[before - 1])))) {
            --before;
        }
        if (before == 0 || code[before - 1] != ')') {
            continue;
        }
        const size_t start = position > 400 ? position - 400 : 0;
        const std::optional<base::RegexMatch> found = header.Match(code.substr(start, position - start));
        if (!found) {
            continue;
        }
        if (kKeywords.contains((*found)["name"])) {
            continue; // a block inside the function
        }
        Enclosing enclosing{.Name = (*found)["name"]};
        int nesting = 0;
        std::string parameter;
        for (const char c : (*found)["params"]) {
            nesting += c == '<' || c == '(' ? 1 : c == '>' || c == ')' ? -1 : 0;
            if (c == ',' && nesting == 0) {
                AddParameter(enclosing, std::exchange(parameter, {}));
            } else {
                parameter += c;
            }
        }
        AddParameter(enclosing, parameter);
        const std::string* scope = GroupText(*found, "scope");
        enclosing.Scope = scope ? *scope : ScopeAround(code, position);
        return enclosing;
    }
    return std::nullopt;
}

/// The text of the expression from `start` to `end`, on one line and cut short.
std::string ArgumentText(std::string_view code, size_t start, size_t end)
{
    std::string text;
    for (const char c : code.substr(start, end - start)) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            text += c;
        } else if (!text.empty() && text.back() != ' ') {
            text += ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

size_t LineAt(std::string_view text, size_t offset)
{
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

} // namespace

std::string WithoutComments(std::string_view text)
{
    std::string out(text);
    enum class In
    {
        Code,
        Line,
        Block,
        Text,
        Char,
        Raw
    } in = In::Code;
    std::string rawEnd;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (in) {
        case In::Code:
            if (c == '/' && next == '/') {
                in = In::Line;
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                in = In::Block;
                out[i] = ' ';
            } else if (c == 'R' && next == '"' &&
                       (i == 0 || !(std::isalnum(static_cast<unsigned char>(out[i - 1])) || out[i - 1] == '_'))) {
                const size_t open = out.find('(', i + 2);
                if (open == std::string::npos) {
                    return out;
                }
                rawEnd = ")" + out.substr(i + 2, open - i - 2) + "\"";
                in = In::Raw;
                i = open;
            } else if (c == '"') {
                in = In::Text;
            } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(out[i - 1])))) {
                in = In::Char; // a digit separator is no character
            }
            break;
        case In::Line:
            if (c == '\n') {
                in = In::Code;
            } else {
                out[i] = ' ';
            }
            break;
        case In::Block:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                in = In::Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case In::Text:
        case In::Char:
            if (c == '\\') {
                ++i;
            } else if ((in == In::Text && c == '"') || (in == In::Char && c == '\'') || c == '\n') {
                in = In::Code;
            }
            break;
        case In::Raw:
            if (out.compare(i, rawEnd.size(), rawEnd) == 0) {
                i += rawEnd.size() - 1;
                in = In::Code;
            }
            break;
        }
    }
    return out;
}

ConstantIndex FindConstants(const std::vector<std::string_view>& headers)
{
    static const base::Regex definition(
        R"re(\bconstexpr\s+[\w:<>\s*]+?\b(?<name>[A-Za-z_]\w*)\s*(?:=|\{)\s*(?:"(?<lit>[^"\\]*)"|(?<num>\d+)\b))re");
    // A text that a header builds once, from a root and a literal or a format's stem.
    static const base::Regex built(R"re(\binline\s+const\s+std::string\s+(?<name>[A-Za-z_]\w*)\s*=\s*)re");
    static const Folders kGameConfig = GameConfigFolders();
    ConstantIndex index;
    std::set<std::string, std::less<>> repeated;
    const auto add = [&](const std::string& name, const Constant& value) {
        const auto [found, isNew] = index.try_emplace(name, value);
        if (!isNew && (found->second.Value != value.Value || found->second.IsNumber != value.IsNumber)) {
            repeated.insert(name);
        }
    };
    for (const std::string_view header : headers) {
        const std::string code = WithoutComments(header);
        for (const base::RegexMatch& match : definition.Matches(code)) {
            const std::string* number = GroupText(match, "num");
            add(match["name"], {number ? *number : match["lit"], number != nullptr});
        }
        const Expressions expressions(code, kGameConfig, [](std::string_view) { return std::nullopt; });
        for (const base::RegexMatch& match : built.Matches(code)) {
            size_t end = match.End();
            const std::vector<BuiltValue> values = expressions.Evaluate(match.End(), end);
            if (values.size() == 1 && values.front().Known && values.front().Joined &&
                (end >= code.size() || code[end] == ';')) {
                add(match["name"], {values.front().Text, false});
            }
        }
    }
    for (const std::string& name : repeated) {
        index.erase(name);
    }
    return index;
}

namespace {

/// A lambda that a variable of the function holds and whose body encloses `at`: `const auto line = [](const char* key)
/// {...}`, called as `line("LC_...")`. Its name is the variable's; none where the place is in no such lambda.
std::optional<Enclosing> EnclosingLambda(std::string_view code, size_t at)
{
    static const base::Regex lambda(R"re((?<name>[A-Za-z_]\w*)\s*=\s*\[[^\[\]]*\]\s*\((?<params>[^()]*)\)\s*)re"
                                    R"re((?:mutable\s*)?(?:->\s*[\w:<>]+\s*)?$)re");
    for (size_t position = at; (position = EnclosingBrace(code, position)) != std::string_view::npos;) {
        const size_t start = position > 300 ? position - 300 : 0;
        if (const std::optional<base::RegexMatch> found = lambda.Match(code.substr(start, position - start))) {
            Enclosing enclosing{.Name = (*found)["name"]};
            for (const std::string& part : base::Split((*found)["params"], ',')) {
                AddParameter(enclosing, part);
            }
            if (const std::optional<Enclosing> function = EnclosingFunction(code, position)) {
                enclosing.Scope = function->Scope;
            }
            return enclosing;
        }
        // The body of the function around it ends the search.
        size_t before = position;
        while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1]))) {
            --before;
        }
        if (before > 0 && code[before - 1] == ')') {
            int nesting = 0;
            size_t open = before - 1;
            for (; open > 0; --open) {
                nesting += code[open] == ')' ? 1 : code[open] == '(' ? -1 : 0;
                if (nesting == 0) {
                    break;
                }
            }
            size_t word = open;
            while (word > 0 && std::isspace(static_cast<unsigned char>(code[word - 1]))) {
                --word;
            }
            size_t begin = word;
            while (begin > 0 && IsWordChar(code[begin - 1])) {
                --begin;
            }
            static const std::set<std::string, std::less<>> kStatements{"if", "for", "while", "switch", "catch"};
            if (!kStatements.contains(code.substr(begin, word - begin))) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

/// Notes the function whose parameter an argument that cannot be followed is, as a lookup of the site's kind.
void NoteWrapper(std::string_view code, size_t at, const std::string& argument, const CallSite& site, bool event,
                 const NameUse& call, std::vector<Wrapper>& wrappers)
{
    static const base::Regex identifier(R"re(^[A-Za-z_]\w*$)re");
    if (!identifier.IsMatch(argument)) {
        return;
    }
    std::optional<Enclosing> function = EnclosingFunction(code, at);
    std::string handed = argument;
    if (function && std::ranges::find(function->Parameters, argument) == function->Parameters.end()) {
        // The variable of a loop over a parameter hands on each element of what the caller gives.
        const std::optional<Enclosing> lambda = EnclosingLambda(code, at);
        const base::Regex loop(base::Concat(R"re(\bfor\s*\(\s*(?:const\s+)?[\w:<>]+\s*[*&]*\s*)re",
                                            base::Regex::Escape(argument),
                                            R"re(\s*:\s*(?<range>[A-Za-z_]\w*)\s*\))re"));
        const size_t from = at > 2000 ? at - 2000 : 0;
        std::optional<std::string> range;
        for (const base::RegexMatch& match : loop.Matches(code.substr(from, at - from))) {
            range = match["range"];
        }
        if (lambda) {
            function = lambda;
        } else if (range && std::ranges::find(function->Parameters, *range) != function->Parameters.end()) {
            handed = *range;
        }
    }
    if (function) {
        const std::vector<std::string>& parameters = function->Parameters;
        if (const auto found = std::ranges::find(parameters, handed); found != parameters.end()) {
            wrappers.push_back({.Function = function->Name,
                                .Scope = function->Scope,
                                .ParameterTypes = function->Types,
                                .Argument = static_cast<size_t>(found - parameters.begin()),
                                .Parameters = parameters.size(),
                                .Kind = site.Kind,
                                .Event = event,
                                .Numbers = site.Numbers,
                                .Keys = site.Keys,
                                .Where = call.Where});
        }
    }
}

/// The bases of each class that the sources declare, by last names.
using Hierarchy = std::map<std::string, std::set<std::string>, std::less<>>;

void AddClasses(std::string_view code, Hierarchy& classes)
{
    static const base::Regex declaration(
        R"re(\b(?:class|struct)\s+(?<name>\w+)(?:\s+final)?\s*:(?<bases>[^;{}()]*)\{)re");
    static const base::Regex base(R"re((?:\w+::)*(?<base>\w+)\s*(?:<[^<>]*>)?\s*(?:,|$))re");
    for (const base::RegexMatch& match : declaration.Matches(code)) {
        for (const base::RegexMatch& named : base.Matches(base::Trim(match["bases"]))) {
            classes[match["name"]].insert(named["base"]);
        }
    }
}

/// Whether a class is the other or derives from it.
bool DerivesFrom(const Hierarchy* classes, const std::string& derived, const std::string& base, int depth = 0)
{
    if (derived == base) {
        return true;
    }
    const auto found = classes && depth < 8 ? classes->find(derived) : Hierarchy::const_iterator();
    return classes && depth < 8 && found != classes->end() &&
           std::ranges::any_of(
               found->second, [&](const std::string& next) { return DerivesFrom(classes, next, base, depth + 1); });
}

/// Whether one class is the other or derives from it, so that a call on either may reach the other's function.
bool Related(const Hierarchy* classes, const std::string& a, const std::string& b)
{
    return DerivesFrom(classes, a, b) || DerivesFrom(classes, b, a);
}

/// The class that a declared type holds or is: "Ref<Image>", "const std::shared_ptr<const Importer>&", "Crane*".
std::string HeldClass(std::string_view type)
{
    static const base::Regex held(R"re(^(?:const\s+)?(?:[\w:]+\s*<\s*(?:const\s+)?(?:\w+::)*(?<held>\w+)\s*>|)re"
                                  R"re((?:\w+::)*(?<plain>\w+))\s*(?:const\s*)?[*&]*$)re");
    const std::optional<base::RegexMatch> found = held.Match(base::Trim(std::string(type)));
    if (!found) {
        return {};
    }
    const std::string* inner = GroupText(*found, "held");
    return inner ? *inner : (*found)["plain"];
}

/// The types that a variable or member of that name is declared with: "Ref<Image> image", "const Actor& actor",
/// "InPlace<Machine> m_Machine", "auto actor = New<Actor>(...)", "auto actor = FindActor(id)" by the type that
/// `FindActor` is declared to give, an element of a structured binding so. Where the code and its header declare none,
/// the headers of the class of the function around `at` and of its bases are read for a member of that name.
std::vector<std::string> TypesOf(std::string_view name, std::string_view code, std::string_view header,
                                 Declarations* declarations = nullptr, const Hierarchy* classes = nullptr,
                                 size_t at = std::string_view::npos)
{
    const std::string escaped = base::Regex::Escape(name);
    const base::Regex declared(base::Concat(R"re((?:\b[\w:]+\s*<\s*(?:const\s+)?(?:\w+::)*(?<held>\w+)\s*>)re",
                                            R"re(|\b(?:\w+::)*(?<plain>\w+))\s*(?:const\s*)?[*&]*\s*\b)re", escaped,
                                            R"re(\s*[;={(),\[])re"));
    const base::Regex made(
        base::Concat(R"re(\bauto\s*[*&]*\s*\b)re", escaped, R"re(\s*=[^;]*?<\s*(?:\w+::)*(?<made>\w+)\s*>)re"));
    std::vector<std::string> types;
    const auto read = [&](std::string_view place) {
        for (const base::RegexMatch& match : declared.Matches(place)) {
            const std::string* held = GroupText(match, "held");
            // "auto" says nothing: the rest of its line may.
            if (held || match["plain"] != "auto") {
                types.push_back(held ? *held : match["plain"]);
            }
        }
        for (const base::RegexMatch& match : made.Matches(place)) {
            types.push_back(match["made"]);
        }
    };
    read(code);
    read(header);
    if (!types.empty() || !declarations) {
        return types;
    }
    // Defined from what a function gives.
    const base::Regex defining(base::Concat(R"re([^\n]*\bauto\s*[*&]*\s*(?:\[[^\]]*\b)re", escaped,
                                            R"re(\b[^\]]*\]|)re", escaped, R"re()\s*=[^\n]*)re"));
    for (const base::RegexMatch& match : defining.Matches(code)) {
        if (const std::string type = HeldClass(TypeFromCall(match.Value(), name, declarations)); !type.empty()) {
            types.push_back(type);
        }
    }
    // A member that the class or one of its bases declares in a header of its own.
    if (types.empty() && at != std::string_view::npos) {
        if (const std::optional<Enclosing> function = EnclosingFunction(code, at);
            function && !function->Scope.empty()) {
            std::vector<std::string> owners{function->Scope};
            for (size_t index = 0; index < owners.size() && index < 8; ++index) {
                const auto bases = classes ? classes->find(owners[index]) : Hierarchy::const_iterator();
                if (classes && bases != classes->end()) {
                    owners.insert(owners.end(), bases->second.begin(), bases->second.end());
                }
            }
            for (const std::string& owner : owners) {
                for (const std::string* other : declarations->HeadersOf(owner)) {
                    if (other->data() != header.data()) {
                        read(*other);
                    }
                }
            }
        }
    }
    return types;
}

/// What a declaration says a value holds, as far as names go.
enum class Holds
{
    Unknown,
    Text,
    Number,
};

/// What a parameter's or variable's declared type holds: "const std::string&" and "const char*" a text, "int32_t",
/// "float" and "bool" a number.
Holds HoldsOfType(std::string_view type)
{
    static const base::Regex number(
        R"re(^\s*(?:const\s+)?(?:std::)?(?:(?:unsigned|signed)\s+)?(?:int|float|double|bool|long|short|size_t|)re"
        R"re(u?int(?:8|16|32|64)_t)(?:\s+const)?\s*&?\s*$)re");
    if (type.find("string") != std::string_view::npos || type.find("char") != std::string_view::npos) {
        return type.find("char") == std::string_view::npos || type.find('*') != std::string_view::npos ? Holds::Text
                                                                                                       : Holds::Unknown;
    }
    return number.IsMatch(type) ? Holds::Number : Holds::Unknown;
}

/// What the argument at `at` holds by its declaration: a parameter of the function around it, or a variable or member
/// that the file or its header declares with one type. Unknown for any other expression.
Holds DeclaredHolds(std::string_view code, std::string_view header, size_t at, std::string_view argument)
{
    static const base::Regex identifier(R"re(^[A-Za-z_]\w*$)re");
    if (!identifier.IsMatch(argument)) {
        return Holds::Unknown;
    }
    if (const std::optional<Enclosing> function = EnclosingFunction(code, at)) {
        const auto found = std::ranges::find(function->Parameters, argument);
        if (found != function->Parameters.end()) {
            return HoldsOfType(function->Types.at(static_cast<size_t>(found - function->Parameters.begin())));
        }
    }
    const std::string escaped = base::Regex::Escape(argument);
    const base::Regex declared(base::Concat(R"re((?:^|[;{}(,])\s*(?:(?:static|constexpr|inline|mutable)\s+)*)re"
                                            R"re((?<type>(?:const\s+)?[\w:]+(?:\s+const)?\s*[*&]*)\s*\b)re",
                                            escaped, R"re(\s*(?:[;={),]|\[))re"),
                               {.Multiline = true});
    std::optional<Holds> holds;
    for (const std::string_view place : {code, header}) {
        for (const base::RegexMatch& match : declared.Matches(place)) {
            const std::string type = base::Trim(match["type"]);
            if (std::set<std::string, std::less<>>{"return", "co_return", "co_await", "else", "throw", "delete", "case"}
                    .contains(type)) {
                continue;
            }
            const Holds one = HoldsOfType(type);
            if (holds && *holds != one) {
                return Holds::Unknown;
            }
            holds = one;
        }
    }
    return holds.value_or(Holds::Unknown);
}

/// Whether the arguments of the call whose list opens before `open` may be those of the wrapper's parameters: a text
/// literal or a text variable for no parameter of another kind, a number or a number variable for no text, and a
/// variable whose object is of a class that a parameter's `Ref` or `Ptr` cannot hold for none.
bool Fits(std::string_view code, std::string_view header, size_t open, const Wrapper& wrapper, const Hierarchy* classes,
          Declarations* declarations)
{
    static const base::Regex held(R"re(\b(?:Ref|Ptr)\s*<\s*(?:\w+::)*(?<type>\w+)\s*>)re");
    static const base::Regex identifier(R"re(^[A-Za-z_]\w*$)re");
    for (size_t index = 0; index < wrapper.ParameterTypes.size(); ++index) {
        const std::optional<size_t> start = ArgumentStart(code, open, index);
        if (!start) {
            return true;
        }
        const std::optional<size_t> next = ArgumentStart(code, open, index + 1);
        size_t end = next ? *next - 1 : code.find_first_of(")\n", *start);
        const std::string argument = base::Trim(code.substr(*start, std::min(end, code.size()) - *start));
        const std::string& type = wrapper.ParameterTypes[index];
        const bool text = type.find("string") != std::string::npos || type.find("char") != std::string::npos;
        if (argument.starts_with('"') && !text) {
            return false;
        }
        if (!argument.empty() && argument.find_first_not_of("0123456789") == std::string::npos && text) {
            return false;
        }
        const Holds holds = DeclaredHolds(code, header, *start, argument);
        const Holds takes = HoldsOfType(type);
        if (holds != Holds::Unknown && takes != Holds::Unknown && holds != takes) {
            return false;
        }
        const std::optional<base::RegexMatch> parameterHeld = held.Match(type);
        if (parameterHeld && identifier.IsMatch(argument)) {
            const std::vector<std::string> types = TypesOf(argument, code, header, declarations, classes, *start);
            if (!types.empty() && std::ranges::none_of(types, [&](const std::string& known) {
                    return Related(classes, known, (*parameterHeld)["type"]);
                })) {
                return false;
            }
        }
    }
    return true;
}

/// Whether the call of a wrapper's name at `at` may reach that wrapper: qualified by its scope, made on a receiver
/// whose type is its scope's or related to it, or unqualified, in a function of its scope.
bool Reaches(std::string_view code, std::string_view header, size_t at, const Wrapper& wrapper,
             const Hierarchy* classes, Declarations* declarations)
{
    size_t end = at;
    while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1]))) {
        --end;
    }
    const auto wordBefore = [&](size_t stop) {
        size_t begin = stop;
        while (begin > 0 && IsWordChar(code[begin - 1])) {
            --begin;
        }
        return std::pair{std::string(code.substr(begin, stop - begin)), begin};
    };
    if (end >= 2 && code.substr(end - 2, 2) == "::") {
        const std::string qualifier = wordBefore(end - 2).first;
        return !wrapper.Scope.empty() && Related(classes, qualifier, wrapper.Scope);
    }
    const bool arrow = end >= 2 && code.substr(end - 2, 2) == "->";
    if (arrow || (end >= 1 && code[end - 1] == '.')) {
        size_t stop = end - (arrow ? 2 : 1);
        while (stop > 0 && std::isspace(static_cast<unsigned char>(code[stop - 1]))) {
            --stop;
        }
        if (wrapper.Scope.empty()) {
            return false;
        }
        // "Thing::I()->Call(...)": the receiver is the class's own.
        if (stop >= 2 && code.substr(stop - 2, 2) == "()") {
            const auto [function, begin] = wordBefore(stop - 2);
            return begin >= 2 && code.substr(begin - 2, 2) == "::" &&
                   Related(classes, wordBefore(begin - 2).first, wrapper.Scope);
        }
        const std::string receiver = wordBefore(stop).first;
        if (receiver == "this") {
            const std::optional<Enclosing> function = EnclosingFunction(code, at);
            return function && Related(classes, function->Scope, wrapper.Scope);
        }
        return !receiver.empty() &&
               std::ranges::any_of(TypesOf(receiver, code, header, declarations, classes, at),
                                   [&](const std::string& type) { return Related(classes, type, wrapper.Scope); });
    }
    if (!wrapper.Scope.empty() && code.find(wrapper.Scope) == std::string_view::npos) {
        return false;
    }
    const std::optional<Enclosing> function = EnclosingFunction(code, at);
    return function && Related(classes, function->Scope, wrapper.Scope);
}

/// What `FindCodeNames` finds, at the given sites, in a text and its header without their comments; `anywhere` adds the
/// names of assets built elsewhere.
FoundNames Scan(const std::string& path, const std::string& code, const std::string& headerCode,
                const ConstantIndex* everywhere, const Folders* folders, const std::vector<CompiledSite>& sites,
                bool anywhere, const Hierarchy* classes = nullptr, const Expressions::Returns& returns = {},
                Declarations* declarations = nullptr)
{
    static const Folders kGameConfig = GameConfigFolders();
    const auto elements = [&](std::string_view term) {
        const size_t colon = term.rfind(':');
        return ArrayElements(term.substr(colon == std::string_view::npos ? 0 : colon + 1), code, headerCode);
    };
    std::map<std::string, std::optional<std::string>, std::less<>> constants;
    const auto constant = [&](std::string_view term) {
        const size_t colon = term.rfind(':');
        const std::string_view name = term.substr(colon == std::string_view::npos ? 0 : colon + 1);
        const auto [found, isNew] = constants.try_emplace(std::string(name));
        if (isNew) {
            found->second = ConstantValue(NameKind::Asset, name, code, headerCode, everywhere);
        }
        return found->second;
    };
    const Expressions expressions(code, folders ? *folders : kGameConfig, constant, elements);
    // A lookup's argument is followed into the functions that it calls, too.
    const Expressions lookups(
        code, folders ? *folders : kGameConfig, constant, elements, returns, {}, [&](std::string_view name, size_t at) {
            const std::optional<Enclosing> function = EnclosingFunction(code, at);
            return function && std::ranges::find(function->Parameters, name) != function->Parameters.end();
        });
    std::map<std::string, std::optional<std::string>, std::less<>> numberConstants;
    static const Folders kNoFolders;
    const Expressions numbers(code, kNoFolders, [&](std::string_view term) {
        const size_t colon = term.rfind(':');
        const std::string_view name = term.substr(colon == std::string_view::npos ? 0 : colon + 1);
        const auto [found, isNew] = numberConstants.try_emplace(std::string(name));
        if (isNew) {
            found->second = ConstantValue(NameKind::DisplayKey, name, code, headerCode, everywhere);
        }
        return found->second;
    });

    FoundNames found;
    std::set<std::tuple<NameKind, std::string, std::string>> seen;
    const auto where = [&](size_t offset) { return base::Concat(path, ":", LineAt(code, offset)); };
    // A name that the code builds is named once for the file, where it is first built: its variable's definition
    // and each lookup that the variable is handed to all build the same.
    const auto add = [&](NameKind kind, std::string name, size_t offset, bool built = false) {
        std::string place = where(offset);
        if (seen.contains({kind, name, place}) || (built && seen.contains({kind, name, path}))) {
            return;
        }
        seen.insert({kind, name, place});
        if (built) {
            seen.insert({kind, name, path});
        }
        found.Uses.push_back({kind, std::move(name), std::move(place)});
    };
    const auto builtName = [](const BuiltValue& value) {
        return value.FoldsSlashes ? base::Replace(value.Text, "//", "/") : value.Text;
    };
    const auto skipSpace = [&](size_t at) {
        while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) {
            ++at;
        }
        return at;
    };
    std::vector<bool> followed(code.size() + 1, false);

    // Follows the argument of one call of a site; false when it names nothing that the check can follow. An argument
    // that cannot be followed is listed, and noted as a wrapper's parameter, when `listing` says so. A `Typed` site is
    // one of several functions of a name, which takes texts or numbers alone, so that a value of the other kind is
    // another's.
    const auto follow = [&](const CallSite& site, const base::RegexMatch& match, Listing listing) {
        const std::optional<size_t> start = ArgumentStart(code, match.End(), site.Argument);
        if (!start || (site.MaxArguments > 0 && ArgumentStart(code, match.End(), site.MaxArguments))) {
            return false;
        }
        const size_t first = skipSpace(*start);
        size_t end = first;
        const std::vector<BuiltValue> values = (site.Numbers ? numbers : lookups).Evaluate(first, end);
        const std::string argument = ArgumentText(code, first, end);
        const auto unfollowedKind = [&](const CallSite& handedOn) {
            if (listing == Listing::Always) {
                found.Unfollowed.push_back({handedOn.Kind, argument, where(first)});
                NoteWrapper(code, first, argument, handedOn, false, found.Unfollowed.back(), found.Wrappers);
            }
            return false;
        };
        // The kind of asset that a function asks its display keys for: each key must have it.
        static const base::Regex kindOfAsset(R"re(^(?:QEL::)?DisplayKeyType::(?<kind>\w+)$)re");
        if (!site.Keys.empty() && !IsDeclaration(code, end)) {
            const std::optional<base::RegexMatch> kind = kindOfAsset.Match(argument);
            for (const std::string& key : kind ? site.Keys : std::vector<std::string>()) {
                add(NameKind::DisplayKey, base::Concat(key, ":", (*kind)["kind"]), first);
            }
            return kind || unfollowedKind(site);
        }
        // The path of a display key's asset is followed where its key is given; an empty text that a function gives
        // beside it, where it has none, names nothing.
        const auto none = [](const BuiltValue& value) { return value.Text.empty() && !value.Known; };
        if ((!site.Numbers && NamesNothing(argument)) || IsDeclaration(code, end) ||
            (std::ranges::any_of(values, &BuiltValue::ByDisplayKey) &&
             std::ranges::all_of(values, [&](const BuiltValue& value) { return value.ByDisplayKey || none(value); }))) {
            return true;
        }
        // A variable that its declaration makes a number names no text, and one of text no number: the call is of
        // another function of the lookup's name, as a list's `Play(index)` or a camera's `Play(time)`.
        const Holds holds = DeclaredHolds(code, headerCode, first, argument);
        if ((holds == Holds::Number && !site.Numbers) || (holds == Holds::Text && site.Numbers)) {
            return !site.Typed;
        }
        const auto unfollowed = [&] {
            if (listing == Listing::Always) {
                found.Unfollowed.push_back({site.Kind, argument, where(first)});
                NoteWrapper(code, first, argument, site, GroupText(match, "event") != nullptr, found.Unfollowed.back(),
                            found.Wrappers);
            }
            return false;
        };
        const auto isNumber = [](const BuiltValue& value) {
            return value.Known && !value.Text.empty() &&
                   value.Text.find_first_not_of("0123456789") == std::string::npos;
        };
        std::fill(followed.begin() + static_cast<std::ptrdiff_t>(first),
                  followed.begin() + static_cast<std::ptrdiff_t>(end), true);
        if (site.Numbers) {
            // A display key, and the kind of asset asked for when the call names it.
            static const base::Regex kind(R"re(^,\s*(?:QEL::)?DisplayKeyType::(?<kind>\w+)\s*\))re");
            const std::optional<base::RegexMatch> asked = kind.Match(std::string_view(code).substr(skipSpace(end)));
            bool any = false;
            for (const BuiltValue& value : values) {
                if (isNumber(value) && value.Text != "0") {
                    add(site.Kind, asked ? base::Concat(value.Text, ":", (*asked)["kind"]) : value.Text, first);
                    any = true;
                }
            }
            std::vector<std::string> keys;
            for (const BuiltValue& value : values) {
                if (isNumber(value) && value.Text != "0") {
                    keys.push_back(value.Text);
                }
            }
            // A field of a table's row: every row's key must have the kind asked for.
            if (const std::optional<std::string> field = RowField(code, first, argument, declarations); !any && field) {
                add(site.Kind, asked ? base::Concat(*field, ":", (*asked)["kind"]) : *field, first);
                keys.push_back(*field);
                any = true;
            }
            // A kind that the function's caller gives: its calls name the kind for these keys.
            static const base::Regex handedKind(R"re(^,\s*(?<kind>[A-Za-z_]\w*)\s*\))re");
            const std::string_view rest = std::string_view(code).substr(skipSpace(end));
            if (const std::optional<base::RegexMatch> kind = asked ? std::nullopt : handedKind.Match(rest);
                kind && !keys.empty() && site.Keys.empty()) {
                const CallSite byKind{.Kind = NameKind::DisplayKey, .Follows = true, .Keys = keys};
                const size_t at = skipSpace(end) + kind->Offset() + (*kind)["kind"].size();
                NoteWrapper(code, at, (*kind)["kind"], byKind, false,
                            {NameKind::DisplayKey, (*kind)["kind"], where(at)}, found.Wrappers);
            }
            return any || unfollowed();
        }
        // The values that the code shows some part of; where some begin with a folder, only those.
        std::vector<const BuiltValue*> named;
        for (const BuiltValue& value : values) {
            if (value.Known && (TakesPatterns(site.Kind) || value.Text.find('{') == std::string::npos) &&
                !(site.Typed && isNumber(value))) {
                named.push_back(&value);
            }
        }
        if (std::ranges::any_of(named, [](const BuiltValue* value) { return value->Rooted; })) {
            std::erase_if(named, [](const BuiltValue* value) { return !value->Rooted; });
        }
        for (const BuiltValue* value : named) {
            add(site.Kind, Finished(site.Kind, match, builtName(*value)), first, value->Joined);
        }
        return !named.empty() || unfollowed();
    };

    // A call of a name that several classes or namespaces declare is followed as the overloads that it can reach: by
    // its qualifier or the type of its receiver, or, unqualified, from the scope of one of them; then by the kind of
    // its argument, a number or a text. An argument that none of them follows is listed once.
    const auto FollowOverloaded = [&](const CallSite& site, const base::RegexMatch& match) {
        std::vector<CallSite> reached;
        for (const Wrapper& overload : site.Overloads) {
            if (ArgumentStart(code, match.End(), overload.Argument) &&
                !ArgumentStart(code, match.End(), overload.Parameters) &&
                Reaches(code, headerCode, match.Offset(), overload, classes, declarations) &&
                Fits(code, headerCode, match.End(), overload, classes, declarations)) {
                reached.push_back({.Kind = overload.Kind,
                                   .Follows = true,
                                   .Argument = overload.Argument,
                                   .Numbers = overload.Numbers,
                                   .MaxArguments = overload.Parameters,
                                   .Typed = true,
                                   .Keys = overload.Keys});
            }
        }
        std::ranges::stable_sort(reached, std::greater<>(), &CallSite::Numbers);
        if (std::ranges::any_of(reached, [&](const CallSite& one) { return follow(one, match, Listing::Never); })) {
            return;
        }
        if (!reached.empty()) {
            follow(reached.front(), match, Listing::Always);
        }
    };

    for (const auto& [site, pattern, name] : sites) {
        for (const base::RegexMatch& match : pattern.Matches(code)) {
            if (!site.Follows) {
                std::optional<std::string> name = NameOf(site.Kind, match, code, headerCode, everywhere);
                if (name && site.WorkerTree) {
                    for (const BuiltValue& root : expressions.FolderValues(kTreeRoot)) {
                        add(site.Kind, base::Concat(root.Text, "/Worker/", *name, ".asset"), match.Offset());
                    }
                } else if (name) {
                    add(site.Kind, std::move(*name), match.Offset());
                }
                continue;
            }
            if (!site.Overloads.empty()) {
                FollowOverloaded(site, match);
            } else {
                follow(site, match, Listing::Always);
            }
        }
    }

    if (!anywhere) {
        return found;
    }
    // Elsewhere, the names of assets that the code builds from a folder or from "Assets/" and some more; an expression
    // is taken whole, not again in its parts. Only where "+" or a call that joins stands before the statement ends.
    std::vector<size_t> joins(code.size() + 1, 0);
    std::vector<size_t> statementEnd(code.size() + 1, code.size());
    for (size_t at = 0; at < code.size(); ++at) {
        const char c = code[at];
        const bool join = (c == '+' && at + 1 < code.size() && code[at + 1] != '+' && code[at + 1] != '=' &&
                           (at == 0 || code[at - 1] != '+')) ||
                          (c == '(' && (std::string_view(code).substr(0, at).ends_with("Format") ||
                                        std::string_view(code).substr(0, at).ends_with("Concat") ||
                                        std::string_view(code).substr(0, at).ends_with("Combine")));
        joins[at + 1] = joins[at] + (join ? 1 : 0);
    }
    for (size_t at = code.size(); at-- > 0;) {
        statementEnd[at] = code[at] == ';' || code[at] == '{' || code[at] == '}' ? at : statementEnd[at + 1];
    }
    for (size_t at = 0; at < code.size(); ++at) {
        const std::optional<size_t> start = ExpressionStartAfter(code, at);
        if (!start) {
            continue;
        }
        const size_t first = skipSpace(*start);
        const size_t stop = std::min(statementEnd[std::min(first, code.size())], first + 400);
        if (first >= code.size() || followed[first] || joins[std::min(stop, code.size())] == joins[first]) {
            continue;
        }
        size_t end = first;
        bool any = false;
        for (const BuiltValue& value : expressions.Evaluate(first, end)) {
            // One that ends in "/" is a folder, which names nothing by itself.
            if (value.Rooted && value.Known && value.Joined && !value.Text.ends_with('/')) {
                add(NameKind::Asset, builtName(value), first, true);
                any = true;
            }
        }
        if (any) {
            std::fill(followed.begin() + static_cast<std::ptrdiff_t>(first),
                      followed.begin() + static_cast<std::ptrdiff_t>(end), true);
        }
    }
    return found;
}

} // namespace

namespace {

/// How many times the wrappers that a round finds are followed at their callers, which may be wrappers too.
constexpr int kRounds = 4;

/// Whether a wrapper's own calls are calls of a known lookup, at the same argument, so that they are followed already:
/// the players' own `Play`, the map's asset service called through its interface.
bool IsLookup(const Wrapper& wrapper)
{
    const std::string calls[] = {base::Concat(wrapper.Scope, "::", wrapper.Function, "("),
                                 base::Concat("receiver->", wrapper.Function, "("), wrapper.Function + "("};
    return wrapper.Keys.empty() && std::ranges::any_of(CompiledSites(), [&](const CompiledSite& known) {
               return known.Site.Follows && known.Site.Kind == wrapper.Kind &&
                      known.Site.Argument == wrapper.Argument && known.Site.Numbers == wrapper.Numbers &&
                      std::ranges::any_of(calls, [&](const std::string& call) { return known.Pattern.IsMatch(call); });
           });
}

/// A source file of the client.
struct Source
{
    std::string Path;
    std::string Text;
    std::string Code;          ///< without its comments
    const std::string* Header; ///< the code of a source's own header, or an empty text
};

/// Where the bracket that opens at `open` closes, passing over texts; npos where the statement ends first.
size_t Closing(std::string_view code, size_t open)
{
    int nesting = 0;
    for (size_t at = open; at < code.size(); ++at) {
        const char c = code[at];
        if (c == '"' || c == '\'') {
            at = EndOfQuoted(code, at);
        } else if (c == '(' || c == '[' || c == '{') {
            ++nesting;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--nesting == 0) {
                return at;
            }
        } else if (c == ';' && code[open] == '(') {
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

/// What a call of a function that the sources define gives: the values of its `return`s, each followed in its own
/// file, where its parameters are not known. A call with a qualifier reaches the definitions of that class or
/// namespace; one without, any of its name. Main thread only.
class ReturnedValues
{
public:
    ReturnedValues(const std::vector<Source>& sources, const ConstantIndex& everywhere, const Folders& folders,
                   const Hierarchy& classes)
        : m_Sources(sources), m_Everywhere(everywhere), m_Folders(folders), m_Classes(classes)
    {}

    /// `arguments` are what each argument of the call may give; a call whose arguments give nothing known gives
    /// what any call gives, which is kept.
    std::optional<std::vector<BuiltValue>> Of(std::string_view function,
                                              const std::vector<std::vector<BuiltValue>>& arguments)
    {
        const bool general = std::ranges::none_of(arguments, [](const std::vector<BuiltValue>& values) {
            return std::ranges::any_of(values, &BuiltValue::Known);
        });
        const auto known = general ? m_Values.find(function) : m_Values.end();
        if (known != m_Values.end()) {
            return known->second;
        }
        // A function that calls itself, or one too deep in a chain, gives what the code alone cannot know.
        if (m_Open.size() >= kMaxDepth || m_Open.contains(function)) {
            return std::nullopt;
        }
        m_Open.insert(std::string(function));
        std::optional<std::vector<BuiltValue>> values = Follow(function, general ? kNoArguments : arguments);
        m_Open.erase(m_Open.find(function));
        if (general) {
            m_Values.emplace(std::string(function), values);
        }
        return values;
    }

private:
    static constexpr size_t kMaxDepth = 4;
    static constexpr size_t kMaxDefinitions = 4;
    static inline const std::vector<std::vector<BuiltValue>> kNoArguments;
    static constexpr size_t kMaxValues = 16;

    struct Definition
    {
        const Source* File;
        size_t Open;  ///< its body's "{"
        size_t Close; ///< and "}"
        std::string Scope;
        std::vector<std::string> Parameters; ///< their names
    };

    std::optional<std::vector<BuiltValue>> Follow(std::string_view function,
                                                  const std::vector<std::vector<BuiltValue>>& arguments)
    {
        const size_t colons = function.rfind("::");
        const std::string_view name = colons == std::string_view::npos ? function : function.substr(colons + 2);
        std::string qualifier;
        if (colons != std::string_view::npos) {
            const std::string_view before = function.substr(0, colons);
            const size_t last = before.rfind("::");
            qualifier = before.substr(last == std::string_view::npos ? 0 : last + 2);
        }
        std::vector<BuiltValue> values;
        bool any = false;
        const std::vector<Definition>& definitions = DefinitionsOf(name);
        // A name that many define says nothing of which one a call without a qualifier reaches.
        if (qualifier.empty() && definitions.size() > kMaxDefinitions) {
            return std::nullopt;
        }
        for (const Definition& definition : definitions) {
            if (!qualifier.empty() && !Related(&m_Classes, qualifier, definition.Scope)) {
                continue;
            }
            any = true;
            for (BuiltValue& value : ReturnsOf(definition, arguments)) {
                if (values.size() < kMaxValues) {
                    values.push_back(std::move(value));
                }
            }
        }
        return any && !values.empty() ? std::optional(std::move(values)) : std::nullopt;
    }

    /// The definitions of a function of that name.
    const std::vector<Definition>& DefinitionsOf(std::string_view name)
    {
        if (m_Definitions.empty()) {
            for (const Source& source : m_Sources) {
                AddDefinitions(source);
            }
        }
        static const std::vector<Definition> kNone;
        const auto found = m_Definitions.find(name);
        return found == m_Definitions.end() ? kNone : found->second;
    }

    /// Every body of a function that the file defines: a "{" after the ")" of its parameters, past the words that may
    /// stand between, whose name follows a type or a qualifier; not a block of a statement, nor a lambda's.
    void AddDefinitions(const Source& source)
    {
        static const std::set<std::string, std::less<>> kStatements{
            "if", "for", "while", "switch", "catch", "return", "co_return", "sizeof", "new", "delete", "throw", "case"};
        static const std::set<std::string, std::less<>> kTrailing{"const", "noexcept", "override", "final", "mutable"};
        const std::string_view code = source.Code;
        const auto skipSpaceBack = [&](size_t at) {
            while (at > 0 && std::isspace(static_cast<unsigned char>(code[at - 1]))) {
                --at;
            }
            return at;
        };
        const auto wordBefore = [&](size_t at) {
            size_t begin = at;
            while (begin > 0 && IsWordChar(code[begin - 1])) {
                --begin;
            }
            return begin;
        };
        for (size_t open = code.find('{'); open != std::string_view::npos; open = code.find('{', open + 1)) {
            size_t at = skipSpaceBack(open);
            while (at > 0 && IsWordChar(code[at - 1]) &&
                   kTrailing.contains(code.substr(wordBefore(at), at - wordBefore(at)))) {
                at = skipSpaceBack(wordBefore(at));
            }
            if (at == 0 || code[at - 1] != ')') {
                continue;
            }
            // Back to the "(" that opens the parameters.
            int nesting = 0;
            size_t paren = at;
            while (paren-- > 0) {
                nesting += code[paren] == ')' ? 1 : code[paren] == '(' ? -1 : 0;
                if (nesting == 0 || code[paren] == ';' || code[paren] == '{' || code[paren] == '}') {
                    break;
                }
            }
            if (paren == std::string_view::npos || code[paren] != '(' || nesting != 0) {
                continue;
            }
            const size_t nameEnd = skipSpaceBack(paren);
            const size_t nameStart = wordBefore(nameEnd);
            const std::string_view name = code.substr(nameStart, nameEnd - nameStart);
            if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front())) || kStatements.contains(name)) {
                continue;
            }
            std::string scope;
            size_t before = nameStart;
            if (before >= 2 && code.substr(before - 2, 2) == "::") {
                const size_t scopeStart = wordBefore(before - 2);
                scope = code.substr(scopeStart, before - 2 - scopeStart);
                before = scopeStart;
            }
            // A type stands before a definition's name: a word, or the end of a template, a pointer or a reference.
            const size_t typeEnd = skipSpaceBack(before);
            if (typeEnd == before || typeEnd == 0 ||
                !(IsWordChar(code[typeEnd - 1]) || code[typeEnd - 1] == '>' || code[typeEnd - 1] == '*' ||
                  code[typeEnd - 1] == '&') ||
                kStatements.contains(code.substr(wordBefore(typeEnd), typeEnd - wordBefore(typeEnd)))) {
                continue;
            }
            // Only a function that gives a text can give a name.
            const size_t lineStart = code.rfind('\n', before);
            const std::string_view type =
                code.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1,
                            before - (lineStart == std::string_view::npos ? 0 : lineStart + 1));
            if (HoldsOfType(base::Trim(std::string(type))) != Holds::Text &&
                type.find("string") == std::string_view::npos) {
                continue;
            }
            const size_t close = Closing(code, open);
            if (close == std::string_view::npos) {
                continue;
            }
            std::vector<std::string> parameters;
            static const base::Regex last(R"re((?<name>[A-Za-z_]\w*)\s*(?:=.*)?$)re");
            int depth = 0;
            std::string parameter;
            const auto finish = [&] {
                const std::optional<base::RegexMatch> named = last.Match(base::Trim(parameter));
                parameters.push_back(named ? (*named)["name"] : std::string());
                parameter.clear();
            };
            for (const char c : code.substr(paren + 1, at - 1 - paren - 1)) {
                depth += c == '<' || c == '(' ? 1 : c == '>' || c == ')' ? -1 : 0;
                if (c == ',' && depth == 0) {
                    finish();
                } else {
                    parameter += c;
                }
            }
            finish();
            m_Definitions[std::string(name)].push_back(
                {&source, open, close, scope.empty() ? ScopeAround(code, open) : scope, std::move(parameters)});
        }
    }

    std::vector<BuiltValue> ReturnsOf(const Definition& definition,
                                      const std::vector<std::vector<BuiltValue>>& arguments)
    {
        Expressions::Bindings bindings;
        for (size_t index = 0; index < definition.Parameters.size() && index < arguments.size(); ++index) {
            if (!definition.Parameters[index].empty()) {
                bindings.emplace(definition.Parameters[index], arguments[index]);
            }
        }
        const Source& source = *definition.File;
        const std::string& code = source.Code;
        const std::string& header = *source.Header;
        std::map<std::string, std::optional<std::string>, std::less<>> constants;
        const Expressions expressions(
            code, m_Folders,
            [&](std::string_view term) {
                const size_t colon = term.rfind(':');
                const std::string_view name = term.substr(colon == std::string_view::npos ? 0 : colon + 1);
                const auto [found, isNew] = constants.try_emplace(std::string(name));
                if (isNew) {
                    found->second = ConstantValue(NameKind::Asset, name, code, header, &m_Everywhere);
                }
                return found->second;
            },
            [&](std::string_view term) {
                const size_t colon = term.rfind(':');
                return ArrayElements(term.substr(colon == std::string_view::npos ? 0 : colon + 1), code, header);
            },
            [this](std::string_view function, const std::vector<std::vector<BuiltValue>>& given) {
                return Of(function, given);
            },
            std::move(bindings),
            [&](std::string_view name, size_t at) {
                return at > definition.Open && at < definition.Close &&
                       std::ranges::find(definition.Parameters, name) != definition.Parameters.end();
            });
        std::vector<BuiltValue> values;
        static const base::Regex kReturn(R"re((?<![\w])return\b)re");
        for (const base::RegexMatch& match :
             kReturn.Matches(std::string_view(code).substr(definition.Open, definition.Close - definition.Open))) {
            size_t end = 0;
            // An empty text that a branch gives names nothing: the function gives no name there.
            for (BuiltValue& value : expressions.Evaluate(definition.Open + match.End(), end)) {
                if (!(value.Known && value.Text.empty())) {
                    values.push_back(std::move(value));
                }
            }
        }
        return values;
    }

    const std::vector<Source>& m_Sources;
    const ConstantIndex& m_Everywhere;
    const Folders& m_Folders;
    const Hierarchy& m_Classes;
    std::map<std::string, std::vector<Definition>, std::less<>> m_Definitions;
    std::map<std::string, std::optional<std::vector<BuiltValue>>, std::less<>> m_Values;
    std::set<std::string, std::less<>> m_Open;
};

} // namespace

FoundNames FindCodeNames(const std::string& path, std::string_view text, std::string_view header,
                         const ConstantIndex* everywhere, const Folders* folders)
{
    return Scan(path, WithoutComments(text), WithoutComments(header), everywhere, folders, CompiledSites(), true);
}

FoundNames FindCodeNamesBelow(const std::string& root, const Folders& folders)
{
    static const std::string kNoHeader;
    std::vector<Source> sources;
    std::map<std::string, size_t, std::less<>> byPath;
    for (const char* folder : {"src", "apps"}) {
        for (const char* pattern : {"*.h", "*.cpp"}) {
            for (const std::string& file : base::Directory::GetFiles(base::Path::Combine(root, folder), pattern,
                                                                     base::Directory::Search::Recursive)) {
                byPath[file] = sources.size();
                std::string text = base::File::ReadText(file);
                std::string code = WithoutComments(text);
                sources.push_back({file, std::move(text), std::move(code), &kNoHeader});
            }
        }
    }
    for (Source& source : sources) {
        if (source.Path.ends_with(".cpp")) {
            const auto found = byPath.find(source.Path.substr(0, source.Path.size() - 4) + ".h");
            source.Header = found == byPath.end() ? &kNoHeader : &sources[found->second].Code;
        }
    }
    std::vector<std::string_view> headers;
    for (const Source& source : sources) {
        if (source.Path.ends_with(".h")) {
            headers.push_back(source.Text);
        }
    }
    const ConstantIndex everywhere = FindConstants(headers);
    Hierarchy classes;
    for (const Source& source : sources) {
        AddClasses(source.Code, classes);
    }
    std::vector<const std::string*> headerCodes;
    for (const Source& source : sources) {
        if (source.Path.ends_with(".h")) {
            headerCodes.push_back(&source.Code);
        }
    }
    Declarations declarations(std::move(headerCodes));
    ReturnedValues returned(sources, everywhere, folders, classes);
    const Expressions::Returns returns = [&](std::string_view function,
                                             const std::vector<std::vector<BuiltValue>>& arguments) {
        return returned.Of(function, arguments);
    };

    // One function: one file pair declares or defines it, at most once in its header and once in its source.
    std::map<std::string, bool, std::less<>> single;
    const auto isOne = [&](const std::string& function) {
        const auto [known, isNew] = single.try_emplace(function, false);
        if (!isNew) {
            return known->second;
        }
        const base::Regex declaration(
            base::Concat(R"re(^\s*(?!(?:return|if|while|for|else|case|co_return|co_await|throw|delete|new)\b))re",
                         R"re([\w:<>,*& \t]*?[\w>*&][ \t]+[*&]*(?:\w+::)*)re", function, R"re(\s*\()re"));
        const std::string call = function + "(";
        std::map<std::string, size_t> declared;
        for (const Source& source : sources) {
            // Only the lines that hold the name are read.
            for (size_t at = source.Code.find(call); at != std::string::npos; at = source.Code.find(call, at + 1)) {
                const size_t begin =
                    source.Code.rfind('\n', at) == std::string::npos ? 0 : source.Code.rfind('\n', at) + 1;
                const size_t end = std::min(source.Code.find('\n', at), source.Code.size());
                if (declaration.IsMatch(std::string_view(source.Code).substr(begin, end - begin))) {
                    ++declared[source.Path.substr(0, source.Path.rfind('.'))];
                }
            }
        }
        known->second = declared.size() == 1 && declared.begin()->second <= 2;
        return known->second;
    };

    FoundNames names;
    std::vector<CompiledSite> sites = CompiledSites();
    // The wrappers followed already, by their scope, name and argument: a function of a name that an earlier round
    // followed in another class is followed too, and none twice.
    std::set<std::tuple<std::string, std::string, size_t>> taken;
    // Each round follows the wrappers that the last one found: a wrapper's callers may be wrappers too.
    for (int round = 0; round < kRounds && !sites.empty(); ++round) {
        FoundNames all;
        for (const Source& source : sources) {
            if (round > 0 && std::ranges::none_of(sites, [&](const CompiledSite& site) {
                    return source.Code.find(site.Name) != std::string::npos;
                })) {
                continue;
            }
            const std::string relative = source.Path.substr(root.size() + (root.ends_with('/') ? 0 : 1));
            FoundNames found = Scan(relative, source.Code, *source.Header, &everywhere, &folders, sites, round == 0,
                                    &classes, returns, &declarations);
            for (auto [into, from] : {std::pair{&all.Uses, &found.Uses}, {&all.Unfollowed, &found.Unfollowed}}) {
                into->insert(into->end(), std::make_move_iterator(from->begin()), std::make_move_iterator(from->end()));
            }
            all.Wrappers.insert(all.Wrappers.end(), found.Wrappers.begin(), found.Wrappers.end());
        }
        names.Uses.insert(names.Uses.end(), all.Uses.begin(), all.Uses.end());
        // A wrapper is followed at its calls; where it hands its parameter on is then followed through them. The last
        // round follows no more, and lists what its wrappers hand on.
        sites.clear();
        if (round + 1 == kRounds) {
            names.Unfollowed.insert(names.Unfollowed.end(), all.Unfollowed.begin(), all.Unfollowed.end());
            break;
        }
        std::set<std::string, std::less<>> handedOn;
        std::map<std::string, std::vector<Wrapper>, std::less<>> byFunction;
        for (const Wrapper& wrapper : all.Wrappers) {
            // A name of a letter or two is too common to tell its calls by.
            if (IsLookup(wrapper)) {
                handedOn.insert(wrapper.Where);
            } else if (wrapper.Function.size() >= 3 &&
                       !taken.contains({wrapper.Scope, wrapper.Function, wrapper.Argument})) {
                byFunction[wrapper.Function].push_back(wrapper);
            }
        }
        for (auto& [function, wrappers] : byFunction) {
            for (const Wrapper& wrapper : wrappers) {
                taken.insert({wrapper.Scope, wrapper.Function, wrapper.Argument});
            }
            for (const Wrapper& wrapper : wrappers) {
                handedOn.insert(wrapper.Where);
            }
            names.Wrappers.insert(names.Wrappers.end(), wrappers.begin(), wrappers.end());
            if (!isOne(function)) {
                CallSite site{.Kind = wrappers.front().Kind,
                              .Pattern = base::Concat(R"re((?<![\w]))re", function, R"re(\()re"),
                              .Follows = true};
                site.Overloads = wrappers;
                base::Regex pattern(site.Pattern);
                sites.push_back({std::move(site), std::move(pattern), function + "("});
                continue;
            }
            std::set<size_t> arguments;
            for (const Wrapper& wrapper : wrappers) {
                if (!arguments.insert(wrapper.Argument).second) {
                    continue;
                }
                const CallSite site{.Kind = wrapper.Kind,
                                    .Pattern = base::Concat(R"re((?<![\w]))re", function,
                                                            wrapper.Event ? "(?<event>)" : "", R"re(\()re"),
                                    .Follows = true,
                                    .Argument = wrapper.Argument,
                                    .Numbers = wrapper.Numbers,
                                    .MaxArguments = wrapper.Parameters,
                                    .Keys = wrapper.Keys};
                base::Regex pattern(site.Pattern);
                sites.push_back({site, std::move(pattern), function + "("});
            }
        }
        for (NameUse& call : all.Unfollowed) {
            if (!handedOn.contains(call.Where)) {
                names.Unfollowed.push_back(std::move(call));
            }
        }
    }
    return names;
}

} // namespace namecheck
