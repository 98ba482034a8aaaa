#pragma once

#include "script/worldmap/RMapEntity.h"

#include <memory>
#include <string>

namespace QEL::Map {
class CityLODManager;
class MarchLine;
} // namespace QEL::Map

namespace Q7::ScriptCore {

/// The model of a unit of the world map, made from its template under the map's root and placed at the unit's
/// position; it goes with the entity, or with the map root when the map is left first. Main thread only.
class RMapModelEntity : public RMapEntity
{
public:
    void OnInit() override;
    void OnRefresh() override;
    void OnDestroy() override;

    const Ref<Node>& model() const { return m_Model; }

protected:
    /// Sets the detail levels of a model just made up; the model is in place.
    virtual void SetUpModel(const Ref<Node>& model) = 0;
    /// Takes them down before the model goes.
    virtual void TakeDownModel(const Ref<Node>& /*model*/) {}

private:
    Ref<Node> m_Model;
    std::string m_ModelPath;
};

/// A player's city: a walled group of buildings whose houses grow, give way and hide as the camera rises, while the
/// keep slides to the middle. Its level picks its size.
class RMapPlayerCity final : public RMapModelEntity
{
public:
    /// One size of city: its template under the map's folder and the half width of its walled square.
    struct Size
    {
        const char* templatePath;
        float radius;
    };

    /// The size of a city of that level: the sample world's three, by level; a higher level takes the largest, a
    /// level below 1 the smallest.
    static const Size& SizeOfLevel(int level);

    std::string GetAssetPath() override;
    Ref<QEL::Map::CityLODManager> city() const;
    /// Sets up the detail levels of a city made from a template of that radius and put in place: every building's
    /// control, the wall, the keep's slide from its place to the middle of the deck, the decorations. False, logged,
    /// for a model that is no city.
    static bool SetUpCity(const Ref<Node>& model, bool playerOwned, float radius);

protected:
    void SetUpModel(const Ref<Node>& model) override;
};

/// A resource site: a main building with the huts around it, each keeping its size on screen.
class RMapResourceSite final : public RMapModelEntity
{
public:
    static constexpr const char* kTemplate = "Building/AllianceStation/AllianceStation.prefab";

    std::string GetAssetPath() override;

protected:
    void SetUpModel(const Ref<Node>& model) override;
    void TakeDownModel(const Ref<Node>& model) override;
};

/// A marching troop: its route from where it set out to where it goes, drawn as a march line that shows only its last
/// stretch while the troop is far from the end. The share of the route marched follows the server's clock.
class RMapPlayerTroop final : public RMapEntity
{
public:
    std::string GetAssetPath() override;
    void OnInit() override;
    void OnRefresh() override;
    void OnDestroy() override;

    QEL::Map::MarchLine* line() const { return m_Line.get(); }
    /// The share of the route marched at the server time given (milliseconds); 0 without a move.
    float MarchedPercentAt(int64_t serverTime) const;

private:
    void Tick();
    void RebuildLine();

    std::shared_ptr<QEL::Map::MarchLine> m_Line;
};

} // namespace Q7::ScriptCore
