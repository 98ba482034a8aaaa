#include "sdk/device/DeviceServices.h"

#include "base/object/Immortal.h"

namespace ZUB {

DeviceServices& DeviceServices::Current()
{
    const auto& installed = Immortal<std::shared_ptr<DeviceServices>>();
    return installed ? *installed : Immortal<DeviceServices>();
}

void DeviceServices::Install(std::shared_ptr<DeviceServices> services)
{
    Immortal<std::shared_ptr<DeviceServices>>() = std::move(services);
}

} // namespace ZUB
