/*
 * Keeps the unsigned CRC-32 bits in an int, so ids can be negative.
 */
#include "engine/animation/NameHash.h"

#include "base/crypto/Hash.h"

namespace engine {

NameHash::NameHash(std::string_view name) : Value(static_cast<int>(base::Crc32(base::AsBytes(name)))) {}

} // namespace engine
