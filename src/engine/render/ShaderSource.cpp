#include "engine/render/ShaderSource.h"

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"

#include <algorithm>
#include <span>
#include <utility>

namespace engine {

namespace {

constexpr std::size_t kMostKeywords = 32;

template <class T>
using Choice = std::pair<std::string_view, T>;

constexpr Choice<bool> kSwitches[] = {{"on", true}, {"off", false}};
constexpr Choice<BlendMode> kBlendModes[] = {{"off", BlendMode::Off},
                                             {"alpha", BlendMode::Alpha},
                                             {"premultiplied", BlendMode::Premultiplied},
                                             {"additive", BlendMode::Additive},
                                             {"multiply", BlendMode::Multiply}};
constexpr Choice<CullMode> kCullModes[] = {
    {"off", CullMode::Off}, {"front", CullMode::Front}, {"back", CullMode::Back}};
constexpr Choice<CompareFunction> kComparisons[] = {
    {"never", CompareFunction::Never},         {"less", CompareFunction::Less},
    {"equal", CompareFunction::Equal},         {"lequal", CompareFunction::LessEqual},
    {"greater", CompareFunction::Greater},     {"notequal", CompareFunction::NotEqual},
    {"gequal", CompareFunction::GreaterEqual}, {"always", CompareFunction::Always}};
constexpr Choice<StencilOp> kStencilOps[] = {{"keep", StencilOp::Keep},           {"zero", StencilOp::Zero},
                                             {"replace", StencilOp::Replace},     {"increment", StencilOp::Increment},
                                             {"decrement", StencilOp::Decrement}, {"invert", StencilOp::Invert}};

// Holds the state of a single parse and is used once, since Parse moves the result out.
class Parser
{
public:
    explicit Parser(const ShaderSource::IncludeReader& readInclude) : m_ReadInclude(readInclude) {}

    ShaderSource Parse(std::string_view text)
    {
        ReadLines(text);
        if (m_Source.Name.empty() || m_Source.Fragment.empty()) {
            Fail("a shader needs '#pragma shader NAME' and '#pragma fragment'");
        }
        // Without a pass directive, the shared settings become the only pass, with the default
        // name MAIN and number 0.
        if (m_Source.Passes.empty()) {
            m_Source.Passes.push_back(m_SharedPass);
        }
        return std::move(m_Source);
    }

private:
    void ReadLines(std::string_view text)
    {
        for (const std::string& line : SplitLines(text)) {
            ++m_Line;
            m_Words = SplitAny(line, " \t", SplitOptions::RemoveEmpty);
            if (!m_Words.empty() && m_Words[0] == "#pragma") {
                ReadDirective(Word(1));
            } else {
                *m_Section += line;
            }
            // Directives leave an empty line, so that the driver's messages name the lines of the file.
            *m_Section += '\n';
        }
    }

    void ReadDirective(const std::string& name)
    {
        if (name == "include") {
            Include(Word(2));
        } else if (name == "shader") {
            m_Source.Name = Word(2);
        } else if (name == "vertex" || name == "fragment") {
            m_Section = name == "vertex" ? &m_Source.Vertex : &m_Source.Fragment;
            *m_Section += "#line " + std::to_string(m_Line + 1);
        } else if (name == "keywords") {
            ReadKeywords();
        } else if (name == "default") {
            ReadDefault();
        } else if (name == "pass") {
            // A queue before the first pass is the shader's own; after one it falls through to
            // ReadPassDirective and belongs to the latest pass.
            BeginPass();
        } else if (name == "queue" && m_Source.Passes.empty()) {
            m_Source.Queue = Number<int>(2);
        } else {
            // Before the first pass, settings go to the shared pass that later passes copy;
            // afterwards they change the latest pass alone.
            ReadPassDirective(name, m_Source.Passes.empty() ? m_SharedPass : m_Source.Passes.back());
        }
    }

    /// Reads the file in place of the directive, as if its lines stood there; the lines after it keep their numbers.
    void Include(const std::string& path)
    {
        if (!m_ReadInclude) {
            Fail("'" + path + "' cannot be included here: the shader comes from no folder");
        }
        // Only the files now being read are checked, so a file may be included twice in a row, and
        // its lines are then inserted twice; just a file that is reached from within itself is
        // refused.
        if (std::ranges::find(m_Includes, path) != m_Includes.end()) {
            Fail("'" + path + "' includes itself: " + Join(" includes ", m_Includes) + " includes " + path);
        }
        std::string text;
        // Only the reading is guarded. Errors in the included text are thrown by the ReadLines
        // call below and keep their own file and line.
        try {
            text = m_ReadInclude(path);
        } catch (const std::exception& error) {
            Fail("cannot include '" + path + "': " + error.what());
        }
        if (std::ranges::find(m_Source.Includes, path) == m_Source.Includes.end()) {
            m_Source.Includes.push_back(path);
        }
        // The path refers into m_Words, which the nested ReadLines replaces, so it is copied here
        // and not used after that call.
        m_Includes.push_back(path);
        const int line = std::exchange(m_Line, 0);
        *m_Section += "#line 1\n";
        ReadLines(text);
        m_Line = line;
        m_Includes.pop_back();
        *m_Section += "#line " + std::to_string(m_Line + 1);
    }

