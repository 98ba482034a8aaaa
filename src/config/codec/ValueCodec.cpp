#include "config/codec/ValueCodec.h"

#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "config/codec/CodecUtil.h"
#include "config/schema/VisitScalar.h"

namespace Cfg {
namespace {

/// The arguments of a text nest without a limit of their own, and a damaged file must not exhaust the stack.
constexpr int kMaxDepth = 128;

/// Booleans, bytes, floating-point numbers and vectors lie in the file as they do in memory.
template <class T>
void Read(ByteReader& reader, T& value)
{
    value = reader.Read<T>();
}

template <class T>
void Write(ByteWriter& writer, const T& value)
{
    writer.Write(value);
}

template <std::signed_integral T>
void Read(ByteReader& reader, T& value)
{
    value = CodecUtil::UncompactInt(reader);
}

template <std::signed_integral T>
void Write(ByteWriter& writer, const T& value)
{
    CodecUtil::CompactInt(writer, value);
}

void Read(ByteReader& reader, std::string& text)
{
    text = CodecUtil::DecodeString(reader);
}

void Write(ByteWriter& writer, const std::string& text)
{
    CodecUtil::EncodeString(writer, text);
}

template <class T>
void Read(ByteReader& reader, Range<T>& range)
{
    range.Decode(reader);
}

template <class T>
void Write(ByteWriter& writer, const Range<T>& range)
{
    CodecUtil::EncodeString(writer, range.ToSourceText());
}

void DecodeAtDepth(ByteReader& reader, ValueRef value, int depth)
{
    if (depth > kMaxDepth) {
        throw FormatError("the row nests too deeply");
    }
    if (value.IsList()) {
        // Nothing is reserved for the count: a false one runs into the end of the row instead.
        for (int32_t left = CodecUtil::UncompactInt(reader); left > 0; --left) {
            DecodeAtDepth(reader, value.Append(), depth + 1);
        }
    } else if (value.IsRecord()) {
        for (const FieldType& field : value.Type().Fields) {
            DecodeAtDepth(reader, value.Field(field), depth + 1);
        }
    } else {
        VisitScalar(value, [&](auto& scalar) { Read(reader, scalar); });
    }
}

} // namespace

void DecodeValue(ByteReader& reader, ValueRef value)
{
    DecodeAtDepth(reader, value, 0);
}

void EncodeValue(ByteWriter& writer, ValueRef value)
{
    if (value.IsList()) {
        CodecUtil::CompactInt(writer, static_cast<int64_t>(value.Size()));
        for (size_t i = 0; i < value.Size(); ++i) {
            EncodeValue(writer, value.At(i));
        }
    } else if (value.IsRecord()) {
        for (const FieldType& field : value.Type().Fields) {
            EncodeValue(writer, value.Field(field));
        }
    } else {
        VisitScalar(value, [&](const auto& scalar) { Write(writer, scalar); });
    }
}

} // namespace Cfg
