#pragma once

#include "protocol/wire/ValueCodecs.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

/// One codec for each shape of field, over a codec for its values. The generated classes are lists of calls to these.
///
/// `Put` writes the whole field at a place and returns the place after it. A field whose room has a bound, `Space`,
/// is written into room that the generated code found for a run of such fields at once; texts, lists and maps find
/// their own. `Read` takes one occurrence, whose tag was already read.
namespace cspb::wire {

template <WireType kWireType>
struct Tagged
{
    static constexpr uint32_t Tag(uint32_t number) { return MakeTag(number, kWireType); }

    template <uint32_t kNumber>
    using TagBytes = ConstantVarint<MakeTag(kNumber, kWireType)>;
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
    /// The room of the field, for a value that is no text. For a message without a bound, that of its tag and length.
    template <uint32_t kNumber, class T>
    static constexpr size_t Space()
    {
        constexpr size_t kValue = MaxValueSize<Value, T>();
        return Single::template TagBytes<kNumber>::kSize + (kValue != 0 ? kValue : PaddedLength::kSize);
    }

    template <uint32_t kNumber, class T>
    static uint8_t* Put(uint8_t* place, CodedOutputStream& output, const T& value)
    {
        using Tag = Single::template TagBytes<kNumber>;
        if (IsDefault(value)) {
            return place;
        }
        if constexpr (std::is_same_v<Value, String>) {
            return String::Put(Tag::Put(output.Ensure(place, Tag::kSize + String::SizeOf(value))), value);
        } else if constexpr (std::is_same_v<Value, Message>) {
            return Message::Put(Tag::Put(place), output, value.Get());
        } else {
            return Value::Put(Tag::Put(place), value);
        }
    }

    /// The same where no room was found beforehand.
    template <uint32_t kNumber, class T>
    static uint8_t* PutAlone(uint8_t* place, CodedOutputStream& output, const T& value)
    {
        if constexpr (!std::is_same_v<Value, String>) {
            place = output.Ensure(place, Space<kNumber, T>());
        }
        return Put<kNumber>(place, output, value);
    }

    template <class T>
    [[gnu::always_inline]] static void Read(CodedInputStream& input, T& value)
    {
        Value::Read(input, value);
    }

    /// The first occurrence where the field comes in its order, before which it holds its default.
    template <class T>
    [[gnu::always_inline]] static void ReadInOrder(CodedInputStream& input, T& value)
    {
        if constexpr (std::is_same_v<Value, Message>) {
            Message::ReadIntoEmpty(input, value);
        } else {
            Value::Read(input, value);
        }
    }

    /// The same for a message whose body `body` reads.
    template <class T, class Body>
    [[gnu::always_inline]] static void ReadInOrder(CodedInputStream& input, T& value, Body body)
    {
        static_assert(std::is_same_v<Value, Message>);
        Message::ReadIntoEmpty(input, value, body);
    }
};

/// A list of texts or messages: one occurrence for each element. A null element is a message that holds nothing.
template <class Value>
struct Repeated : Tagged<Value::kWireType>
{
    template <uint32_t kNumber, class T>
    static uint8_t* Put(uint8_t* place, CodedOutputStream& output, const std::vector<T>& list)
    {
        using Tag = Repeated::template TagBytes<kNumber>;
        if constexpr (std::is_same_v<Value, String>) {
            for (const T& element : list) {
                place = String::Put(Tag::Put(output.Ensure(place, Tag::kSize + String::SizeOf(element))), element);
            }
        } else if constexpr (Message::kBounded<typename T::Type>) {
            constexpr size_t kEach = Tag::kSize + PaddedLength::kSize + T::Type::kMaxSize;
            place = output.Ensure(place, kEach * list.size());
            for (const T& element : list) {
                place = Message::Put(Tag::Put(place), output, element.Get());
            }
        } else {
            for (const T& element : list) {
                place = output.Ensure(place, Tag::kSize + PaddedLength::kSize);
                place = Message::Put(Tag::Put(place), output, element.Get());
            }
        }
        return place;
    }

    /// A list of messages takes room at its first element for as many elements as the rest of the block would hold if
    /// they were all of that element's size: the elements of a list are mostly alike. The guess is bounded by the
    /// input, at most one element for every six bytes, and by `kMostReserved`, so that a short list before a long text
    /// keeps little room that it never fills; a longer list grows from there.
    template <class T>
    [[gnu::always_inline]] static void Read(CodedInputStream& input, std::vector<T>& list)
    {
        if constexpr (std::is_same_v<Value, Message>) {
            if (list.empty()) [[unlikely]] {
                Reserve(input, list);
            }
        }
        T element{};
        if constexpr (std::is_same_v<Value, Message>) {
            Message::ReadIntoEmpty(input, element);
        } else {
            Value::Read(input, element);
        }
        list.push_back(std::move(element));
    }

    template <class T>
    [[gnu::always_inline]] static void ReadInOrder(CodedInputStream& input, std::vector<T>& list)
    {
        Read(input, list);
    }

private:
    static constexpr size_t kMostReserved = 1024;

