#pragma once

#include "base/bytes/ByteReader.h"
#include "base/math/Bounds.h"
#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "base/math/Quaternion.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "base/math/Vector3Int.h"
#include "base/math/Vector4.h"
#include "base/object/Ptr.h"
#include "map/Fwd.h"
#include "map/utils/Version.h"

#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {
class PropertyDatas;
} // namespace QEL::Map

/// The little-endian readers of every map file. Each leaves the reader after its value.
///
/// A count of elements comes before every text, array, list and curve. One that cannot fit in the bytes left, or is
/// negative for anything but a text, throws `base::FormatError` before anything is allocated for it.
namespace QEL::Map::Utils {

/// A count below 1 gives the empty text.
std::string ReadString(ByteReader& reader);
Version ReadVersion(ByteReader& reader);
Vector2 ReadVector2(ByteReader& reader);
Vector3 ReadVector3(ByteReader& reader);
Vector4 ReadVector4(ByteReader& reader);
Quaternion ReadQuaternion(ByteReader& reader);
Color ReadColor(ByteReader& reader);
Color32 ReadColor32(ByteReader& reader);
Vector2Int ReadVector2Int(ByteReader& reader);
Vector3Int ReadVector3Int(ByteReader& reader);
/// Stored as its lowest and highest corner.
Rect ReadRect(ByteReader& reader);
/// Stored as two opposite corners, in either order.
Bounds ReadBounds(ByteReader& reader);

std::vector<int32_t> ReadIntArray(ByteReader& reader);
std::vector<std::string> ReadStringArray(ByteReader& reader);
std::vector<Color32> ReadColor32Array(ByteReader& reader);
std::vector<Vector2> ReadVector2Array(ByteReader& reader);
std::vector<Vector3> ReadVector3Array(ByteReader& reader);
std::vector<Vector2Int> ReadVector2IntArray(ByteReader& reader);
std::vector<Vector3Int> ReadVector3IntArray(ByteReader& reader);
std::vector<Quaternion> ReadQuaternionArray(ByteReader& reader);

// The lists are stored as the arrays are.
std::vector<std::string> ReadStringList(ByteReader& reader);
std::vector<Vector2> ReadVector2List(ByteReader& reader);
std::vector<Vector3> ReadVector3List(ByteReader& reader);
std::vector<Vector2Int> ReadVector2IntList(ByteReader& reader);

/// None, not an empty array, for a count of 0.
std::optional<std::vector<float>> ReadFloatArray(ByteReader& reader);

/// The keys with their weights and weighted mode, then the two wrap modes.
Curve ReadAnimationCurve(ByteReader& reader);

/// Typed properties with the hashes of their names. An entry of an unknown type is skipped after its name.
Ptr<PropertyDatas> ReadProperties(ByteReader& reader);

} // namespace QEL::Map::Utils
