/*
 * Keeps a process-wide registry of baked model names and their folder, filled from a binary list.
 * Init reads the list field by field and passes the result to DoInit, which the query methods then
 * reflect. All methods share the registry returned by State, so queries made before Init see an
 * empty one.
 */
#include "actors/animation/BakedAnimationDataManager.h"

#include "base/bytes/ByteReader.h"
#include "base/log/Log.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/utils/Readers.h"

namespace Q7::ScriptCore {

BakedAnimationDataManager::Registry& BakedAnimationDataManager::State()
{
    static Registry registry;
    return registry;
}

void BakedAnimationDataManager::Init(const std::string& configPath)
{
    Registry& state = State();
    if (state.mInited) {
        return;
    }
    // Set first: a missing or malformed list is not tried again.
    state.mInited = true;
    const QEL::Map::TextStream stream = QEL::Map::MapModuleResourceMgr::LoadTextStream(configPath, true);
    if (!stream) {
        return;
    }
    namespace Utils = QEL::Map::Utils;
    try {
        base::ByteReader reader(*stream);
        // Fields are read in sequence, so values that are not used must still be consumed to reach
        // the next one.
        reader.Read<int32_t>();
        const auto version = reader.Read<int32_t>();
        if (!reader.Read<bool>()) {
            return;
        }
        Utils::ReadStringArray(reader);
        std::string directory = Utils::ReadString(reader);
        const std::vector<std::string> names = Utils::ReadStringArray(reader);
        // This value is unused too, but it is read before DoInit: an exception here, as at any
        // earlier field, leaves the folder and names untouched.
        if (version >= 2) {
            reader.Read<bool>();
        }
        DoInit(std::move(directory), names);
    } catch (const std::exception& error) {
        base::LogError("The list of baked models " + configPath + " is malformed: " + error.what());
    }
}

void BakedAnimationDataManager::DoInit(std::string bakedPrefabDirectory,
                                       const std::vector<std::string>& bakedPrefabNames)
{
    Registry& state = State();
    state.mBakedPrefabDirectory = std::move(bakedPrefabDirectory);
    // The folder is replaced but names accumulate, with duplicates merged. Passing {x, y} after
    // {x} leaves two names. mInited is not set here, so a later Init can still read its list.
    for (const std::string& name : bakedPrefabNames) {
        if (!name.empty()) {
            state.mBakedPrefabNames.insert(name);
        }
    }
}

const std::string& BakedAnimationDataManager::BakedPrefabDirectory()
{
    return State().mBakedPrefabDirectory;
}

bool BakedAnimationDataManager::IsBaked(std::string_view prefabName)
{
    return State().mBakedPrefabNames.contains(std::string(prefabName));
}

int BakedAnimationDataManager::BakedPrefabCount()
{
    return static_cast<int>(State().mBakedPrefabNames.size());
}

void BakedAnimationDataManager::Reset()
{
    // A fresh registry also clears mInited, which is what lets Init read again.
    State() = {};
}

} // namespace Q7::ScriptCore
