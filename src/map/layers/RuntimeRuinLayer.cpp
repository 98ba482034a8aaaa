/*
 * Parses a binary ruin file in the constructor into a table keyed by ruin name, which the lookups
 * then read without touching the file again. Templates come first in the file and each ruin names
 * one by index, so the template list must be complete before the first ruin is read. Ruins share
 * ownership of their template with that list. A parse error empties both containers, so a caller
 * sees either the whole file or nothing.
 */
#include "map/layers/RuntimeRuinLayer.h"

#include "core/log/D.h"
#include "map/core/MapStreams.h"
#include "map/utils/Readers.h"

namespace QEL::Map {

RuntimeRuinLayer::RuntimeRuinLayer(const std::string& filePath, const MapStreams* streams)
{
    const TextStream stream = MapStreams::Open(streams, filePath);
    if (!stream) {
        return;
    }
    try {
        ByteReader reader(*stream);
        // The value is dropped, but it must be read to bring the reader to the template count.
        reader.ReadInt32();
        // A template takes at least its two texts' counts and a colour; a ruin at least 52 bytes.
        const size_t templates = reader.ReadCount(24);
        for (size_t i = 0; i < templates; ++i) {
            auto ruinTemplate = std::make_shared<RuntimeRuinTemplate>();
            ruinTemplate->objectType = Utils::ReadString(reader);
            ruinTemplate->color = Utils::ReadColor(reader);
            ruinTemplate->prefabPath = Utils::ReadString(reader);
            mRuinTemplates.push_back(std::move(ruinTemplate));
        }
        // The 52 bytes are 12 for the position, 12 for the scale, 16 for the rotation, and 4 each
        // for the template index, the name's count and the custom ID.
        const size_t ruins = reader.ReadCount(52);
        for (size_t i = 0; i < ruins; ++i) {
            RuntimeRuinData ruin;
            ruin.position = Utils::ReadVector3(reader);
            ruin.scale = Utils::ReadVector3(reader);
            ruin.rotation = Utils::ReadQuaternion(reader);
            const int32_t templateIndex = reader.ReadInt32();
            // With three templates only 0 to 2 pass. The throw also discards the ruins read so
            // far.
            if (templateIndex < 0 || static_cast<size_t>(templateIndex) >= mRuinTemplates.size()) {
                throw FormatError("ruin " + std::to_string(i) + " names template " + std::to_string(templateIndex) +
                                  " of " + std::to_string(mRuinTemplates.size()));
            }
            ruin.ruinTemplate = mRuinTemplates[static_cast<size_t>(templateIndex)];
            ruin.name = Utils::ReadString(reader);
            ruin.customID = reader.ReadInt32();
            // Tested only after the ruin's last field, so that skipping it leaves the reader at
            // the next ruin.
            if (mRuins.contains(ruin.name)) {
                D::Error("the ruin file {0} names the ruin {1} twice; the first stays", filePath, ruin.name);
                continue;
            }
            // A separate copy for the key, so the stored ruin keeps its own name.
            std::string name = ruin.name;
            mRuins.emplace(std::move(name), std::move(ruin));
        }
    } catch (const std::exception& error) {
        D::Error("the ruin file {0} is damaged: {1}", filePath, error.what());
        mRuins.clear();
        mRuinTemplates.clear();
    }
}

const RuntimeRuinLayer::RuntimeRuinData* RuntimeRuinLayer::GetRuinData(const std::string& name) const
{
    const auto found = mRuins.find(name);
    // The pointer leads into the table and holds while this object lives, as no method changes the
    // table after construction.
    return found == mRuins.end() ? nullptr : &found->second;
}

Vector3 RuntimeRuinLayer::GetRuinPosition(const std::string& name) const
{
    if (const RuntimeRuinData* ruin = GetRuinData(name)) {
        return ruin->position;
    }
    D::Error("ruin not found: {0}", name);
    // Zero can also be a real position; GetRuinData tells the two cases apart.
    return Vector3::Zero;
}

} // namespace QEL::Map
