#pragma once

#include "protocol/IMessage.h"
#include "protocol/wire/CodedInputStream.h"
#include "protocol/wire/CodedOutputStream.h"
#include "protocol/wire/WireType.h"

#include <protozero/varint.hpp>

#include <cstdint>
#include <string>
#include <type_traits>

/// One codec for each type of the schemas. It writes and reads a bare value, or writes one after its tag;
/// FieldCodecs.h adds the fields' shapes.
namespace cspb::wire {

/// Negative numbers are widened with their sign, and so take ten bytes. Reading keeps the low bits.
struct Varint
{
    static constexpr WireType kWireType = WireType::Varint;

    template <class T>
    static void Write(CodedOutputStream& output, T value)
    {
        output.WriteVarint(static_cast<uint64_t>(static_cast<int64_t>(value)));
    }

    template <class T>
    static void WriteTagged(CodedOutputStream& output, uint32_t tag, T value)
    {
        output.WriteTagAndVarint(tag, static_cast<uint64_t>(static_cast<int64_t>(value)));
    }

    template <class T>
    static void Read(CodedInputStream& input, T& value)
    {
        value = static_cast<T>(input.ReadVarint());
    }
};

struct ZigZag
{
    static constexpr WireType kWireType = WireType::Varint;

    static void Write(CodedOutputStream& output, int64_t value)
    {
        output.WriteVarint(protozero::encode_zigzag64(value));
    }

    static void WriteTagged(CodedOutputStream& output, uint32_t tag, int64_t value)
    {
        output.WriteTagAndVarint(tag, protozero::encode_zigzag64(value));
    }

    static void Read(CodedInputStream& input, int32_t& value)
    {
        value = protozero::decode_zigzag32(static_cast<uint32_t>(input.ReadVarint()));
    }

    static void Read(CodedInputStream& input, int64_t& value)
    {
        value = protozero::decode_zigzag64(input.ReadVarint());
    }
};

template <class T>
struct Fixed
{
    static constexpr WireType kWireType = sizeof(T) == 4 ? WireType::Fixed32 : WireType::Fixed64;

    static void Write(CodedOutputStream& output, T value) { output.WriteFixed(value); }
    static void WriteTagged(CodedOutputStream& output, uint32_t tag, T value) { output.WriteTagAndFixed(tag, value); }
    static void Read(CodedInputStream& input, T& value) { value = input.ReadFixed<T>(); }
};

struct String
{
    static constexpr WireType kWireType = WireType::LengthDelimited;

    static void Write(CodedOutputStream& output, const std::string& value) { output.WriteString(value); }
    static void WriteTagged(CodedOutputStream& output, uint32_t tag, const std::string& value)
    {
        output.WriteTagAndString(tag, value);
    }
    static void Read(CodedInputStream& input, std::string& value) { value = input.ReadString(); }
};

struct Message
{
    static constexpr WireType kWireType = WireType::LengthDelimited;

    template <class T>
    static void Write(CodedOutputStream& output, const Ptr<T>& value)
    {
        if constexpr (std::is_final_v<T>) {
            WriteBody(output, output.BeginBlock(), value);
        } else {
            output.WriteMessage(value.Get());
        }
    }

    template <class T>
    static void WriteTagged(CodedOutputStream& output, uint32_t tag, const Ptr<T>& value)
    {
        if constexpr (std::is_final_v<T>) {
            WriteBody(output, output.BeginTaggedBlock(tag), value);
        } else {
            output.WriteVarint(tag);
            output.WriteMessage(value.Get());
        }
    }

    /// The exact class is known, so its body is written without a virtual call, and small ones inline.
    template <class T>
    static void WriteBody(CodedOutputStream& output, size_t start, const Ptr<T>& value)
    {
        if (const T* message = value.Get()) {
            message->T::Encode(output);
        }
        output.EndBlock(start);
    }

    /// Never fills the message that was there: someone else may hold it.
    template <class T>
    static void Read(CodedInputStream& input, Ptr<T>& value)
    {
        value = New<T>();
        input.ReadMessage(*value.Get());
    }
};

using Int32 = Varint;
using Int64 = Varint;
using UInt32 = Varint;
using Bool = Varint;
using Enum = Varint;
using SInt32 = ZigZag;
using SInt64 = ZigZag;
using SFixed64 = Fixed<int64_t>;
using Float = Fixed<float>;
using Double = Fixed<double>;

} // namespace cspb::wire
