#pragma once

#include "assets/Fwd.h"
#include "base/bytes/Bytes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace QEL::AssetSystem {

/// The objects of an MS-NRBF stream as plain data: texts, arrays, and instances whose members are 32-bit integers or
/// other objects. Nothing is ever made of the class names in it.
struct NrbfGraph
{
    struct Reference
    {
        int32_t Id = 0;
    };

    /// Null, a number or an object.
    using Value = std::variant<std::monostate, int32_t, Reference>;

    struct Member
    {
        std::string Name;
        bool IsNumber = false;
    };

    struct Class
    {
        std::string Name;
        std::string Library; ///< Without its version; empty for a system class.
        std::vector<Member> Members;
    };

    struct Instance
    {
        std::shared_ptr<const Class> Type;
        std::vector<Value> Values; ///< One for each member.
    };

    struct Array
    {
        int32_t Length = 0;
        /// By index, without the nulls: a few bytes can announce billions of those.
        std::map<int32_t, Reference> Elements;
    };

    /// Throws `FormatError` for a stream that is damaged or uses more of the format. It allocates only for bytes that
    /// are there.
    static NrbfGraph Read(ByteSpan stream);

    int32_t RootId = 0;
    std::unordered_map<int32_t, std::variant<std::string, Instance, Array>> Objects;
};

} // namespace QEL::AssetSystem
