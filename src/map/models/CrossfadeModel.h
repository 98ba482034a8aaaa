#pragma once

#include "base/math/Quaternion.h"
#include "map/models/ModelBase.h"

#include <string>
#include <vector>

namespace engine {
class Renderer;
} // namespace engine

namespace QEL::Map {

class Map;

/// One detail level's asset fading into another's as the camera height moves through a band. While it fades it is
/// in the list that `UpdateAll` walks each frame. Main thread.
class CrossfadeModel final : public ModelBase
{
public:
    /// The template names the two paths; a negative current level counts as 0.
    static Ptr<CrossfadeModel> Require(const Ref<Map>& map, int32_t modelTemplateID, int32_t curLOD, int32_t newLOD,
                                       float lowerHeight, float upperHeight, bool keepOldLOD, Vector3 position,
                                       Vector3 scale, Quaternion rotation);
    /// Sets the alpha of every fading model, once the camera has moved more than 0.0001 in height.
    static void UpdateAll(float cameraHeight);
    /// Forgets every fading model.
    static void Clear();
    /// Forgets the fading models of one map.
    static void Clear(const Map* map);
    static size_t activeCount();

    void Init(const Ref<Map>& map, std::string curLODPrefabPath, std::string newLODPrefabPath, int32_t curLOD,
              int32_t newLOD, float lowerHeight, float upperHeight, bool keepOldLOD, Vector3 position, Vector3 scale,
              Quaternion rotation);
    void Release() override;
    void OnDestroy() override;

    const Ref<Node>& currentLODObject() const { return mCurrentLODObject; }
    const Ref<Node>& newLODObject() const { return mNewLODObject; }

private:
    void UpdateAlpha(float cameraHeight);

    Ref<Map> mMap;
    int32_t mCurrentLOD = 0;
    int32_t mNewLOD = 0;
    std::string mCurrentLODPrefabPath;
    std::string mNewLODPrefabPath;
    float mLowerHeight = 0;
    float mUpperHeight = 0;
    bool mKeepOldLOD = false;
    bool mOldHidden = false;
    Ref<Node> mCurrentLODObject;
    Ref<Node> mNewLODObject;
    Ref<Node> mHideLastLOD;
    std::vector<Ref<Renderer>> mCurrentLODRenderers;
    std::vector<Ref<Renderer>> mNewLODRenderers;
};

} // namespace QEL::Map
