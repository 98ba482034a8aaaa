#pragma once

#include "actors/actor/SpeedControlType.h"
#include "actors/acts/ActData.h"
#include "engine/assets/Asset.h"

#include <map>
#include <string>
#include <vector>

namespace Q7::ScriptCore {

/// One act set as designers author it: its acts, in authoring order. Started by its asset name.
class ActSetData : public Asset
{
public:
    /// With which speed factor the set's animation acts play.
    SpeedControlType speedControlType = SpeedControlType::Constant;
    std::vector<Ptr<ActData>> actDataList;

    // Built by `Initialize` from the enabled data.
    std::vector<Ptr<ActData>> staticTimeTriggerActs;                           ///< sorted by time
    std::map<std::string, std::vector<Ptr<ActData>>> dynamicTimeTriggerActs;   ///< each sorted by offset
    std::map<ActEventTriggerType, std::vector<Ptr<ActData>>> eventTriggerActs; ///< in authoring order

    /// Builds the three trigger collections. Once per loaded set.
    void Initialize();
    void Dispose();
};

/// One entry of the list of act sets to load.
struct ActAsset
{
    std::string path;
    bool excluded = false;
};

/// The act sets that the act manager loads at start-up, in order.
class ActAssetFilter : public Asset
{
public:
    std::vector<ActAsset> assets;
    /// The folder the list was gathered from; not read at run time.
    std::string path;
};

} // namespace Q7::ScriptCore
