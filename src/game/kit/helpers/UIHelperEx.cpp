/*
 * Turns config ids and quality values into what widgets show: frame sprites, portraits, names and
 * coloured amounts, and runs timed fades. Qualities go through one of four maps to a display key
 * and from there to an asset path, which ResourceMgr loads. The overloads that take a node and a
 * child path find the widget first and then hand over to the overload that takes the widget.
 * Lookups that fail leave the widget as it was.
 */
#include "game/kit/helpers/UIHelperEx.h"
#include "game/kit/config/ConfigUtil.h"

#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/common.h"
#include "config/tables/workers.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/scene/Hierarchy.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/text/Text.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

namespace Q7::ScriptGame::UIHelperEx {

namespace {

constexpr float kInstant = 0.0001f;

using QualityMap = std::map<int, std::int32_t>;

// The item maps are keyed by the ItemQulity constants and the other two by CommonQuality, so
// isItem must match the kind of constant that the caller's quality comes from.
const QualityMap& FrameMap(bool useCircle, bool isItem)
{
    if (useCircle) {
        return isItem ? ItemCircleSprite() : QualityCircleSprite();
    }
    return isItem ? ItemSquareQualitySprite() : SquareQualitySprite();
}

// A quality that the chosen map lacks gives an empty path, which the callers test before they
// load.
std::string FrameIconPath(int quality, bool useCircle, bool isItem)
{
    const QualityMap& frames = FrameMap(useCircle, isItem);
    const auto found = frames.find(quality);
    return found == frames.end() ? std::string() : ToDisplayKeyAssetPath(found->second, DisplayKeyType::Icon);
}

} // namespace

const QualityMap& ItemSquareQualitySprite()
{
    // Built on the first call and never freed, so references to it stay valid until the program
    // ends. The constants are read at that moment, so the config has to be loaded before.
    static const auto* const map = [] {
        const XCfg::ItemQulity& q = XCfg::ItemQulity::I();
        return new QualityMap{
            {q.Green(), 1511000459}, {q.Blue(), 1511000460}, {q.Purple(), 1511000461}, {q.Orange(), 1511000462}};
    }();
    return *map;
}

const QualityMap& SquareQualitySprite()
{
    static const auto* const map = [] {
        const XCfg::CommonQuality& q = XCfg::CommonQuality::I();
        // Common and Uncommon share one square frame here, while the round frames tell them apart.
        return new QualityMap{{q.Common(), 1511000459},
                              {q.Uncommon(), 1511000459},
                              {q.Rare(), 1511000460},
                              {q.Epic(), 1511000461},
                              {q.Legendary(), 1511000462}};
    }();
    return *map;
}

const QualityMap& ItemCircleSprite()
{
    static const auto* const map = [] {
        const XCfg::ItemQulity& q = XCfg::ItemQulity::I();
        return new QualityMap{
            {q.Green(), 1511000464}, {q.Blue(), 1511000465}, {q.Purple(), 1511000466}, {q.Orange(), 1511000467}};
    }();
    return *map;
}

const QualityMap& QualityCircleSprite()
{
    static const auto* const map = [] {
        const XCfg::CommonQuality& q = XCfg::CommonQuality::I();
        return new QualityMap{{q.Common(), 1511000463},
                              {q.Uncommon(), 1511000464},
                              {q.Rare(), 1511000465},
                              {q.Epic(), 1511000466},
                              {q.Legendary(), 1511000467}};
    }();
    return *map;
}

// A given numStr replaces only the shown text; the comparison still uses val. Owning 3 of a needed
// 5 gives the red form, owning exactly 5 the plain one.
std::string ColoredAssetNumString(std::int64_t assetId, std::int64_t val, std::optional<std::string> numStr)
{
    std::string text = numStr.value_or(std::to_string(val));
    if (PlayerAssetMgr::I().GetPlayerAssetNum(assetId) < val) {
        return "<color=#ff5e43>" + text + "</color>";
    }
    return text;
}

// Uses the square frames. For an unknown quality nothing is loaded, so a reused image keeps the
// frame it had.
void SetQuality(const Ref<QELImage>& img, int quality, bool isAsync, bool isItem)
{
    const std::string path = FrameIconPath(quality, false, isItem);
    if (img && !path.empty()) {
        ResourceMgr::LoadImage(img, path, isAsync);
    }
}

// Null for a quality without a frame; otherwise the sprite is handed back instead of being set on
// an image, so the caller decides where it goes.
Ptr<Sprite> GetQualityIcon(int quality, bool useCircleQuality, bool isItem)
{
    const std::string path = FrameIconPath(quality, useCircleQuality, isItem);
    return path.empty() ? Ptr<Sprite>() : ResourceMgr::LoadResource<Sprite>(path);
}

// A null root takes the same path as a missing child: it is logged and null is returned.
Ref<Node> GetChildOrLog(const Ref<Node>& root, const std::string& childPath)
{
    const Ref<Node> child = root ? Common::FindChildByPath(root, childPath, true) : Ref<Node>();
    if (!child) {
        D::Error(
            Concat("[UIHelperEX] go:", root ? root->Name : "", " QELImage component on ", childPath, " not found"));
    }
    return child;
}

void SetQuality(const Ref<Node>& gameObject, const std::string& childPath, int quality, bool isItem)
{
    if (const Ref<QELImage> image = GetComponent<QELImage>(gameObject, childPath)) {
        SetQuality(image, quality, true, isItem);
    }
}

// Two lookups: the id finds the row, and the row's head display key finds the path. Both failures
// are logged even when there is no image to fill.
void SetWorkIcon(const Ref<QELImage>& img, int workerImageId)
{
    const Ptr<XCfg::WorkerImage> row = XCfg::WorkerImage::I().Get(workerImageId);
    if (!row) {
        D::Error("[UIHelperEX] SetWorkIcon WorkerImage not found, workerDisplayKey:{0}", workerImageId);
        return;
    }
    const std::string path = ToDisplayKeyAssetPath(row->HeadDisplaykey, DisplayKeyType::Icon);
    if (path.empty()) {
        D::Error("[UIHelperEX] SetWorkIcon iconPath not found, workerDisplayKey:{0}", row->HeadDisplaykey);
        return;
    }
    if (img) {
        ResourceMgr::LoadImage(img, path, true);
    }
}

void SetWorkIcon(const Ref<Node>& root, const std::string& childPath, int workerImageId)
{
    if (const Ref<QELImage> image = GetComponent<QELImage>(root, childPath)) {
        SetWorkIcon(image, workerImageId);
    }
}

void SetWorkName(const Ref<QELText>& text, int workerNameId)
{
    const Ptr<XCfg::WorkerName> row = ConfigUtil::GetWorkerNameRow(workerNameId);
    if (!row) {
        D::Error("[UIHelperEX] SetWorkName WorkerName not found, workerNameId:{0}", workerNameId);
        return;
    }
    if (text) {
        // Sets the localization key, not a finished string, so the label looks up the text itself.
        text->SetKey(row->Lc_name.Id);
    }
}

void SetWorkName(const Ref<Node>& root, const std::string& childPath, int workerNameId)
{
    const Ref<QELText> text = GetComponent<QELText>(root, childPath);
    // Also reached when the child exists but carries no QELText, a case that GetChildOrLog does
    // not report.
    if (!text) {
        D::Error("[UIHelperEX] SetWorkName workerNameId not found, workerNameId:{0}", workerNameId);
        return;
    }
    SetWorkName(text, workerNameId);
}

void SetItemIcon(const Ref<Node>& gameObject, const std::string& childPath, int displayKey)
{
    if (const Ref<QELImage> image = GetComponent<QELImage>(gameObject, childPath)) {
        ResourceMgr::LoadImage(image, ToDisplayKeyAssetPath(displayKey, DisplayKeyType::Icon), true);
    }
}

// The component is taken by value because the coroutine outlives the call: a reference to the
// caller's variable could dangle once the wait suspends it.
Task<> DoFade(Ref<CanvasGroup> comp, float time, float startAlpha, float endAlpha)
{
    if (!comp) {
        co_return;
    }
    if (time < kInstant) {
        comp->SetAlpha(endAlpha);
        co_return;
    }
    // The tween is told only the end and the duration, so the start has to be on the component
    // before it begins.
    comp->SetAlpha(startAlpha);
    Tweens::Fade(comp->GetNode(), endAlpha, time);
    co_await Delay(time);
    // The component may be gone after the wait, hence the second test. Setting the end value again
    // makes the fade finish exactly there.
    if (comp) {
        comp->SetAlpha(endAlpha);
    }
}

Task<> DoFade(Ref<Text> comp, float time, float startAlpha, float endAlpha)
{
    if (!comp) {
        co_return;
    }
    // Only alpha is faded; red, green and blue are taken here and written back at the end, so a
    // colour set during the fade is overwritten.
    Color end = comp->GetColor();
    end.a = endAlpha;
    if (time < kInstant) {
        comp->SetColor(end);
        co_return;
    }
    Color start = end;
    start.a = startAlpha;
    comp->SetColor(start);
    Tweens::Fade(comp->GetNode(), endAlpha, time);
    co_await Delay(time);
    if (comp) {
        comp->SetColor(end);
    }
}

} // namespace Q7::ScriptGame::UIHelperEx
