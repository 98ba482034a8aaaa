#include "protogen/Sources.h"

#include "protogen/Names.h"
#include "protogen/Room.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace protogen {
namespace {

using Fields = std::vector<const pb::FieldDescriptor*>;

// A message without fields has no use for some parameters, and must not name them.
std::string_view ParameterFor(const Fields& fields, std::string_view name)
{
    return fields.empty() ? "" : name;
}

void WriteEnumTable(CodeText& code, const pb::EnumDescriptor& enumeration)
{
    code.Line("const EnumTable& EnumTableOf({})\n{{", enumeration.name());
    code.Line("    static const EnumTable table(std::vector<EnumTable::Entry>{{");
    for (int i = 0; i < enumeration.value_count(); ++i) {
        code.Line(R"(        {{"{}", {}}},)", enumeration.value(i)->name(), enumeration.value(i)->number());
    }
    code.Line("    }});\n    return table;\n}}\n");
}

void WriteType(CodeText& code, const pb::Descriptor& message)
{
    code.Line(R"(constinit const MessageType {0}::kType = MessageType::Of<{0}>("{0}", "{1}");)", message.name(),
              message.full_name());
    code.Line("\nconst MessageType& {}::Type() const\n{{\n    return kType;\n}}\n", message.name());
}

// The room that a field takes in a run of fields, as the runtime's codec says.
std::string SpaceOf(const pb::Descriptor& message, const pb::FieldDescriptor& field)
{
    return fmt::format("{}::Space<{}, decltype({}::{})>()", CodecName(field), field.number(), message.name(),
                       MemberName(field));
}

std::string Sum(const std::vector<std::string>& terms)
{
    std::string sum;
    for (const std::string& term : terms) {
        sum += (sum.empty() ? "" : " + ") + term;
    }
    return sum;
}

// Each run of fields whose room has a bound is written after one check for room, which the header of a nested
// message without a bound ends; a text, list or map finds its own. A message with a bound finds none: its writer does.
void WriteFieldWriter(CodeText& code, const pb::Descriptor& message)
{
    const Fields fields = WireFieldsOf(message);
    code.Line("uint8_t* {}::WriteFields(uint8_t* place, CodedOutputStream&{}) const\n{{", message.name(),
              ParameterFor(fields, " output"));
    const bool bounded = MessageBound(message).has_value();
    for (size_t i = 0; i < fields.size(); ++i) {
        const bool runStarts = i == 0 || RoomOf(*fields[i - 1]) != Room::Bounded;
        if (!bounded && runStarts && RoomOf(*fields[i]) != Room::OwnRoom) {
            std::vector<std::string> run;
            for (size_t j = i; j < fields.size() && RoomOf(*fields[j]) != Room::OwnRoom; ++j) {
                run.push_back(SpaceOf(message, *fields[j]));
                if (RoomOf(*fields[j]) == Room::Header) {
                    break;
                }
            }
            code.Line("    place = output.Ensure(place, {});", Sum(run));
        }
        code.Line("    place = {}::Put<{}>(place, output, this->{});", CodecName(*fields[i]), fields[i]->number(),
                  MemberName(*fields[i]));
    }
    code.Line("    return place;\n}}\n");
    if (bounded) {
        std::vector<std::string> all;
        for (const pb::FieldDescriptor* field : fields) {
            all.push_back(SpaceOf(message, *field));
        }
        code.Line("static_assert({}::kMaxSize == {});\n", message.name(), all.empty() ? "0" : Sum(all));
    }
}

void WriteEncode(CodeText& code, const pb::Descriptor& message)
{
    code.Line("void {}::Encode(CodedOutputStream& output) const\n{{", message.name());
    if (MessageBound(message)) {
        code.Line("    output.Commit(WriteFields(output.Ensure(output.Next(), kMaxSize), output));");
    } else {
        code.Line("    output.Commit(WriteFields(output.Next(), output));");
    }
    code.Line("}}\n");
}

void WriteDump(CodeText& code, const pb::Descriptor& message)
{
    const Fields fields = FieldsOf(message);
    code.Line("void {}::Dump(MessageDump&{}) const\n{{", message.name(), ParameterFor(fields, " dump"));
    for (const pb::FieldDescriptor* field : fields) {
        if (IsSecret(*field)) {
            code.Line(R"(    dump.AddSecret("{}");)", field->name());
        } else {
            code.Line(R"(    dump.Add("{}", this->{});)", field->name(), MemberName(*field));
        }
    }
    code.Line("}}\n");
}

// A message that is freed with the released objects frees the messages that it alone holds along with it.
void WriteDestructor(CodeText& code, const pb::Descriptor& message)
{
    const Fields fields = AcyclicMessageFields(message);
    if (fields.empty()) {
        return;
    }
    code.Line("{0}::~{0}()\n{{", message.name());
    for (const pb::FieldDescriptor* field : fields) {
        code.Line("    wire::FreeOwned(this->{});", MemberName(*field));
    }
    code.Line("}}\n");
}

// What the destructor does, for a message of the block whose tree is being walked: its block counts it, it holds no
// block of its own and nothing observes it, so that only its fields need to go. The fields whose messages are freed
// with it go first, each message of the same block straight in place (`wire::EndInWalk`), then the rest, the last
// declared first. Returns how many messages of the block went with it.
void WriteDestroyFields(CodeText& code, const pb::Descriptor& message)
{
    const Fields owned = AcyclicMessageFields(message);
    Fields rest = FieldsOf(message);
    std::erase_if(rest,
                  [&](const pb::FieldDescriptor* field) { return std::ranges::find(owned, field) != owned.end(); });
    code.Line("std::uint64_t {}::DestroyFields(std::uintptr_t{}) noexcept\n{{", message.name(),
              ParameterFor(owned, " walk"));
    code.Line("    std::uint64_t freed = 0;");
    for (const pb::FieldDescriptor* field : owned) {
        code.Line("    freed += wire::EndInWalk(this->{}, walk);", MemberName(*field));
    }
    for (auto field = rest.rbegin(); field != rest.rend(); ++field) {
        code.Line("    wire::Destroy(this->{});", MemberName(**field));
    }
    code.Line("    return freed;\n}}\n");
}

void WriteResetFields(CodeText& code, const pb::Descriptor& message)
{
    code.Line("void {}::ResetFields()\n{{", message.name());
    for (const pb::FieldDescriptor* field : WireFieldsOf(message)) {
        code.Line("    wire::Reset(this->{});", MemberName(*field));
    }
    code.Line("}}\n");
}

// A message of a few single fields, none of which holds a message, is small enough to be read inline where its parent
// reads it in its order: making and reading it is then one stretch of code, without a call and the reload of the
// input's place after it.
constexpr size_t kMostInlineFields = 4;

bool ReadsInline(const pb::Descriptor& message)
{
    const Fields fields = WireFieldsOf(message);
    return !fields.empty() && fields.size() <= kMostInlineFields &&
           std::ranges::none_of(fields, [](const pb::FieldDescriptor* field) {
               return field->is_repeated() || ContainedMessage(*field) != nullptr;
           });
}

// The single fields of the module's messages whose messages are read inline.
std::vector<const pb::Descriptor*> InlineReadMessages(const pb::FileDescriptor& module)
{
    std::vector<const pb::Descriptor*> inlined;
    for (const pb::Descriptor* message : MessagesOf(module)) {
        for (const pb::FieldDescriptor* field : WireFieldsOf(*message)) {
            const pb::Descriptor* contained = ContainedMessage(*field);
            if (!field->is_repeated() && contained != nullptr && ReadsInline(*contained) &&
                std::ranges::find(inlined, contained) == inlined.end()) {
                inlined.push_back(contained);
            }
        }
    }
    return inlined;
}

// Its fields in their order, as its own reader takes them, and the rest, if any, through that reader.
void WriteInlineReader(CodeText& code, const pb::Descriptor& message)
{
    code.Line("[[gnu::always_inline]] inline void ReadInline(CodedInputStream& input, {}& message)\n{{",
              QualifiedName(message));
    for (const pb::FieldDescriptor* field : WireFieldsOf(message)) {
        code.Line("    if (input.TakeTag<{}::Tag({})>()) {{", CodecName(*field), field->number());
        code.Line("        {}::ReadInOrder(input, message.{});\n    }}", CodecName(*field), MemberName(*field));
    }
    code.Line("    if (!input.AtEnd()) {{\n        wire::Message::ReadRest(input, message);\n    }}\n}}\n");
}

void WriteInlineReaders(CodeText& code, const pb::FileDescriptor& module)
{
    const std::vector<const pb::Descriptor*> inlined = InlineReadMessages(module);
    if (inlined.empty()) {
        return;
    }
    code.Line("namespace {{\n");
    for (const pb::Descriptor* message : inlined) {
        WriteInlineReader(code, *message);
    }
    code.Line("}} // namespace\n");
}

// Fields mostly come in the order of their declaration, so each is first looked for once, in that order, by a test
// of the next bytes against its tag that the processor predicts well; the rest, out of order, repeated, unknown or with
// a tag in a longer form, go through a switch on the tag, where a field that holds messages is read through a call, so
// that the reader of a nested message is inlined only once. A message that ends after its fields in order leaves
// before the switch.
void WriteReadFields(CodeText& code, const pb::Descriptor& message)
{
    const Fields fields = WireFieldsOf(message);
    code.Line("void {}::ReadFields(CodedInputStream& input)\n{{", message.name());
    for (const pb::FieldDescriptor* field : fields) {
        code.Line("    {} (input.TakeTag<{}::Tag({})>()) {{", field->is_repeated() ? "while" : "if", CodecName(*field),
                  field->number());
        const pb::Descriptor* contained = ContainedMessage(*field);
        if (!field->is_repeated() && contained != nullptr && ReadsInline(*contained)) {
            code.Line("        {}::ReadInOrder(input, this->{}, [](CodedInputStream& in, {}& body) {{ ReadInline(in, "
                      "body); }});\n    }}",
                      CodecName(*field), MemberName(*field), QualifiedName(*contained));
        } else {
            code.Line("        {}::ReadInOrder(input, this->{});\n    }}", CodecName(*field), MemberName(*field));
        }
    }
    code.Line("    if (input.AtEnd()) {{\n        return;\n    }}");
    code.Line("    for (uint32_t tag = input.ReadTag(); tag != 0; tag = input.ReadTag()) {{\n        switch (tag) {{");
    for (const pb::FieldDescriptor* field : fields) {
        code.Line("        case {}::Tag({}):", CodecName(*field), field->number());
        if (ContainedMessage(*field) != nullptr) {
            code.Line("            wire::ReadOutOfOrder<{}>(input, this->{});\n            break;", CodecName(*field),
                      MemberName(*field));
        } else {
            code.Line("            {}::Read(input, this->{});\n            break;", CodecName(*field),
                      MemberName(*field));
        }
    }
    code.Line("        default:\n            input.SkipLastField(tag);\n        }}\n    }}\n}}\n");
}

std::vector<const pb::Descriptor*> RegisteredMessages(const pb::FileDescriptor& module)
{
    std::vector<const pb::Descriptor*> messages = MessagesOf(module);
    for (const pb::Descriptor* message : MessagesOf(module)) {
        for (const pb::FieldDescriptor* field : FieldsOf(*message)) {
            const pb::Descriptor* contained = ContainedMessage(*field);
            if (contained != nullptr && std::ranges::find(messages, contained) == messages.end()) {
                messages.push_back(contained);
            }
        }
    }
    return messages;
}

void WriteRegistrationTable(CodeText& code, const pb::FileDescriptor& module)
{
    code.Line("void Msg_{}::Initlize()\n{{", ModuleName(module));
    for (const pb::Descriptor* message : RegisteredMessages(module)) {
        code.Line("    PType::RegisterType({}::kType);", QualifiedName(*message));
    }
    code.Line("}}\n");
}

} // namespace

