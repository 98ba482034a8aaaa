#pragma once

#include "core/singleton/QELProjectSetting.h"
#include "engine/audio/SoundBank.h"

#include <vector>

namespace QEL {

/// The sound banks that stay loaded while the game runs.
class AudioConfig : public QELProjectSetting
{
public:
    std::vector<Ptr<SoundBank>> Banks;
};

} // namespace QEL
