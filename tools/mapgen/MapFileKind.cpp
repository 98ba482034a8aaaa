/*
 * Bakes the two kinds of asset that come from a generated sample world: its files, as text assets,
 * and its models, as templates of one node. Both read the world's options from the content's
 * description and look up their part by the asset's path. File bakes share a table of generated
 * worlds behind a lock, while a model bake makes its model anew and returns it with its mesh
 * written into the tree.
 */
#include "mapgen/MapFileKind.h"

#include "baker/Catalog.h"
#include "baker/convert/ValueConverter.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/DataWriter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "mapgen/SampleWorldMap.h"

#include <mutex>

namespace mapgen {
namespace {

/// Every file of a world comes from one generation, which the bake makes once per world.
const std::map<std::string, base::Bytes>& FilesOf(const SampleWorldOptions& options)
{
    // The lock is held through the generation too, so two bakes that ask for one world at once
    // make it once, and the second finds it ready.
    static std::mutex lock;
    static std::map<std::pair<uint64_t, int32_t>, std::map<std::string, base::Bytes>> worlds;
    const std::lock_guard guard(lock);
    // The seed and the scale alone tell worlds apart here, so a further option that changes the
    // files has to join the key.
    const auto key = std::pair(options.seed, options.scale);
    auto found = worlds.find(key);
    if (found == worlds.end()) {
        found = worlds.emplace(key, MakeSampleWorldFiles(options)).first;
    }
    // The reference outlives the lock: a std::map keeps its elements in place when others are
    // added, and nothing here erases one.
    return found->second;
}

SampleWorldOptions ReadOptions(const baker::Source& description)
{
    // An absent field leaves the default of SampleWorldOptions, so an explicit seed equal to that
    // default finds the same world in the table.
    SampleWorldOptions options;
    if (description.Has("seed")) {
        options.seed = static_cast<uint64_t>(description["seed"].Integer());
    }
    if (description.Has("scale")) {
        options.scale = static_cast<int32_t>(description["scale"].Integer());
        if (options.scale < 1 || options.scale > 8) {
            description["scale"].Fail("a world's scale lies from 1 to 8");
        }
    }
    return options;
}

engine::Data BakeMapFile(const baker::AssetEntry& entry, baker::BakeContext& /*context*/)
{
    const baker::Source& description = entry.Description;
    description.AllowOnly({"seed", "scale"});
    const SampleWorldOptions options = ReadOptions(description);
    const std::map<std::string, base::Bytes>& files = FilesOf(options);
    const auto file = files.find(entry.Path);
    if (file == files.end()) {
        // The code below uses the iterator unchecked, so it counts on Fail not returning.
        description.Fail("the sample world map has no file " + entry.Path);
    }
    // The bytes go into the string one for one by its range constructor, so zero bytes inside a
    // file do not cut it short.
    return engine::Data::Map{{"Text", std::string(file->second.begin(), file->second.end())}};
}

/// A template of one node whose renderer draws the generated model in the material that the content names.
engine::Data BakeMapModel(const baker::AssetEntry& entry, baker::BakeContext& context)
{
    using engine::Data;
    const baker::Source& description = entry.Description;
    description.AllowOnly({"seed", "scale", "material"});
    const std::optional<SampleWorldModel> model = MakeSampleWorldModel(ReadOptions(description), entry.Path);
    if (!model) {
        description.Fail("the sample world map has no model " + entry.Path);
    }
    const base::Ptr<engine::Mesh> mesh = base::New<engine::Mesh>();
    mesh->SetVertices(model->vertices);
    // Normals and colours get one element for each vertex, all pointing up and all opaque white,
    // so these arrays are as long as the vertices.
    mesh->SetNormals(std::vector<base::Vector3>(model->vertices.size(), base::Vector3::Up));
    mesh->SetColors(std::vector<base::Color32>(model->vertices.size(), base::Color32(255, 255, 255, 255)));
    mesh->SetUvs(0, model->uvs);
    mesh->SetTriangles(model->triangles);
    Data renderer;
    // The mesh goes into the renderer's field as a pair, the type's name and then its fields, and
    // so does the renderer in the component list below.
    renderer.Set("Mesh", Data::List{engine::TypeRegistry::NameOf(typeid(engine::Mesh)), engine::WriteFields(*mesh)});
    renderer.Set("Materials",
                 Data::List(1, baker::ValueConverter(context).Convert(engine::kValueType<base::Ptr<engine::Material>>,
                                                                      description["material"])));
    Data node;
    node.Set("Name", entry.Name());
    // A list holding one list: built element by element, since braces around a list would copy it.
    Data::List components;
    components.emplace_back(
        Data::List{engine::TypeRegistry::NameOf(typeid(engine::MeshRenderer)), std::move(renderer)});
    node.Set("Components", std::move(components));
    Data tree;
    Data::List nodes;
    nodes.push_back(std::move(node));
    tree.Set("Nodes", std::move(nodes));
    return tree;
}

} // namespace

baker::AssetKind MapFileKind()
{
    return {"mapfile", "", &typeid(engine::TextAsset), BakeMapFile};
}

baker::AssetKind MapModelKind()
{
    return {"mapmodel", ".prefab", &typeid(engine::Template), BakeMapModel};
}

} // namespace mapgen
