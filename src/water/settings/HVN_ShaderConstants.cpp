/*
 * Gives each group of property ids its one shared instance. The first call to a group's I() builds
 * that whole group in a function-local static; later calls return the same object, so callers may
 * keep the reference while the program runs.
 */
#include "water/settings/HVN_ShaderConstants.h"

namespace HVN {

const HVN_ShaderConstants_PlatformSpecific::CopyColorID& HVN_ShaderConstants_PlatformSpecific::CopyColorID::I()
{
    static const CopyColorID ids;
    return ids;
}

const HVN_ShaderConstants::FlowmapID& HVN_ShaderConstants::FlowmapID::I()
{
    static const FlowmapID ids;
    return ids;
}

const HVN_ShaderConstants::ShorelineID& HVN_ShaderConstants::ShorelineID::I()
{
    static const ShorelineID ids;
    return ids;
}

const HVN_ShaderConstants::WaterID& HVN_ShaderConstants::WaterID::I()
{
    static const WaterID ids;
    return ids;
}

const HVN_ShaderConstants::ReflectionsID& HVN_ShaderConstants::ReflectionsID::I()
{
    static const ReflectionsID ids;
    return ids;
}

} // namespace HVN
