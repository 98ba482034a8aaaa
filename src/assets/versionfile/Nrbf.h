#pragma once

#include <cstdint>
#include <string_view>

/// The constants of MS-NRBF, the published object format of version files, as far as a list of assets can use them.
namespace QEL::AssetSystem::Nrbf {

enum class Record : uint8_t
{
    Header = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    String = 6,
    Array = 7,
    MemberReference = 9,
    Null = 10,
    MessageEnd = 11,
    Library = 12,
    NullMultiple256 = 13,
    NullMultiple = 14,
};

enum class MemberType : uint8_t
{
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
};

constexpr uint8_t kInt32Primitive = 8;
constexpr uint8_t kSingleDimensionArray = 0;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;

constexpr std::string_view kListClass = "System.Collections.Generic.List`1";
constexpr std::string_view kItemClass = "QEL.AssetSystem.AssetItem";
constexpr std::string_view kItemLibrary = "com.qel.assetsystem";

} // namespace QEL::AssetSystem::Nrbf
