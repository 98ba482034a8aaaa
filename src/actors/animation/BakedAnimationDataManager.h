#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Q7::ScriptCore {

/// The list of baked models that the map reads when it starts: their folder and their names. Read once per process;
/// a missing list leaves it empty, and so does a malformed one, with an error in the log. Main thread only.
class BakedAnimationDataManager
{
public:
    /// The list file at `configPath`, read through the map's asset service. Later calls do nothing.
    static void Init(const std::string& configPath);
    /// Adds the names that are not empty.
    static void DoInit(std::string bakedPrefabDirectory, const std::vector<std::string>& bakedPrefabNames);

    static const std::string& BakedPrefabDirectory();
    static bool IsBaked(std::string_view prefabName);
    static int BakedPrefabCount();
    /// Forgets the list, so that the next `Init` reads again. For tests.
    static void Reset();

private:
    struct Registry
    {
        std::string mBakedPrefabDirectory;
        std::unordered_set<std::string> mBakedPrefabNames;
        bool mInited = false;
    };
    static Registry& State();
};

} // namespace Q7::ScriptCore
