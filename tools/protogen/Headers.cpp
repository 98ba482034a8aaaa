/*
 * Writes the text of C++ headers from schema descriptors. The Write functions append to one
 * CodeText, so the order of the calls is the order of the output: ModuleHeader puts includes
 * first, then class declarations, enumerations, whole classes and the registration struct.
 * ForwardHeader declares the same enumerations and classes without their bodies. Text given to
 * Line is a format string, so braces meant for the output are doubled.
 */
#include "protogen/Headers.h"

#include "protogen/Names.h"
#include "protogen/Room.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace protogen {
namespace {

template <class Descriptor>
pb::SourceLocation LocationOf(const Descriptor& descriptor)
{
    pb::SourceLocation location;
    // The result is ignored on purpose of the callers: without source information the location
    // stays empty, and no comment is written.
    descriptor.GetSourceLocation(&location);
    return location;
}

template <class Descriptor>
void WriteLeadingComment(CodeText& code, const Descriptor& descriptor)
{
    std::istringstream comment(LocationOf(descriptor).leading_comments);
    for (std::string line; std::getline(comment, line);) {
        // The schema's text keeps the space after its comment sign, so " A city." becomes "// A
        // city." It is passed as an argument, so braces in it are not read as placeholders.
        code.Line("//{}", line);
    }
}

std::string TrailingComment(const pb::FieldDescriptor& field)
{
    const std::string comment = LocationOf(field).trailing_comments;
    // Only the first line is kept, because the comment follows the member on its line and a second
    // one would stand outside it. Without a line break, find returns npos and substr takes
    // everything.
    return comment.empty() ? "" : " //" + comment.substr(0, comment.find('\n'));
}

// Left to the compiler, which knows the members' types.
std::string PlainFieldsTest(const pb::Descriptor& message)
{
    // An int32 and a string field give "std::is_trivially_destructible_v<int32_t> &&
    // std::is_trivially_destructible_v<std::string>"; a message without fields gives "true".
    std::string test;
    for (const pb::FieldDescriptor* field : FieldsOf(message)) {
        test += fmt::format("{}std::is_trivially_destructible_v<{}>", test.empty() ? "" : " && ", MemberType(*field));
    }
    return test.empty() ? "true" : test;
}

bool HasMap(const pb::Descriptor* message)
{
    return std::ranges::any_of(FieldsOf(*message), &pb::FieldDescriptor::is_map);
}

void WriteIncludes(CodeText& code, const pb::FileDescriptor& module)
{
    if (std::ranges::any_of(MessagesOf(module), HasMap)) {
        code.Line("#include \"base/containers/OrderedMap.h\"");
    }
    code.Line("#include \"protocol/IMessage.h\"");
    for (int i = 0; i < module.dependency_count(); ++i) {
        // Generate writes headers for modules only, so an include of any other dependency would
        // name a file that it does not make.
        if (IsModule(*module.dependency(i))) {
            code.Line("#include \"{}\"", HeaderPath(*module.dependency(i)));
        }
    }
    code.Line(
        "\n#include <cstddef>\n#include <cstdint>\n#include <string>\n#include <type_traits>\n#include <vector>\n");
}

void WriteEnum(CodeText& code, const pb::EnumDescriptor& enumeration)
{
    WriteLeadingComment(code, enumeration);
    // The underlying type must stay the same as in ForwardHeader, or the two declarations of the
    // enumeration conflict.
    code.Line("enum class {} : int32_t\n{{", enumeration.name());
    for (int i = 0; i < enumeration.value_count(); ++i) {
        code.Line("    {} = {},", enumeration.value(i)->name(), enumeration.value(i)->number());
    }
    code.Line("}};\n");
    code.Line("const ::base::EnumTable& EnumTableOf({});\n", enumeration.name());
}

void WriteClass(CodeText& code, const pb::Descriptor& message)
{
    WriteLeadingComment(code, message);
    code.Line("class {} final : public ::cspb::IMessage\n{{\npublic:", message.name());
    for (const pb::FieldDescriptor* field : FieldsOf(message)) {
        // The empty braces value-initialise the member, so numbers start at zero and flags at
        // false. Both constructors below rely on this, as neither names the members.
        code.Line("    {} {}{{}};{}", MemberType(*field), MemberName(*field), TrailingComment(*field));
    }
    if (message.field_count() > 0) {
        code.BlankLine();
    }
    code.Line("    static const ::cspb::MessageType kType;");
    code.Line("    /// Whether no field needs its destructor run.\n    static constexpr bool kPlainFields = {};",
              PlainFieldsTest(message));
    // An unbounded message gets no kMaxSize at all, rather than a special value.
    if (const std::optional<size_t> bound = MessageBound(message)) {
        code.Line("    /// The room that the body may take.\n    static constexpr size_t kMaxSize = {};", *bound);
    }
    // Written out rather than defaulted: `New` value-initialises, which for a defaulted constructor first zeroes the
    // whole object and then runs the member initialisers over it again, a second round of stores into every message.
    code.Line("\n    {0}() {{}}", message.name());
    code.Line("    explicit {0}(InBlock block) noexcept : IMessage(block) {{}}", message.name());
    // Only a message with at least one nested message that cannot lead back to it declares its
    // destructor. The others keep the implicit copying, moving and destruction.
    if (!AcyclicMessageFields(message).empty()) {
        // Declared, so that the rest that the compiler makes must be asked for.
        code.Line("    {0}(const {0}&) = default;\n    {0}({0}&&) = default;", message.name());
        code.Line("    {0}& operator=(const {0}&) = default;\n    {0}& operator=({0}&&) = default;", message.name());
        code.Line("    ~{}() override;", message.name());
    }
    // Even without arguments this is a format string, hence the doubled brace that closes the
    // class. The private functions are declared for each message alike, whatever its fields.
    code.Line(R"(
    const ::cspb::MessageType& Type() const override;
    void Encode(::cspb::CodedOutputStream& output) const override;
    void Dump(::cspb::MessageDump& dump) const override;

private:
    friend class ::cspb::IMessage;
    friend struct ::cspb::wire::Message;

    std::uint64_t DestroyFields(std::uintptr_t walk) noexcept;
    void ResetFields() override;
    void ReadFields(::cspb::CodedInputStream& input) override;
    uint8_t* WriteFields(uint8_t* place, ::cspb::CodedOutputStream& output) const;
}};
)");
}

