/*
 * Converts between wire bytes and hexadecimal text, and builds the bytes of a sample city scene.
 */
#include "support/protocol/WireBytes.h"

#include "base/object/Ref.h"
#include "protocol/messages/city.h"

#include <fmt/ranges.h>

#include <cstdint>
#include <sstream>

namespace test {

base::Bytes FromHex(const std::string& text)
{
    base::Bytes bytes;
    std::istringstream stream(text);
    // Stops at the end of the text or at the first word that is not hexadecimal. "08 96 01" gives
    // three bytes; a larger number keeps its low eight bits.
    for (unsigned value = 0; stream >> std::hex >> value;) {
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

std::string Encoded(const cspb::IMessage& message)
{
    return fmt::format("{:02X}", fmt::join(message.ToBytes(), " "));
}

base::Bytes CityOfUnits(int count, int first)
{
    // The lambda's scope drops the city and its units before FreeReleasedObjects runs below; only
    // the bytes leave it.
    base::Bytes bytes = [&] {
        cspb::OnlineCitySceneNtf city;
        for (int i = first; i < first + count; ++i) {
            const base::Ptr<cspb::CityUnitInfo> unit = city.units.emplace_back(base::New<cspb::CityUnitInfo>());
            unit->unitID = 5'000'000'000 + i;
            unit->property = base::New<cspb::CityPropertyUnion>();
            unit->property->building = base::New<cspb::CityBuildingProp>();
            unit->property->building->level = 1 + i;
            unit->pos = base::New<cspb::Coord>();
            unit->pos->X = 10 * i;
        }
        return city.ToBytes();
    }();
    base::FreeReleasedObjects();
    return bytes;
}

} // namespace test
