/*
 * Converts values written in a short form into the stored data of their type, by way of a table
 * that pairs types with readers. `ConvertShorthand` looks up the type and runs its reader, while
 * `TakesWholeList` tells whether a list stands for one value of a type.
 */
#include "baker/convert/Shorthands.h"

#include "baker/convert/MathValues.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3Int.h"
#include "base/text/Parse.h"
#include "engine/reflect/DataWriter.h"

#include <algorithm>
#include <array>

namespace baker {

namespace {

struct Shorthand
{
    // Types are told apart by the address of their `kValueType`, not by its contents.
    const ValueType* Type;
    Data (*Convert)(const Source& value);
};

// The reader is a template argument, so the inner lambda captures nothing and can become a plain
// function pointer in a constant table.
template <class T, auto Read>
constexpr Shorthand ReadBy()
{
    return {&kValueType<T>, [](const Source& value) { return ToData<T>(Read(value)); }};
}

// Readers with an optional second parameter are wrapped in lambdas, as a function pointer doesn't
// carry default arguments.
constexpr std::array kShorthands = {
    ReadBy<Vector2, [](const Source& value) { return ReadVector2(value); }>(),
    ReadBy<Vector3, [](const Source& value) { return ReadVector3(value); }>(),
    ReadBy<Vector4, [](const Source& value) { return ReadVector4(value); }>(),
    ReadBy<Quaternion, [](const Source& value) { return ReadRotation(value); }>(),
    ReadBy<Color, [](const Source& value) { return ReadColor(value); }>(),
    ReadBy<Color32, [](const Source& value) { return ReadColor(value); }>(),
    ReadBy<std::vector<Keyframe>, ReadKeyframes>(),
    ReadBy<std::vector<GradientKey>, ReadGradientKeys>(),
};

const Shorthand* FindShorthand(const ValueType& type)
{
    const auto found = std::ranges::find(kShorthands, &type, &Shorthand::Type);
    return found == kShorthands.end() ? nullptr : &*found;
}

} // namespace

std::optional<Data> ConvertShorthand(const ValueType& type, const Source& value)
{
    const Shorthand* shorthand =
        type.Kind == ValueKind::Record || type.Kind == ValueKind::List ? FindShorthand(type) : nullptr;
    // An empty result means that no short form applies. A map spells out the fields by name and is
    // left to the caller; a malformed short value is reported by its reader instead.
    if (shorthand == nullptr || value.IsMap()) {
        return std::nullopt;
    }
    return shorthand->Convert(value);
}

// For a vector, rotation or colour the list must consist of numbers: [1, 0, 0] is one colour, but
// [red, blue] is not. Curves, gradients and list types take any list, and other records take none.
bool TakesWholeList(const ValueType& type, const Source& list)
{
    const auto isNumber = [](const Source& item) { return item.IsScalar() && TryParse<double>(item.Text()); };
    if (type.Kind == ValueKind::Record && *type.Id != typeid(Curve) && *type.Id != typeid(Gradient)) {
        const bool isVector =
            FindShorthand(type) != nullptr || *type.Id == typeid(Vector2Int) || *type.Id == typeid(Vector3Int);
        return isVector && std::ranges::all_of(list.Items(), isNumber);
    }
    return type.Kind == ValueKind::List || type.Kind == ValueKind::Record;
}

} // namespace baker
