/*
 * Forwards quality queries to one shared provider, which can be replaced at run time.
 */
#include "map/utils/QualityControl.h"

namespace QEL::Map {

void QualityControl::SetImpl(std::shared_ptr<IQualityControl> impl)
{
    mImpl = std::move(impl);
}

int32_t QualityControl::GetCurrentQuality()
{
    return mImpl ? mImpl->GetCurrentQuality() : -1;
}

} // namespace QEL::Map
