// Reading and writing JSON text: the only source file that pays for the JSON library's header.
#include "base/json/Bson.h"
#include "base/json/Json.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace base {
namespace {

using LibraryJson = nlohmann::ordered_json;

/// Copying, writing and freeing a value recurse, so the depth of outside input must be limited.
constexpr size_t kMaxDepth = 256;

/// Builds a value from the parser's events.
class Builder final : public nlohmann::json_sax<LibraryJson>
{
public:
    // Complete only after a successful parse; a failed one leaves the part built so far.
    Json Root;
    std::string Error;

    bool null() override { return Accept(nullptr); }
    bool boolean(bool value) override { return Accept(value); }
    bool number_integer(int64_t value) override { return Accept(value); }
    bool number_float(double value, const std::string&) override { return Accept(value); }
    bool string(std::string& value) override { return Accept(std::move(value)); }
    // Returning false stops the parser. JSON text has no binary values, and a BSON document that
    // holds one is refused as malformed.
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(Json::Object()); }
    bool start_array(size_t) override { return Open(Json::Array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool number_unsigned(uint64_t value) override
    {
        // Json keeps integers as int64_t, so 9223372036854775807 stays an integer while
        // 9223372036854775808 becomes a double, with a double's precision.
        return std::in_range<int64_t>(value) ? Accept(value) : Accept(static_cast<double>(value));
    }

    bool key(std::string& name) override
    {
        // Held until the value's event arrives. Nested keys may overwrite it, since a container is
        // stored under its own key before its members are read.
        m_Key = std::move(name);
        return true;
    }

    // The library's message quotes the input, which may hold secrets.
    bool parse_error(size_t position, const std::string&, const LibraryJson::exception&) override
    {
        Error = "Malformed JSON at byte " + std::to_string(position) + ".";
        return false;
    }

private:
    // Stores a value in the innermost open container, or as the root if none is open, and returns
    // the stored place so that Open can fill it there.
    Json& Place(Json value)
    {
        if (m_Open.empty()) {
            return Root = std::move(value);
        }
        Json& parent = *m_Open.back();
        // Growing an array may move its elements, but the parent is the innermost open container,
        // so no pointer in m_Open leads to those elements. For an equal key the assignment
        // replaces the earlier value.
        return parent.IsArray() ? parent.AsArray().emplace_back(std::move(value)) : parent[m_Key] = std::move(value);
    }

    bool Accept(Json value)
    {
        Place(std::move(value));
        return true;
    }

    bool Open(Json container)
    {
        // The 256th nested container is accepted and the 257th ends the parse.
        if (m_Open.size() == kMaxDepth) {
            Error = "The JSON is nested too deeply.";
            return false;
        }
        // The empty container is placed first and filled in place, so closing it only drops the
        // pointer.
        m_Open.push_back(&Place(std::move(container)));
        return true;
    }

    bool Close()
    {
        m_Open.pop_back();
        return true;
    }

    std::vector<Json*> m_Open;
    std::string m_Key;
};

// Builds the library's copy of a value by recursion; a null leaves the switch and is returned at
// the end.
LibraryJson ToLibrary(const Json& value)
{
    switch (value.GetType()) {
    case Json::Type::Null:
        break;
    case Json::Type::Bool:
        return value.AsBool();
    case Json::Type::Integer:
        return value.AsInt64();
    case Json::Type::Double:
        return value.AsDouble();
    case Json::Type::String:
        return value.AsString();
    case Json::Type::Array: {
        LibraryJson::array_t items;
        std::ranges::transform(value.Items(), std::back_inserter(items), ToLibrary);
        return items;
    }
    case Json::Type::Object: {
        // Appending spares the library's linear search for each key.
        LibraryJson::object_t members;
        members.reserve(value.Size());
        for (const auto& [key, member] : value.Members()) {
            members.emplace_back(key, ToLibrary(member));
        }
        return members;
    }
    }
    return nullptr;
}

} // namespace

Json Json::Parse(std::string_view text)
{
    Builder builder;
    // When an event returns false, parsing ends here. For JSON text, parse_error or Open has then
    // set the message.
    if (!LibraryJson::sax_parse(text, &builder)) {
        throw FormatError(builder.Error);
    }
    // A member of a local is not moved by a plain return; without std::move the whole tree would
    // be copied.
    return std::move(builder.Root);
}

Json ParseBson(ByteSpan document)
{
    Builder builder;
    if (!LibraryJson::sax_parse(AsText(document), &builder, LibraryJson::input_format_t::bson)) {
        // One message for every failure, including too deep nesting; the builder's own text is
        // dropped.
        throw FormatError("Malformed BSON.");
    }
    return std::move(builder.Root);
}

std::optional<Json> Json::TryParse(std::string_view text)
{
    try {
        // Only FormatError turns into an empty result; others, such as a failed allocation, pass
        // through.
        return Parse(text);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

std::string Json::Dump() const
{
    // A negative indent makes the library write everything on one line.
    return DumpIndented(-1);
}

std::string Json::DumpIndented(int indent) const
{
    // Invalid UTF-8 in a string is written as U+FFFD; the library's default would throw instead.
    // NaN and infinity come out as null.
    return ToLibrary(*this).dump(indent, ' ', false, LibraryJson::error_handler_t::replace);
}

} // namespace base
