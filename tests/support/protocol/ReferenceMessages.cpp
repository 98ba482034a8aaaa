/*
 * Builds libprotobuf's dynamic message for a protocol type, fills it from a seed and turns it into
 * bytes. NewSeededReference takes an empty message from NewReference and has a Seeder walk its
 * fields by reflection, descending into nested messages. The schema and the message factory are
 * shared and live until the process ends, since the messages depend on them. One random sequence
 * feeds a whole message, so the order of the draws is part of the result.
 */
#include "support/protocol/ReferenceMessages.h"

#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <array>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

namespace test {
namespace {

namespace pb = google::protobuf;
using Field = pb::FieldDescriptor;

// Each value takes the next numbers of one sequence. An added, dropped or reordered draw therefore
// changes every value after it for the same seed.
class Seeder
{
public:
    explicit Seeder(uint64_t seed) : m_Random(seed) {}

    // Calls itself through PutValue for message fields and has no depth limit, so the fields
    // walked must not lead back to the same type.
    void Fill(pb::Message& message)
    {
        for (const Field* field : protogen::WireFieldsOf(*message.GetDescriptor())) {
            // Below(3) is 0 to 2, so a list or map gets one to three entries and is never empty.
            const uint64_t count = field->is_repeated() ? 1 + Below(3) : 1;
            for (uint64_t i = 0; i < count; ++i) {
                if (field->is_map()) {
                    AddPair(message, *field, i);
                } else {
                    PutValue(message, *field);
                }
            }
        }
    }

private:
    // `limit` must not be zero. The standard fixes the engine's output but not that of its
    // distributions, so a plain remainder gives the same values with every standard library.
    uint64_t Below(uint64_t limit) { return m_Random() % limit; }