CodeText ModuleSource(const pb::FileDescriptor& module)
{
    CodeText code = NewFile();
    code.Line(R"(#include "{}"

#include "base/text/EnumNames.h"
#include "protocol/registry/PType.h"
#include "protocol/text/MessageDump.h"
#include "protocol/wire/FieldCodecs.h"
)",
              HeaderPath(module));
    code.Line("namespace {} {{\n", module.package());
    if (module.package() != "cspb") {
        code.Line("using namespace ::cspb;\n");
    }
    for (const pb::EnumDescriptor* enumeration : EnumsOf(module)) {
        WriteEnumTable(code, *enumeration);
    }
    WriteInlineReaders(code, module);
    for (const pb::Descriptor* message : MessagesOf(module)) {
        WriteType(code, *message);
        WriteEncode(code, *message);
        WriteFieldWriter(code, *message);
        WriteDump(code, *message);
        WriteDestructor(code, *message);
        WriteDestroyFields(code, *message);
        WriteResetFields(code, *message);
        WriteReadFields(code, *message);
    }
    WriteRegistrationTable(code, module);
    code.Line("}} // namespace {}", module.package());
    return code;
}

CodeText RegisterTypesSource(const Schema& schema)
{
    CodeText code = NewFile();
    code.Line("#include \"protocol/RegisterTypes.h\"\n");
    for (const pb::FileDescriptor* module : schema.Modules()) {
        code.Line("#include \"{}\"", HeaderPath(*module));
    }
    code.Line("\nvoid cspb::RegisterTypes()\n{{");
    for (const pb::FileDescriptor* module : schema.Modules()) {
        code.Line("    ::{}::Msg_{}::HotFix_Initlize();", module->package(), ModuleName(*module));
    }
    code.Line("}}");
    return code;
}

} // namespace protogen
