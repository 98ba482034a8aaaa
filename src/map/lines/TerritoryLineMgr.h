#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "map/Fwd.h"
#include "map/lines/LodTerritoryLine.h"

#include <string>
#include <vector>

namespace QEL::Map {

/// Makes territory lines from their template and keeps them: strategic ones under the shared root "AllLine", which
/// `TerritoryMgr` gives, tactical ones wherever their owner puts them. Main thread only.
class TerritoryLineMgr
{
public:
    static constexpr const char* TerritoryLineName = "TerritoryLineName";

    static TerritoryLineMgr& GetInstance();

    /// An empty key takes the next number, "0" first.
    Ref<Node> CreateLine(std::string key, std::vector<Vector2> posArray, std::vector<Vector2> duplicatePos, Color color,
                         LodTerritoryLine::LineType lineType, int64_t id, bool isStrategic = false);
    /// Destroys the strategic line of that key now.
    void ClearLine(const std::string& key);
    /// Destroys every strategic line with their root now, and numbers from "0" again.
    void ClearAllLine();
    void SetVisible(bool visible);

    /// Forgets the lines and the template.
    void Reset();

private:
    std::vector<Ref<Node>> mTacticalLineList;
    std::vector<Ref<Node>> mStrategicLineList;
    int32_t lineIdx = 0;
    Ref<Node> objClone;
};

/// The game's door to the territory lines, and the root that the strategic ones stand under. Main thread only.
class TerritoryMgr
{
public:
    static Ref<Node> CreateTerritoryLineFast(std::string key, std::vector<Vector2> linePos,
                                             std::vector<Vector2> duplicatePos, Color lineColor,
                                             LodTerritoryLine::LineType lineType, int64_t id);
    static void ClearAllLine();
    static void ClearLine(const std::string& key);
    static void SetVisible(bool visible);

    /// "AllLine", a little above the ground under "AllTerritoryLine"; both are made when missing.
    static Ref<Node> TerritoryLineRoot();
    static void SetTerritoryLineRoot(const Ref<Node>& root);
    /// "AllLine" if it exists, without making it.
    static Ref<Node> existingLineRoot();
};

} // namespace QEL::Map
