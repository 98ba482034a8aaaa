#pragma once

#include "core/quality/RenderQuality.h"
#include "core/singleton/QELProjectSetting.h"

#include <map>
#include <string>

namespace QEL {

/// Which named rendering variant belongs to each quality level.
class QualityConfig : public QELProjectSetting
{
public:
    std::string defaultVariant;
    std::map<RenderQuality, std::string> VariantMap;
};

} // namespace QEL
