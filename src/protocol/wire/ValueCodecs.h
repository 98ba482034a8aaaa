#pragma once

#include "protocol/IMessage.h"
#include "protocol/wire/CodedInputStream.h"
#include "protocol/wire/CodedOutputStream.h"
#include "protocol/wire/PaddedLength.h"
#include "protocol/wire/WireType.h"

#include <protozero/varint.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

/// One codec for each type of the schemas. It puts a bare value at a place for which the caller has found room, and
/// reads one; FieldCodecs.h adds the fields' shapes. `kMaxSize` is the room that a value may take, where it has a
/// bound; a put may write scratch bytes beyond the value itself, but never beyond that room.
namespace cspb::wire {

/// The bytes of a varint known when the code is built, such as a tag.
template <uint64_t kValue>
struct ConstantVarint
{
    static constexpr size_t kSize = [] {
        size_t size = 1;
        for (uint64_t rest = kValue; rest >= 0x80; rest >>= 7) {
            ++size;
        }
        return size;
    }();
    static constexpr std::array<uint8_t, kSize> kBytes = [] {
        std::array<uint8_t, kSize> bytes{};
        uint64_t rest = kValue;
        for (size_t i = 0; i + 1 < kSize; ++i, rest >>= 7) {
            bytes[i] = static_cast<uint8_t>(rest | 0x80);
        }
        bytes[kSize - 1] = static_cast<uint8_t>(rest);
        return bytes;
    }();

