#pragma once

#include "engine/assets/Asset.h"

#include <string>

namespace engine {

/// The content of a file. It need not be text: `AsBytes(asset->Text)` gives it as it was.
class TextAsset : public Asset
{
public:
    std::string Text;
};

} // namespace engine