    // Of every varint length and both signs, and now and then zero or an end of the range.
    template <class T>
    T Integer()
    {
        // For an unsigned type the minimum is zero too, so zero then takes two of the three
        // places.
        constexpr std::array<T, 3> kEdges{0, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
        if (Below(8) == 0) {
            return kEdges.at(Below(kEdges.size()));
        }
        const auto bits = static_cast<T>(m_Random());
        // The shift is 0 to one less than the width, which spreads the magnitudes. It keeps the
        // sign: an int32_t shifted by 28 ends between -8 and 7.
        return bits >> Below(8 * sizeof(T));
    }

    // Exact as a float and as decimal text.
    float Fraction() { return static_cast<float>(static_cast<int>(Below(200000)) - 100000) / 8; }

    // Up to some 200 bytes, so that lengths of two bytes occur.
    std::string Text()
    {
        constexpr std::array kPieces{"a", "Z", " ", "\"", "\n", "é", "海", "🌊", "a longer stretch of plain words"};
        std::string text;
        // One text in four has 40 pieces, the others 0 to 5. The nine pieces take 45 bytes in
        // UTF-8, 5 on average, so 40 of them come to about 200, past the 127 that a one-byte
        // length can hold.
        for (uint64_t left = Below(4) == 0 ? 40 : Below(6); left > 0; --left) {
            text += kPieces.at(Below(kPieces.size()));
        }
        return text;
    }

    // Keys differ by their index, and the first is the default.
    void AddPair(pb::Message& message, const Field& field, uint64_t index)
    {
        // To reflection a map is a repeated field of pair messages, each with a key and a value
        // field.
        pb::Message& pair = *message.GetReflection()->AddMessage(&message, &field);
        const Field* key = pair.GetDescriptor()->map_key();
        const pb::Reflection& access = *pair.GetReflection();
        if (key->cpp_type() == Field::CPPTYPE_STRING) {
            // Gives "", "k" and "kk" for the indices 0, 1 and 2.
            access.SetString(&pair, key, std::string(index, 'k'));
        } else if (key->cpp_type() == Field::CPPTYPE_INT32) {
            access.SetInt32(&pair, key, static_cast<int32_t>(index) * -1000);
        } else {
            // Gives 0, 2^40 and 2^41, beyond 32 bits from the second on. Reflection insists on the
            // exact field type, so a key that gets here must be a signed 64-bit one.
            access.SetInt64(&pair, key, static_cast<int64_t>(index << 40));
        }
        PutValue(pair, *pair.GetDescriptor()->map_value());
    }

    template <class T>
    using Setter = void (pb::Reflection::*)(pb::Message*, const Field*, T) const;

    void PutValue(pb::Message& message, const Field& field)
    {
        using R = pb::Reflection;
        const R& access = *message.GetReflection();
        // T is deduced from the value and from both member pointers, which must agree. That is why
        // the double case casts what Fraction returns.
        const auto put = [&]<class T>(T value, Setter<T> set, Setter<T> add) {
            (access.*(field.is_repeated() ? add : set))(&message, &field, value);
        };
        switch (field.cpp_type()) {
        case Field::CPPTYPE_INT32:
            return put(Integer<int32_t>(), &R::SetInt32, &R::AddInt32);
        case Field::CPPTYPE_INT64:
            return put(Integer<int64_t>(), &R::SetInt64, &R::AddInt64);
        case Field::CPPTYPE_UINT32:
            return put(Integer<uint32_t>(), &R::SetUInt32, &R::AddUInt32);
        case Field::CPPTYPE_UINT64:
            return put(Integer<uint64_t>(), &R::SetUInt64, &R::AddUInt64);
        case Field::CPPTYPE_BOOL:
            return put(Below(4) != 0, &R::SetBool, &R::AddBool);
        case Field::CPPTYPE_FLOAT:
            return put(Fraction(), &R::SetFloat, &R::AddFloat);
        case Field::CPPTYPE_DOUBLE:
            return put(static_cast<double>(Fraction()), &R::SetDouble, &R::AddDouble);
        case Field::CPPTYPE_STRING:
            return put(Text(), &R::SetString, &R::AddString);
        case Field::CPPTYPE_ENUM:
            return put(EnumValue(*field.enum_type()), &R::SetEnumValue, &R::AddEnumValue);
        case Field::CPPTYPE_MESSAGE:
            return Fill(field.is_repeated() ? *access.AddMessage(&message, &field)
                                            : *access.MutableMessage(&message, &field));
        }
    }

    // Picks by position among the declared values, not by number, so gaps in the numbering never
    // yield an undeclared value.
    int EnumValue(const pb::EnumDescriptor& type)
    {
        return type.value(static_cast<int>(Below(type.value_count())))->number();
    }

    std::mt19937_64 m_Random;
};

} // namespace

const protogen::Schema& ProtocolSchema()
{
    // Built on the first call and kept, so descriptors found in its pool stay valid between calls.
    static const protogen::Schema schema(Q7_PROTOCOL_DESCRIPTORS);
    return schema;
}

Reference NewReference(const cspb::MessageType& type)
{
    const pb::Descriptor* descriptor = ProtocolSchema().Pool().FindMessageTypeByName(std::string(type.FullName));
    if (descriptor == nullptr) {
        throw std::out_of_range(std::string(type.FullName) + " is in no schema");
    }
    // A dynamic message must not outlive its factory, hence the static. ProtocolSchema() has
    // already run above, so the schema is built before the factory and destroyed after it.
    static pb::DynamicMessageFactory factory;
    return Reference(factory.GetPrototype(descriptor)->New());
}

Reference NewSeededReference(const cspb::MessageType& type, uint32_t seed)
{
    Reference message = NewReference(type);
    // The type's id fills the high half and the seed the low one, so types differ under the same
    // seed: id 5 with seed 1 gives 0x500000001.
    Seeder(uint64_t{type.Id} << 32 | seed).Fill(*message);
    return message;
}

base::Bytes Serialize(const pb::Message& message)
{
    std::string bytes;
    {
        pb::io::StringOutputStream sink(&bytes);
        pb::io::CodedOutputStream output(&sink);
        // Writes map entries in key order. Without it their order may vary, and equal messages
        // could give different bytes.
        output.SetSerializationDeterministic(true);
        message.SerializeToCodedStream(&output);
    }
    // Read only after the block above: the coded stream hands back its unused buffer space when
    // destroyed, and until then the string may be too long.
    return base::ToBytes(bytes);
}

} // namespace test