    static uint8_t* Put(uint8_t* place)
    {
        std::memcpy(place, kBytes.data(), kSize);
        return place + kSize;
    }
};

/// The seven-bit groups of a number below 2^56 spread over the eight bytes of a word, lowest first.
constexpr uint64_t SpreadGroups(uint64_t value)
{
    value = (value & 0x000000000FFFFFFF) | (value & 0x00FFFFFFF0000000) << 4;
    value = (value & 0x00003FFF00003FFF) | (value & 0x0FFFC0000FFFC000) << 2;
    return (value & 0x007F007F007F007F) | (value & 0x3F803F803F803F80) << 1;
}

[[gnu::noinline]] inline uint8_t* PutVeryLongVarint(uint8_t* place, uint64_t value)
{
    while (value >= 0x80) {
        *place++ = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    *place++ = static_cast<uint8_t>(value);
    return place;
}

/// For a number of 8 to 56 bits, by its width: the bytes of its varint, and their continuation bits, which all but
/// the last have.
struct VarintShape
{
    static constexpr auto kSizes = [] {
        std::array<uint8_t, 57> sizes{};
        for (size_t bits = 0; bits < sizes.size(); ++bits) {
            sizes[bits] = static_cast<uint8_t>(bits == 0 ? 1 : (bits + 6) / 7);
        }
        return sizes;
    }();
    static constexpr auto kContinuations = [] {
        std::array<uint64_t, 57> continuations{};
        for (size_t bits = 0; bits < continuations.size(); ++bits) {
            continuations[bits] = 0x8080808080808080 & ((uint64_t{1} << (8 * kSizes[bits] - 8)) - 1);
        }
        return continuations;
    }();
};

/// Takes up to ten bytes of room. Below 2^56, which is every number that is not negative nor huge, the varint is
/// made in a word without a loop and stored as eight bytes.
inline uint8_t* PutVarint(uint8_t* place, uint64_t value)
{
    if (value < 0x80) [[likely]] {
        *place = static_cast<uint8_t>(value);
        return place + 1;
    }
    if (value >= uint64_t{1} << 56) [[unlikely]] {
        return PutVeryLongVarint(place, value);
    }
    const auto bits = static_cast<size_t>(std::bit_width(value));
    const uint64_t word = SpreadGroups(value) | VarintShape::kContinuations[bits];
    std::memcpy(place, &word, sizeof word);
    return place + VarintShape::kSizes[bits];
}

/// Negative numbers are widened with their sign, and so take ten bytes. Reading keeps the low bits.
struct Varint
{
    static constexpr WireType kWireType = WireType::Varint;
    static constexpr size_t kMaxSize = 10;

    template <class T>
    static uint8_t* Put(uint8_t* place, T value)
    {
        return PutVarint(place, static_cast<uint64_t>(static_cast<int64_t>(value)));
    }

    template <class T>
    static void Read(CodedInputStream& input, T& value)
    {
        value = static_cast<T>(input.ReadVarint());
    }
};

/// Always one byte, 0 or 1.
struct Bool
{
    static constexpr WireType kWireType = WireType::Varint;
    static constexpr size_t kMaxSize = 1;

    static uint8_t* Put(uint8_t* place, bool value)
    {
        *place = static_cast<uint8_t>(value);
        return place + 1;
    }

    static void Read(CodedInputStream& input, bool& value) { value = input.ReadVarint() != 0; }
};

struct ZigZag
{
    static constexpr WireType kWireType = WireType::Varint;
    static constexpr size_t kMaxSize = 10;

    static uint8_t* Put(uint8_t* place, int64_t value) { return PutVarint(place, protozero::encode_zigzag64(value)); }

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
    static constexpr size_t kMaxSize = sizeof(T);

    static uint8_t* Put(uint8_t* place, T value)
    {
        static_assert(std::endian::native == std::endian::little);
        std::memcpy(place, &value, sizeof value);
        return place + sizeof value;
    }

    static void Read(CodedInputStream& input, T& value) { value = input.ReadFixed<T>(); }
};

/// Has no bound: the room that a text takes is its length and the varint before it.
struct String
{
    static constexpr WireType kWireType = WireType::LengthDelimited;

    static size_t SizeOf(const std::string& value) { return Varint::kMaxSize + value.size(); }

    static uint8_t* Put(uint8_t* place, const std::string& value)
    {
        place = PutVarint(place, value.size());
        std::memcpy(place, value.data(), value.size());
        return place + value.size();
    }

    static void Read(CodedInputStream& input, std::string& value) { value = input.ReadString(); }
};

/// A message whose class the schema fixes, behind its padded length. A message whose whole tree has a bound has
/// `kMaxSize`: it is written into room that the caller found for it, without checks of its own and without a call
/// where it is small. Any other message finds room for its own fields as it goes, and may grow the buffer, so its
/// start is held as an offset.
struct Message
{
    static constexpr WireType kWireType = WireType::LengthDelimited;

    template <class T>
    static constexpr bool kBounded = requires { T::kMaxSize; };

    /// The padded length and the body, behind a tag that the caller wrote. A null message is one that holds nothing.
    template <class T>
    static uint8_t* Put(uint8_t* place, CodedOutputStream& output, const T* message)
    {
        if constexpr (kBounded<T>) {
            static_assert(T::kMaxSize <= PaddedLength::kMax);
            uint8_t* body = place + PaddedLength::kSize;
            place = message != nullptr ? message->T::WriteFields(body, output) : body;
            const auto length = static_cast<size_t>(place - body);
            if constexpr (T::kMaxSize < 0x80) {
                PaddedLength::StoreShort(body - PaddedLength::kSize, length);
            } else {
                PaddedLength::Store(body - PaddedLength::kSize, length);
            }
            return place;
        } else {
            const size_t start = output.OffsetOf(place) + PaddedLength::kSize;
            place += PaddedLength::kSize;
            if (message != nullptr) {
                place = message->T::WriteFields(place, output);
            }
            output.EndBlock(start, place);
            return place;
        }
    }

    /// Never fills the message that was there: someone else may hold it. The new one lives in the block of the
    /// decoding where there is one. Inlined into the parent's reader, where the field comes in its order.
    template <class T>
    [[gnu::always_inline]] static void Read(CodedInputStream& input, Ptr<T>& value)
    {
        value = nullptr;
        ReadIntoEmpty(input, value);
    }

    /// The same into a field that holds nothing, as every field does where it first comes in its order: the message
    /// was just made, or reset before its decoding.
    template <class T>
    [[gnu::always_inline]] static void ReadIntoEmpty(CodedInputStream& input, Ptr<T>& value)
    {
        ReadIntoEmpty(input, value, [](CodedInputStream& in, T& message) { message.T::ReadFields(in); });
    }

    /// The same with the body read by `body`, such as the fields of a small message inlined into its parent's reader.
    template <class T, class Body>
    [[gnu::always_inline]] static void ReadIntoEmpty(CodedInputStream& input, Ptr<T>& value, Body body)
    {
        T* message = nullptr;
        if (MessageBlock* block = input.NestedBlock()) [[likely]] {
            ::new (static_cast<void*>(&value)) Ptr<T>(IMessage::NewIn<T>(*block));
        } else {
            ::new (static_cast<void*>(&value)) Ptr<T>(New<T>());
        }
        message = value.Get();
        const uint8_t* outerLimit = input.BeginBlock();
        body(input, *message);
        input.EndBlock(outerLimit);
    }

    /// What follows the fields that an inlined reader took in their order: read as the class's own reader reads the
    /// whole body, from where they ended.
    template <class T>
    [[gnu::noinline]] static void ReadRest(CodedInputStream& input, T& message)
    {
        message.T::ReadFields(input);
    }
};

/// The room that a value of the codec may take, its padded length included; 0 where it has no bound.
template <class Value, class T>
constexpr size_t MaxValueSize()
{
    if constexpr (std::is_same_v<Value, Message>) {
        if constexpr (Message::kBounded<typename T::Type>) {
            return PaddedLength::kSize + T::Type::kMaxSize;
        } else {
            return 0;
        }
    } else if constexpr (requires { Value::kMaxSize; }) {
        return Value::kMaxSize;
    } else {
        return 0;
    }
}

using Int32 = Varint;
using Int64 = Varint;
using UInt32 = Varint;
using Enum = Varint;
using SInt32 = ZigZag;
using SInt64 = ZigZag;
using SFixed64 = Fixed<int64_t>;
using Float = Fixed<float>;
using Double = Fixed<double>;

} // namespace cspb::wire
