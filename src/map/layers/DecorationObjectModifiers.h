#pragma once

#include "base/math/Color.h"
#include "engine/render/ShaderValues.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"
#include "map/data/TileObjectType.h"
#include "map/layers/DecorationLayerFiles.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Material;
class Renderer;
class Texture;
} // namespace engine

namespace QEL::Map {

class MapLayerBase;
class TileGridObjectLayerData2;
class TileObjectData2;

/// The materials of one sub-mesh, one per material state of its object.
struct SubMeshSetting
{
    /// The state's material; the first for a state out of range, none without materials.
    Ptr<Material> GetMaterial(int32_t type) const;

    std::vector<Ptr<Material>> materials;
};

/// Carried by decoration templates whose materials follow the object's material state: 0 the ordinary one, 1 the
/// special one, higher values further ones. Main thread.
class ChangeObjectMaterial final : public Component
{
public:
    static void RegisterType();

    /// Puts the state's material on each sub-mesh that has a setting; nothing without a renderer.
    void Change(int32_t targetType);
    /// The state last put on, 0 until then.
    int32_t currentType() const { return mCurrentType; }

    std::vector<SubMeshSetting> subMeshSettings;

private:
    Ref<Renderer> mRenderer;
    bool mRendererLooked = false;
    int32_t mCurrentType = 0;
};

/// What the map editor bakes into the data files; nothing reads them at run time.
class SpecialAreaConfig final : public Component
{
public:
    int32_t id = 0;
    SpecialAreaShape shape = SpecialAreaShape::Rectangle;
    float width = 0;
    float height = 0;
};

class DecorationObjectSetting final : public Component
{
public:
    DecorationObjectHidingFilterMask hidingFilterMask = DecorationObjectHidingFilterMask::None;
};

class DecorationObjectGroup final : public Component
{};

/// Changes the scene object of a decoration object when the layer's view shows it and when it hides it. Main thread.
class DecorationObjectModifier : public Object
{
public:
    virtual void OnShowObject(TileObjectData2& data, const Ref<Node>& gameObject, TileGridObjectLayerData2& layer) = 0;
    virtual void OnHideObject(TileObjectData2& data, const Ref<Node>& gameObject, TileGridObjectLayerData2& layer) = 0;
};

/// "Change Material": the objects of a special area or of a material request wear the material of their state, and
/// go back to their pool in the ordinary one.
class DecorationObjectModifierChangeMaterial final : public DecorationObjectModifier
{
public:
    void OnShowObject(TileObjectData2& data, const Ref<Node>& gameObject, TileGridObjectLayerData2& layer) override;
    void OnHideObject(TileObjectData2& data, const Ref<Node>& gameObject, TileGridObjectLayerData2& layer) override;
    /// Every `ChangeObjectMaterial` on the object and below it, inactive ones too.
    void ChangeObjectMaterial(const Ref<Node>& gameObject, int32_t mtlType);

private:
    std::vector<Ref<QEL::Map::ChangeObjectMaterial>> mChangeObjectMaterialComponentsTempCache;
};

/// "Change Shader Property": grass takes the far colours and the mask of the ground tile that it stands on. Without a
/// varying-tile-size ground on the current map it does nothing.
class DecorationObjectModifierChangeShaderProperty final : public DecorationObjectModifier
{
public:
    struct GroundProperties
    {
        Color color1;
        Color color2;
        Color color3;
        Color color4;
        Ptr<Texture> maskTexture;
    };

    DecorationObjectModifierChangeShaderProperty();

    void OnShowObject(TileObjectData2& data, const Ref<Node>& gameObject, TileGridObjectLayerData2& layer) override;
    void OnHideObject(TileObjectData2& /*data*/, const Ref<Node>& /*gameObject*/,
                      TileGridObjectLayerData2& /*layer*/) override
    {}

    size_t groundEntryCount() const { return mGroundProperties.size(); }

private:
    void InitGroundProperties();

    MaterialPropertyBlock mPropertyBlock;
    Ref<MapLayerBase> mGroundLayer;
    /// Rows × columns of the ground; cells without a tile have none.
    std::unordered_map<int32_t, GroundProperties> mGroundProperties;
    int32_t mGroundRows = 0;
    int32_t mGroundCols = 0;
    int mGrassLayer = 0;
};

/// Makes modifiers by their option names. Main thread.
class DecorationObjectModifierFactory
{
public:
    using Creator = std::function<Ptr<DecorationObjectModifier>()>;

    /// Adds or replaces.
    static void RegisterCreator(const std::string& name, Creator creator);
    /// None for a name that it does not know.
    static Ptr<DecorationObjectModifier> Create(const std::string& name);

private:
    static std::unordered_map<std::string, Creator>& Creators();
};

} // namespace QEL::Map