    template <class T>
    [[gnu::noinline]] static void Reserve(const CodedInputStream& input, std::vector<T>& list)
    {
        list.reserve(std::min(input.Remaining() / (input.NextBlockSize() + 1), kMostReserved));
    }
};

/// A list of numbers: one block, written even if it is empty. Unpacked elements bear another tag and are skipped.
template <class Value>
struct Packed : Tagged<WireType::LengthDelimited>
{
    template <uint32_t kNumber, class T>
    static uint8_t* Put(uint8_t* place, CodedOutputStream& output, const std::vector<T>& list)
    {
        using Tag = TagBytes<kNumber>;
        place = Tag::Put(output.Ensure(place, Tag::kSize + PaddedLength::kSize + Value::kMaxSize * list.size()));
        uint8_t* body = place + PaddedLength::kSize;
        place = body;
        for (const T element : list) {
            place = Value::Put(place, element);
        }
        const auto length = static_cast<size_t>(place - body);
        if (length > PaddedLength::kMax) [[unlikely]] {
            CodedOutputStream::ThrowTooLong(length);
        }
        PaddedLength::Store(body - PaddedLength::kSize, length);
        return place;
    }

    template <class T>
    [[gnu::always_inline]] static void ReadInOrder(CodedInputStream& input, std::vector<T>& list)
    {
        Read(input, list);
    }

    /// The first block of a list tells how many elements it holds, and the list takes room for them at once.
    template <class T>
    static void Read(CodedInputStream& input, std::vector<T>& list)
    {
        const uint8_t* outerLimit = input.BeginBlock();
        if (list.empty()) {
            if constexpr (Value::kWireType == WireType::Varint) {
                list.reserve(input.VarintsLeft());
            } else {
                list.reserve(input.Remaining() / sizeof(T));
            }
        }
        while (!input.AtEnd()) {
            Repeated<Value>::Read(input, list);
        }
        input.EndBlock(outerLimit);
    }
};

/// One block for each pair. An empty block is the pair of two defaults, and it is read as that pair rather than
/// dropped: the sender wrote it, and dropping it would lose an entry such as a reward of day 0.
template <class Key, class Value>
struct Map : Tagged<WireType::LengthDelimited>
{
    static constexpr uint32_t kKeyNumber = 1;
    static constexpr uint32_t kValueNumber = 2;

    template <uint32_t kNumber, class Pairs>
    static uint8_t* Put(uint8_t* place, CodedOutputStream& output, const Pairs& pairs)
    {
        using Tag = TagBytes<kNumber>;
        for (const auto& [key, value] : pairs) {
            place = Tag::Put(output.Ensure(place, Tag::kSize + PaddedLength::kSize));
            const size_t start = output.OffsetOf(place) + PaddedLength::kSize;
            place += PaddedLength::kSize;
            place = Single<Key>::template PutAlone<kKeyNumber>(place, output, key);
            place = Single<Value>::template PutAlone<kValueNumber>(place, output, value);
            output.EndBlock(start, place);
        }
        return place;
    }

    template <class Pairs>
    [[gnu::always_inline]] static void ReadInOrder(CodedInputStream& input, Pairs& pairs)
    {
        Read(input, pairs);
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
        // A key twice fails the decode rather than letting the later pair win: such a map is broken, and either of its
        // values could be the one meant.
        if (!pairs.try_emplace(key, std::move(value)).second) {
            CodedInputStream::Fail("a map holds a key twice");
        }
    }
};

/// A field that holds messages, read where it comes out of the order of its declaration, or repeated: rare, so it takes
/// a call, and the readers of its nested messages are inlined only where the field comes in its order.
template <class Codec, class T>
[[gnu::noinline]] void ReadOutOfOrder(CodedInputStream& input, T& field)
{
    Codec::Read(input, field);
}

/// A message that is freed with the released objects frees those that it alone holds along with it, each straight
/// through its own class, rather than listing them to be freed in turn by the object model; those of the block whose
/// tree is being freed are destroyed where they lie (see `IMessage::FreeHeld`). Only for the fields whose messages can
/// never hold their parent's type, so that the walk is never deeper than the schema.
template <class T>
[[gnu::always_inline]] inline void FreeOwned(Ptr<T>& field)
{
    if (T* message = field.ReleaseToFree()) {
        IMessage::FreeHeld(message);
    }
}

/// Ends a field of a message whose destructor is not run (see `IMessage::FreeHeld`).
template <class T>
[[gnu::always_inline]] inline void Destroy(T& field) noexcept
{
    std::destroy_at(&field);
}

/// Those of a list that are messages of the block whose tree is being walked go in place at once.
template <class T>
void FreeOwned(std::vector<Ptr<T>>& list)
{
    const std::uintptr_t walk = IMessage::WalkTag();
    std::uint64_t freed = 0;
    for (Ptr<T>& element : list) {
        freed += IMessage::EndElementInWalk(element, walk);
    }
    if (freed != 0) {
        IMessage::CountWalked(freed);
    }
}

template <class Pairs>
    requires requires { typename Pairs::mapped_type; }
void FreeOwned(Pairs& pairs)
{
    for (auto& pair : pairs) {
        FreeOwned(pair.second);
    }
}

/// Ends a field that holds messages, for `DestroyFields` in the walk of the block tagged `walk` (see
/// `IMessage::EndInWalk`), and returns how many messages went with it in place.
template <class T>
[[gnu::always_inline]] inline std::uint64_t EndInWalk(Ptr<T>& field, std::uintptr_t walk) noexcept
{
    return IMessage::EndInWalk(field, walk);
}

template <class T>
std::uint64_t EndInWalk(std::vector<Ptr<T>>& list, std::uintptr_t walk) noexcept
{
    std::uint64_t freed = 0;
    for (Ptr<T>& element : list) {
        freed += IMessage::EndElementInWalk(element, walk);
    }
    std::destroy_at(&list);
    return freed;
}

template <class Pairs>
    requires requires { typename Pairs::mapped_type; }
std::uint64_t EndInWalk(Pairs& pairs, std::uintptr_t /*walk*/) noexcept
{
    FreeOwned(pairs);
    std::destroy_at(&pairs);
    return 0;
}

} // namespace cspb::wire
