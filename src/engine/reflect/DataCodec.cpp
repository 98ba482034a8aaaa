/*
 * Turns a Data tree into bytes and back. Encode and Decode recurse in step: what one writes for a
 * kind, the other must read in the same order. EncodeData and DecodeData wrap them with the writer
 * and the reader, and DecodeData also insists that the input is used up.
 */
#include "engine/reflect/DataCodec.h"

#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"

namespace engine {

namespace {

/// Bounds the recursion of this decoder and of everything that walks its result.
constexpr int kMaxDepth = 200;

void Encode(ByteWriter& writer, const Data& data)
{
    // The numbers of Data::Kind are thus part of the stored format, and reordering them would make
    // existing data unreadable. A map with the member "a" = 5 is written as kind 7, count 1, the
    // key, kind 2 and the number 5.
    writer.Write(data.GetKind());
    switch (data.GetKind()) {
    case Data::Kind::Null:
        break;
    case Data::Kind::Bool:
        writer.WriteBool(data.AsBool());
        break;
    case Data::Kind::Integer:
        // A negative number goes out as its unsigned counterpart, -1 as 2^64 - 1, and the cast in
        // Decode turns it back.
        writer.WriteVarUInt(static_cast<std::uint64_t>(data.AsInteger()));
        break;
    case Data::Kind::Float:
        writer.WriteDouble(data.AsFloat());
        break;
    case Data::Kind::Text:
        writer.WriteString(data.AsText());
        break;
    case Data::Kind::Bytes:
        // Written in the form of a text, so Decode reads a length and then that many bytes.
        writer.WriteString(AsText(data.AsBytes()));
        break;
    case Data::Kind::List:
        writer.WriteVarUInt(data.AsList().size());
        for (const Data& item : data.AsList()) {
            Encode(writer, item);
        }
        break;
    case Data::Kind::Map:
        writer.WriteVarUInt(data.AsMap().size());
        for (const auto& [key, member] : data.AsMap()) {
            // A key has no kind byte before it, since it can only be a text.
            writer.WriteString(key);
            Encode(writer, member);
        }
        break;
    }
}

Data Decode(ByteReader& reader, int depth);

// These two grow as they read: nested counts that each fit the input could add up to far more than it holds.
Data DecodeList(ByteReader& reader, int depth)
{
    Data::List items;
    for (std::uint64_t left = reader.ReadVarUInt(); left > 0; --left) {
        items.push_back(Decode(reader, depth + 1));
    }
    return items;
}

Data DecodeMap(ByteReader& reader, int depth)
{
    Data::Map members;
    for (std::uint64_t left = reader.ReadVarUInt(); left > 0; --left) {
        // Read in a statement of its own: as arguments of one call, key and value could be read in
        // either order.
        std::string key = reader.ReadString();
        members.emplace_back(std::move(key), Decode(reader, depth + 1));
    }
    return members;
}

Data Decode(ByteReader& reader, int depth)
{
    // The outermost value has depth 0 and only lists and maps go deeper, so depth 200 still reads
    // and 201 throws.
    if (depth > kMaxDepth) {
        throw DataError("the data is nested too deeply");
    }
    switch (reader.Read<Data::Kind>()) {
    case Data::Kind::Null:
        return {};
    case Data::Kind::Bool:
        return reader.ReadBool();
    case Data::Kind::Integer:
        return static_cast<std::int64_t>(reader.ReadVarUInt());
    case Data::Kind::Float:
        return reader.ReadDouble();
    case Data::Kind::Text:
        return reader.ReadString();
    case Data::Kind::Bytes:
        return reader.ReadBytes(reader.ReadVarUInt());
    case Data::Kind::List:
        return DecodeList(reader, depth);
    case Data::Kind::Map:
        return DecodeMap(reader, depth);
    }
    // Reached when the kind byte matches no case, such as 9.
    throw DataError("unknown kind of value");
}

} // namespace

Bytes EncodeData(const Data& data)
{
    ByteWriter writer;
    Encode(writer, data);
    return writer.Take();
}

Data DecodeData(ByteSpan bytes)
{
    ByteReader reader(bytes);
    Data data = Decode(reader, 0);
    // Catches input that starts with a whole value but goes on after it.
    if (!reader.AtEnd()) {
        throw DataError("bytes are left over after the data");
    }
    return data;
}

} // namespace engine