    void ReadPassDirective(const std::string& name, ShaderPass& pass) const
    {
        if (name == "queue") {
            pass.Queue = Number<int>(2);
        } else if (name == "requires") {
            pass.RequiredKeyword = Word(2);
        } else if (name == "lod") {
            pass.Lod = Number<int>(2);
        } else if (name == "blend") {
            pass.State.Blend = Choose(2, kBlendModes);
        } else if (name == "cull") {
            pass.State.Cull = Choose(2, kCullModes);
        } else if (name == "ztest") {
            pass.State.DepthTest = Choose(2, kComparisons);
        } else if (name == "zwrite") {
            pass.State.DepthWrite = Choose(2, kSwitches);
        } else if (name == "colorwrite") {
            pass.State.ColorWrite = Choose(2, kSwitches);
        } else if (name == "stencil") {
            const std::uint8_t mask = m_Words.size() > 5 ? Number<std::uint8_t>(5) : 255;
            pass.State.Stencil = {Choose(2, kComparisons), Number<std::uint8_t>(3), Choose(4, kStencilOps), mask, mask};
        } else {
            Fail("unknown directive '" + name + "'");
        }
    }

    void ReadKeywords()
    {
        // ReadDirective has already asked for word 1, so there are at least two words to skip. The
        // limit covers all keyword directives together, and a repeated keyword counts again.
        m_Source.Keywords.insert(m_Source.Keywords.end(), m_Words.begin() + 2, m_Words.end());
        if (m_Source.Keywords.size() > kMostKeywords) {
            Fail("too many keywords");
        }
    }

    void ReadDefault()
    {
        const PropertyId name(Word(2));
        // The colour is tried first, so whatever FromHtml accepts is never read as a number.
        // Otherwise one word after the name makes a float, and more make a vector that needs four
        // numbers; two or three fail as ending too early.
        if (const std::optional<Color> color = Color::FromHtml(Word(3))) {
            m_Source.Defaults.SetColor(name, *color);
        } else if (m_Words.size() == 4) {
            m_Source.Defaults.SetFloat(name, Number<float>(3));
        } else {
            m_Source.Defaults.SetVector(name, {Number<float>(3), Number<float>(4), Number<float>(5), Number<float>(6)});
        }
    }

    void BeginPass()
    {
        ShaderPass pass = m_SharedPass;
        pass.Name = Word(2);
        // Counts on from the previous pass, not from the number of passes: with the second of
        // three given number 5, they get 0, 5 and 6.
        const int next = m_Source.Passes.empty() ? 0 : m_Source.Passes.back().Number + 1;
        pass.Number = m_Words.size() > 3 ? Number<std::uint8_t>(3) : next;
        m_Source.Passes.push_back(std::move(pass));
    }

    // Every directive reads its required arguments through here, so a missing one becomes a syntax
    // error instead of a read past the end.
    const std::string& Word(std::size_t index) const
    {
        if (index >= m_Words.size()) {
            Fail("the directive ends too early");
        }
        return m_Words[index];
    }

    template <class T>
    T Number(std::size_t index) const
    {
        const std::optional<T> number = TryParse<T>(Word(index));
        if (!number) {
            Fail("'" + Word(index) + "' is not a fitting number");
        }
        return *number;
    }

    template <class T, std::size_t Count>
    T Choose(std::size_t index, const Choice<T> (&choices)[Count]) const
    {
        // The match is exact, case included. On failure, word 1 names the directive whose setting
        // was wrong.
        const auto* choice = std::ranges::find(choices, Word(index), &Choice<T>::first);
        if (choice == std::end(choices)) {
            Fail("'" + Word(index) + "' is not a setting of '" + Word(1) + "'");
        }
        return choice->second;
    }

    [[noreturn]] void Fail(const std::string& reason) const
    {
        // Names the innermost file being included, to which m_Line belongs; an error in the
        // shader's own text gives the line alone.
        const std::string file = m_Includes.empty() ? std::string() : m_Includes.back() + ", ";
        throw ShaderSyntaxError(file + "line " + std::to_string(m_Line) + ": " + reason);
    }

    // A reference, so the reader must outlive the parser; ShaderSource::Parse keeps both within
    // one call.
    const ShaderSource::IncludeReader& m_ReadInclude;
    /// The files being included, the outermost first.
    std::vector<std::string> m_Includes;
    ShaderSource m_Source;
    /// The settings that stand before the first pass, which every pass starts from.
    ShaderPass m_SharedPass;
    // Points into m_Source, so a copied or moved parser would still write to the old one.
    std::string* m_Section = &m_Source.Common;
    std::vector<std::string> m_Words;
    int m_Line = 0;
};

} // namespace

ShaderSource ShaderSource::Parse(std::string_view text, const IncludeReader& readInclude)
{
    return Parser(readInclude).Parse(text);
}

ShaderSource::IncludeReader ShaderSource::ReadIncludesFrom(std::string folder)
{
    // The reader owns its copy of the folder and may outlive the caller's string. Its exception is
    // caught by Include, which adds the path and the line.
    return [folder = std::move(folder)](const std::string& path) {
        std::optional<std::string> text = File::TryReadText(Path::CombineInside(folder, path));
        if (!text) {
            throw ShaderSyntaxError("there is no such file");
        }
        return std::move(*text);
    };
}

} // namespace engine
