#pragma once

#include "base/object/Ptr.h"
#include "engine/assets/Asset.h"

#include <vector>

namespace engine {

class Texture2D;

/// A silent film: pictures shown one after another.
class VideoClip : public Asset
{
public:
    std::vector<Ptr<Texture2D>> Frames;
    float FrameRate = 12;

    double Length() const { return static_cast<double>(Frames.size()) / FrameRate; }
};

} // namespace engine