void WriteClassDeclarations(CodeText& code, const pb::FileDescriptor& module)
{
    // A member may name a class that the header defines further down, and two messages may name
    // each other, so all are declared before the first definition.
    for (const pb::Descriptor* message : MessagesOf(module)) {
        code.Line("class {};", message->name());
    }
    code.BlankLine();
}

} // namespace

CodeText ModuleHeader(const pb::FileDescriptor& module)
{
    CodeText code = NewFile();
    code.Line("#pragma once\n");
    WriteIncludes(code, module);
    code.Line("namespace {} {{\n", module.package());
    WriteClassDeclarations(code, module);
    // Enumerations come before the classes because members hold them by value and start them with
    // braces, which goes wrong for a name not yet declared.
    for (const pb::EnumDescriptor* enumeration : EnumsOf(module)) {
        WriteEnum(code, *enumeration);
    }
    for (const pb::Descriptor* message : MessagesOf(module)) {
        WriteClass(code, *message);
    }
    code.Line("// Registers this module's messages, and those of other modules that they contain.");
    // HotFix_Initlize has its body here and only forwards to Initlize, which is merely declared
    // and needs a definition elsewhere.
    code.Line("struct Msg_{}\n{{\n"
              "    /// The start-up entry, which RegisterTypes runs for every module.\n"
              "    static void HotFix_Initlize() {{ Initlize(); }}\n"
              "    static void Initlize();\n}};\n",
              ModuleName(module));
    code.Line("}} // namespace {}", module.package());
    return code;
}

CodeText ForwardHeader(const Schema& schema)
{
    CodeText code = NewFile();
    code.Line("#pragma once\n\n#include <cstdint>");
    for (const pb::FileDescriptor* module : schema.Modules()) {
        code.Line("\nnamespace {} {{\n", module->package());
        for (const pb::EnumDescriptor* enumeration : EnumsOf(*module)) {
            // An enumeration can be declared without its values only if its underlying type is
            // given, which is also why the file includes <cstdint>.
            code.Line("enum class {} : int32_t;", enumeration->name());
        }
        WriteClassDeclarations(code, *module);
        code.Line("}} // namespace {}", module->package());
    }
    return code;
}

} // namespace protogen
