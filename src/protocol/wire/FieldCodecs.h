#pragma once

#include "protocol/wire/ValueCodecs.h"

#include <cstdint>
#include <utility>
#include <vector>

/// One codec for each shape of field, over a codec for its values. The generated classes are lists of calls to these.
/// Write puts out the whole field; Read takes one occurrence, whose tag was already read.
namespace cspb::wire {

template <WireType kWireType>
struct Tagged
{
    static constexpr uint32_t Tag(uint32_t number) { return MakeTag(number, kWireType); }
};

/// Containers are emptied and keep their memory.
template <class T>
void Reset(T& field)
{
    if constexpr (requires { field.clear(); }) {
        field.clear();
    } else {
        field = {};
    }
}

/// Negative zero counts as zero, and NaN does not.
template <class T>
bool IsDefault(const T& value)
{
    if constexpr (requires { value.empty(); }) {
        return value.empty();
    } else {
        return !static_cast<bool>(value);
    }
}

/// Left out while it has its default. A later occurrence replaces an earlier one, for a message too.
template <class Value>
struct Single : Tagged<Value::kWireType>
{
    template <class T>
    static void Write(CodedOutputStream& output, uint32_t number, const T& value)
    {
        if (!IsDefault(value)) {
            Value::WriteTagged(output, Single::Tag(number), value);
        }
    }

    template <class T>
    static void Read(CodedInputStream& input, T& value)
    {
        Value::Read(input, value);
    }
};

/// A list of texts or messages: one occurrence for each element.
template <class Value>
struct Repeated : Tagged<Value::kWireType>
{
    template <class T>
    static void Write(CodedOutputStream& output, uint32_t number, const std::vector<T>& list)
    {
        for (const T& element : list) {
            Value::WriteTagged(output, Repeated::Tag(number), element);
        }
    }

    template <class T>
    static void Read(CodedInputStream& input, std::vector<T>& list)
    {
        T element{};
        Value::Read(input, element);
        list.push_back(std::move(element));
    }
};

/// A list of numbers: one block, written even if it is empty. Unpacked elements bear another tag and are skipped.
template <class Value>
struct Packed : Tagged<WireType::LengthDelimited>
{
    template <class T>
    static void Write(CodedOutputStream& output, uint32_t number, const std::vector<T>& list)
    {
        const size_t start = output.BeginTaggedBlock(Tag(number));
        for (const T element : list) {
            Value::Write(output, element);
        }
        output.EndBlock(start);
    }

    template <class T>
    static void Read(CodedInputStream& input, std::vector<T>& list)
    {
        const uint8_t* outerLimit = input.BeginBlock();
        while (!input.AtEnd()) {
            Repeated<Value>::Read(input, list);
        }
        input.EndBlock(outerLimit);
    }
};

/// One block for each pair. An empty block is the pair of two defaults.
template <class Key, class Value>
struct Map : Tagged<WireType::LengthDelimited>
{
    static constexpr uint32_t kKeyNumber = 1;
    static constexpr uint32_t kValueNumber = 2;

    template <class Pairs>
    static void Write(CodedOutputStream& output, uint32_t number, const Pairs& pairs)
    {
        for (const auto& [key, value] : pairs) {
            const size_t start = output.BeginTaggedBlock(Tag(number));
            Single<Key>::Write(output, kKeyNumber, key);
            Single<Value>::Write(output, kValueNumber, value);
            output.EndBlock(start);
        }
    }

    template <class Pairs>
    static void Read(CodedInputStream& input, Pairs& pairs)
    {
        typename Pairs::key_type key{};
        typename Pairs::mapped_type value{};
        const uint8_t* outerLimit = input.BeginBlock();
        while (const uint32_t tag = input.ReadTag()) {
            if (tag == Single<Key>::Tag(kKeyNumber)) {
                Key::Read(input, key);
            } else if (tag == Single<Value>::Tag(kValueNumber)) {
                Value::Read(input, value);
            } else {
                input.SkipLastField(tag);
            }
        }
        input.EndBlock(outerLimit);
        if (!pairs.try_emplace(key, std::move(value)).second) {
            CodedInputStream::Fail("a map holds a key twice");
        }
    }
};

} // namespace cspb::wire
