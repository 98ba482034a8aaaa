/*
 * Makes territory lines by copying one loaded template, and finds strategic ones again by node
 * name. TerritoryMgr is a static front that forwards to the single TerritoryLineMgr and makes
 * strategic lines only. Both share the two root nodes held in LineRoots: lines hang under the
 * inner root, so hiding or destroying that node acts on them together.
 */
#include "map/lines/TerritoryLineMgr.h"

#include "core/app/GameConfig.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"

namespace QEL::Map {
namespace {

struct Roots
{
    Ref<Node> mTerritoryLineRoot;
    Ref<Node> TerritoryLineRootChild;
};

// A static inside the function is built at first use, so the roots are ready whichever code asks
// first.
Roots& LineRoots()
{
    static Roots roots;
    return roots;
}

} // namespace

TerritoryLineMgr& TerritoryLineMgr::GetInstance()
{
    static TerritoryLineMgr instance;
    return instance;
}

Ref<Node> TerritoryLineMgr::CreateLine(std::string key, std::vector<Vector2> posArray,
                                       std::vector<Vector2> duplicatePos, Color color,
                                       LodTerritoryLine::LineType lineType, int64_t id, bool isStrategic)
{
    if (!objClone) {
        // The loaded template is kept switched off and only copied, so that it is never seen itself.
        objClone = ResourceMgr::LoadGameObject(GameConfig::MapResOther + "Territory/Prefab/territory_line.prefab");
        // Nothing has been recorded yet, so the caller just gets null and the next call loads
        // again.
        if (!objClone) {
            return nullptr;
        }
        objClone->Name = TerritoryLineName;
        objClone->SetActive(false);
    }
    if (key.empty()) {
        // Only lines without a key use up a number: keys "", "a", "" become "0", "a", "1".
        key = std::to_string(lineIdx++);
    }
    const Ref<Node> line = Instantiate(objClone, isStrategic ? TerritoryMgr::TerritoryLineRoot() : nullptr);
    // The name is the key that ClearLine searches for, so renaming the node would hide it from
    // that search.
    line->Name = key;
    line->SetLocalPosition(Vector3::Zero);
    // The copy comes from a switched-off template and has to be switched on itself.
    line->SetActive(true);
    // A copy without this component is still listed and returned, but its points and colour are
    // dropped.
    if (const Ref<LodTerritoryLine> lod = line->GetComponent<LodTerritoryLine>()) {
        lod->Init(std::move(posArray), std::move(duplicatePos), color, lineType, id);
    }
    (isStrategic ? mStrategicLineList : mTacticalLineList).push_back(line);
    return line;
}

void TerritoryLineMgr::ClearLine(const std::string& key)
{
    const Ref<Node> root = TerritoryMgr::TerritoryLineRoot();
    for (int i = 0; i < root->ChildCount(); ++i) {
        if (root->GetChild(i)->Name == key) {
            // Destroying changes the children being walked, so the search ends here; of several
            // lines with the same key, the first one goes.
            DestroyImmediate(root->GetChild(i));
            return;
        }
    }
}

void TerritoryLineMgr::ClearAllLine()
{
    lineIdx = 0;
    // Tactical lines are merely forgotten here; their nodes are destroyed only if they stand under
    // the root.
    mTacticalLineList.clear();
    mStrategicLineList.clear();
    // Asks for the existing root, since TerritoryLineRoot would make one just to destroy it.
    if (const Ref<Node> lines = TerritoryMgr::existingLineRoot()) {
        DestroyImmediate(lines);
    }
}

void TerritoryLineMgr::SetVisible(bool visible)
{
    // The root is made when missing, so that lines drawn after a hide stay hidden.
    const Ref<Node> lines = TerritoryMgr::TerritoryLineRoot();
    if (lines->ActiveSelf() != visible) {
        lines->SetActive(visible);
    }
}

void TerritoryLineMgr::Reset()
{
    // Lines and template are destroyed while the members still refer to them; the assignment below
    // then puts back the defaults. The outer root in LineRoots stays.
    ClearAllLine();
    if (objClone) {
        DestroyImmediate(objClone);
    }
    *this = TerritoryLineMgr();
}

Ref<Node> TerritoryMgr::CreateTerritoryLineFast(std::string key, std::vector<Vector2> linePos,
                                                std::vector<Vector2> duplicatePos, Color lineColor,
                                                LodTerritoryLine::LineType lineType, int64_t id)
{
    return TerritoryLineMgr::GetInstance().CreateLine(std::move(key), std::move(linePos), std::move(duplicatePos),
                                                      lineColor, lineType, id, true);
}

void TerritoryMgr::ClearAllLine()
{
    TerritoryLineMgr::GetInstance().ClearAllLine();
}

void TerritoryMgr::ClearLine(const std::string& key)
{
    TerritoryLineMgr::GetInstance().ClearLine(key);
}

void TerritoryMgr::SetVisible(bool visible)
{
    TerritoryLineMgr::GetInstance().SetVisible(visible);
}

Ref<Node> TerritoryMgr::TerritoryLineRoot()
{
    Roots& roots = LineRoots();
    if (!roots.mTerritoryLineRoot) {
        roots.mTerritoryLineRoot = Node::Create("AllTerritoryLine");
    }
    // Comes after the outer root, which it needs as its parent.
    if (!roots.TerritoryLineRootChild) {
        roots.TerritoryLineRootChild = Node::Create("AllLine", roots.mTerritoryLineRoot);
        roots.TerritoryLineRootChild->SetLocalPosition({0, 0.02f, 0});
    }
    return roots.TerritoryLineRootChild;
}

void TerritoryMgr::SetTerritoryLineRoot(const Ref<Node>& root)
{
    // Affects an "AllLine" made later; one that already exists stays under its old parent.
    LineRoots().mTerritoryLineRoot = root;
}

Ref<Node> TerritoryMgr::existingLineRoot()
{
    return LineRoots().TerritoryLineRootChild;
}

} // namespace QEL::Map
