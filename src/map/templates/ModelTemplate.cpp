/*
 * Works out which detail levels of a model's prefab exist and picks a prefab path for a requested
 * level. A file name ending in "_lod" and digits is cut after the suffix, and the single-digit
 * levels are probed through the installed resource service. The outcome is an ascending list of
 * levels and a list of paths indexed by level. The constructor takes both lists ready-made from
 * shared info when it has them, and the setters probe again.
 */
#include "map/templates/ModelTemplate.h"

#include "map/resource/MapModuleResourceMgr.h"

#include <algorithm>
#include <cctype>

namespace QEL::Map {
namespace {

constexpr std::string_view kLODSuffix = "_lod";

size_t FindIgnoringCase(std::string_view text, std::string_view part)
{
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        // `std::tolower` is undefined for negative values, which a plain `char` may hold; hence
        // the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return found == text.end() ? std::string_view::npos : static_cast<size_t>(found - text.begin());
}

/// Whether the file name, without folder and extension, is "_lod" and digits, in any case.
bool IsLODFileName(std::string_view rest)
{
    // The text starts at the path's first "_lod", which may lie in a folder name. For
    // "a_lod/tree_lod1.prefab" this leaves "tree_lod1", where the suffix is at 4 and not 0, so the
    // path is refused.
    if (const size_t slash = rest.rfind('/'); slash != std::string_view::npos) {
        rest = rest.substr(slash + 1);
    }
    if (const size_t dot = rest.find('.'); dot != std::string_view::npos) {
        rest = rest.substr(0, dot);
    }
    // A bare "_lod" must fail here, because `std::all_of` is true for an empty range of digits.
    if (rest.size() <= kLODSuffix.size() || FindIgnoringCase(rest, kLODSuffix) != 0) {
        return false;
    }
    return std::all_of(rest.begin() + static_cast<std::ptrdiff_t>(kLODSuffix.size()), rest.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

const std::vector<Ptr<ModelTemplate>>& EmptyList()
{
    // Callers get a reference, so the empty list has to outlive the call.
    static const std::vector<Ptr<ModelTemplate>> empty;
    return empty;
}

} // namespace

ModelTemplate::ModelTemplate(int32_t id, const Ref<Map>& map, std::string prefabPath, const Rect&,
                             bool tileModelTemplate, Children childrenModelTemplates,
                             Placements childrenPrefabInfoInEachLOD,
                             const std::shared_ptr<const ModelTemplateLODInfo>& lodInfo, bool preload)
    : BaseObject(id, map, kAddToObjectList),
      mPrefabPath(std::move(prefabPath)),
      mChildrenModelTemplates(std::move(childrenModelTemplates)),
      mChildrenPrefabInfoInEachLOD(std::move(childrenPrefabInfoInEachLOD)),
      mTileModelTemplate(tileModelTemplate),
      mPreload(preload)
{
    // No info means that nobody has looked yet, so the levels are probed. Info with an empty list
    // means that there are none: the levels stay unset and the plain prefab path serves every
    // request.
    if (!lodInfo) {
        CheckExistedLODs();
    } else if (!lodInfo->existedLODs.empty()) {
        mExistedLODs = lodInfo->existedLODs;
        mLODPrefabPaths = lodInfo->lODPrefabPaths;
    }
}

const std::string& ModelTemplate::GetLODPrefabPath(int32_t lodLevel) const
{
    if (lodLevel < 0 || !mExistedLODs || mLODPrefabPaths.empty()) {
        return mPrefabPath;
    }
    // Levels past the end get the last path: with paths for 0, 1 and 2, level 5 gives the one for
    // 2.
    const size_t index = std::min(static_cast<size_t>(lodLevel), mLODPrefabPaths.size() - 1);
    return mLODPrefabPaths[index];
}

bool ModelTemplate::ExistLOD(int32_t lodLevel) const
{
    return mExistedLODs && std::find(mExistedLODs->begin(), mExistedLODs->end(), lodLevel) != mExistedLODs->end();
}

int32_t ModelTemplate::GetNearestLODSmallerThan(int32_t lod) const
{
    if (!mExistedLODs) {
        return -1;
    }
    // The first hit from the back is the largest smaller level only because the list ascends;
    // lists taken from shared info must ascend too. With levels 0, 2 and 3, asking for 3 gives 2,
    // and asking for 0 gives -1.
    for (auto level = mExistedLODs->rbegin(); level != mExistedLODs->rend(); ++level) {
        if (*level < lod) {
            return *level;
        }
    }
    return -1;
}

const std::vector<Ptr<ModelTemplate>>& ModelTemplate::GetChildrenModelTemplates(int32_t lod) const
{
    if (lod < 0 || static_cast<size_t>(lod) >= mChildrenModelTemplates.size()) {
        return EmptyList();
    }
    return mChildrenModelTemplates[static_cast<size_t>(lod)];
}

void ModelTemplate::ReplacePrefab(std::string newPrefabPath)
{
    mPrefabPath = std::move(newPrefabPath);
    CheckExistedLODs();
}

void ModelTemplate::SetIsTileModelTemplate(bool value)
{
    // A successful probe has cut `mPrefabPath` down to its stem, which `CheckExistedLODs` would
    // refuse for want of digits. A full path is therefore restored before probing again. The copy
    // matters, as the returned reference may be to `mPrefabPath` itself.
    mPrefabPath = std::string(GetLODPrefabPath(0));
    mChildrenPrefabInfoInEachLOD.clear();
    mTileModelTemplate = value;
    CheckExistedLODs();
}

void ModelTemplate::CheckExistedLODs()
{
    const std::string path = mPrefabPath;
    const size_t at = FindIgnoringCase(path, kLODSuffix);
    if (at == std::string::npos || !IsLODFileName(std::string_view(path).substr(at))) {
        return;
    }
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    mExistedLODs.reset();
    mPrefabPathPrefix = path.substr(0, at);
    // Keeps the suffix as the path spells it: "Tree_LOD2.prefab" gives the base "Tree_LOD" and the
    // candidates "Tree_LOD0.prefab" to "Tree_LOD9.prefab".
    const std::string base = path.substr(0, at + kLODSuffix.size());
    for (int32_t level = 0; level <= 9; ++level) {
        std::string candidate = base + std::to_string(level) + "." + extension;
        // For the check alone, a "bytes" path outside "Assets/" is shortened to start at "Map/":
        // "x/Map/a_lod0.bytes" is looked up as "Map/a_lod0.bytes". The paths stored below stay
        // uncut.
        if (extension == "bytes" && candidate.find("Assets/") == std::string::npos) {
            if (const size_t map = candidate.find("Map/"); map != std::string::npos) {
                candidate = candidate.substr(map);
            }
        }
        if (MapModuleResourceMgr::Exists(candidate)) {
            if (!mExistedLODs) {
                mExistedLODs.emplace();
            }
            mExistedLODs->push_back(level);
        }
    }
    // With no level found, `mPrefabPath` keeps its full form and remains the answer.
    if (!mExistedLODs) {
        return;
    }
    // From here on this is only the stem, without level and extension; full paths come from
    // `mLODPrefabPaths`.
    mPrefabPath = base;
    mLODPrefabPaths.clear();
    for (int32_t i = 0; i < static_cast<int32_t>(mExistedLODs->size()); ++i) {
        // An index below every existing level falls to the lowest: where the levels start at 1,
        // index 0 gets the path of level 1.
        int32_t chosen = mExistedLODs->front();
        for (const int32_t level : *mExistedLODs) {
            if (level <= i) {
                chosen = level;
            }
        }
        mLODPrefabPaths.push_back(base + std::to_string(chosen) + "." + extension);
    }
}

} // namespace QEL::Map
