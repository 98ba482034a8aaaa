/*
 * Reads a map's camera setting from JSON and turns its height table into the curve along which the
 * camera zooms. Load calls LoadText, which settles the pitch first and then calls LoadHeights,
 * where UpdateRows sorts the rows and derives their view distances from that pitch and
 * BindStoredRows copies out the three named rows. Later steps lean on these: the bounce row on the
 * stored minimum, the building section on rows found by name. Lookups then run both ways, from
 * height to field of view or dxf, and from dxf back to distance and field of view.
 */
#include "map/camera/MapCameraSetting.h"

#include "base/json/Json.h"
#include "base/math/Scalar.h"
#include "core/log/D.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameras.h"
#include "map/config/JsonHelper.h"
#include "map/core/Map.h"
#include "map/lod/KeepScaleConfig.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/utils/Utils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace QEL::Map {
namespace {

/// The tolerance of the height table's comparisons.
bool NearlyEqual(float a, float b)
{
    // The tolerance is relative: near 7000 a difference below 0.007 counts as equal, near 5 one
    // below 0.000005. The FLT_MIN floor lets two zeros match, because the comparison is strict and
    // a bound of 0 would reject them.
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), FLT_MIN * 8);
}

/// A decimal number given as a text, read the same in every locale.
float NumberText(const Json& row, std::string_view key)
{
    // Only a JSON string passes: "18" in quotes reads, a bare 18 throws just as a missing key
    // does. The exception ends the load and is caught in Load, which puts the former table back.
    const Json* value = row.Find(key);
    if (!value || !value->IsString()) {
        throw std::invalid_argument(std::string(key) + " is not a text");
    }
    const std::optional<float> number = Utils::ParseFloat(value->AsString());
    if (!number) {
        throw std::invalid_argument(std::string(key) + " is not a number: " + value->AsString());
    }
    return *number;
}

CameraHeightSetting Row(std::string name, float height, float fov)
{
    // The distance and dxf stay 0 because they depend on the pitch, which is not known here.
    return {.name = std::move(name), .viewDistance = 0, .cameraHeight = height, .fov = fov, .dxf = 0};
}

} // namespace

MapCameraSetting::MapCameraSetting()
{
    mCameraHeightSettings = {Row("min", 5, 30), Row("world_min", 18, 30), Row("city", 30, 30), Row("max", 7000, 30)};
    // The view distances are filled in here too, so that a setting whose file is missing still zooms.
    UpdateRows();
    // The stored rows are copies, so they are taken after UpdateRows; taken earlier they would
    // hold distances of 0.
    BindStoredRows();
}

// Brings the table into ascending height, the order on which the lookups between neighbouring rows
// rely. The pitch has to be set beforehand, as the distances are derived from it.
void MapCameraSetting::UpdateRows()
{
    // A stable sort keeps rows of equal height in their given order, so a search by name still
    // finds the earlier of two such rows.
    std::stable_sort(
        mCameraHeightSettings.begin(), mCameraHeightSettings.end(),
        [](const CameraHeightSetting& a, const CameraHeightSetting& b) { return a.cameraHeight < b.cameraHeight; });
    for (CameraHeightSetting& row : mCameraHeightSettings) {
        row.viewDistance = Utils::HeightToViewDistance(mRotationXAngle, row.cameraHeight);
        // A view distance of 20 at 30 degrees gives a dxf of 600.
        row.dxf = row.fov * row.viewDistance;
    }
}

// Takes copies, which do not follow later changes of the table. A name without a row leaves its
// earlier copy in place.
void MapCameraSetting::BindStoredRows()
{
    if (const CameraHeightSetting* row = GetCameraHeightSetting("min")) {
        mCameraMinHeightSetting = *row;
    }
    if (const CameraHeightSetting* row = GetCameraHeightSetting("max")) {
        mCameraMaxHeightSetting = *row;
    }
    if (const CameraHeightSetting* row = GetCameraHeightSetting("world_min")) {
        mCameraWorldMapMinHeightSetting = *row;
    }
}

bool MapCameraSetting::Load(const std::string& filePath)
{
    // Set before anything is read, because the messages of LoadText and LoadHeights name this
    // path.
    mFilePath = filePath;
    mName = Utils::GetPathName(filePath, false);
    if (!MapModuleResourceMgr::Exists(filePath)) {
        D::I().Warning("the camera setting {0} is missing; its default heights hold", filePath);
        return false;
    }
    const std::optional<Bytes> bytes = MapModuleResourceMgr::LoadTextBytes(filePath, true);
    if (!bytes || bytes->empty()) {
        return false;
    }
    // A file that breaks off must not leave a table without its named rows: what it read is only kept when the
    // table came out whole.
    const std::vector<CameraHeightSetting> before = mCameraHeightSettings;
    const float pitchBefore = mRotationXAngle;
    bool heightsRead = false;
    try {
        const std::string text(bytes->begin(), bytes->end());
        if (LoadText(text)) {
            return true;
        }
        // LoadText can also fail after the heights were read, for instance on a missing
        // building_lod_scale. The new table then has its three names and stays in force, though
        // Load still returns false. An exception skips this check, so heightsRead stays false and
        // the old table returns.
        heightsRead =
            GetCameraHeightSetting("min") && GetCameraHeightSetting("max") && GetCameraHeightSetting("world_min");
    } catch (const std::exception& error) {
        D::Error("the camera setting {0} is damaged: {1}", filePath, error.what());
    }
    if (!heightsRead) {
        // The order counts: UpdateRows derives the distances from the restored pitch, and
        // BindStoredRows then copies the finished rows.
        mRotationXAngle = pitchBefore;
        mCameraHeightSettings = before;
        UpdateRows();
        BindStoredRows();
    }
    return false;
}

bool MapCameraSetting::LoadText(const std::string& text)
{
    const std::optional<Json> parsed = JSONParser::Deserialize(text);
    if (!parsed || !parsed->IsObject()) {
        D::Error("the camera setting {0} is no JSON object", mFilePath);
        return false;
    }
    const JsonObject& root = parsed->AsObject();
    bool found = false;
    // Read before the heights, whose distances depend on it. The found flag tells a 45 given in
    // the file from the fallback: without the key the cameras' own x angle is used, and 45 only
    // when there are no cameras or no transform.
    const float pitch = JsonHelper::ReadFloat(root, "rotation_x_angle", 45, found);
    if (found) {
        mRotationXAngle = pitch;
    } else if (const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras(); cameras && cameras->transform()) {
        mRotationXAngle = cameras->transform()->EulerAngles().x;
    } else {
        D::Error("{0}中没有找到\"rotation_x_angle\"配置, 请填写!这里默认使用45度相机x轴旋转", mFilePath);
        mRotationXAngle = 45;
    }
    // Here and below the current value serves as the fallback, so an absent key leaves the field
    // as it was.
    mRotationYAngle = JsonHelper::ReadFloat(root, "rotation_y_angle", mRotationYAngle);
    // Held to 0 to 180 degrees: 200 becomes 180, and a negative range becomes 0.
    mHorizontalRotationRange =
        std::clamp(JsonHelper::ReadFloat(root, "horizontal_rotation_range", mHorizontalRotationRange), 0.0f, 180.0f);
    mMaxHorizontalRotationHeight =
        std::max(JsonHelper::ReadFloat(root, "max_horizontal_rotation_height", mMaxHorizontalRotationHeight), 0.0f);
    mMinHorizontalRotationHeight =
        std::max(JsonHelper::ReadFloat(root, "min_horizontal_rotation_height", mMinHorizontalRotationHeight), 0.0f);
    // A speed below 10 is raised to 10, so a 0 in the file cannot end up as no speed.
    mHorizontalRotationRestoreSpeed = std::max(
        JsonHelper::ReadFloat(root, "horizontal_rotation_restore_speed", mHorizontalRotationRestoreSpeed), 10.0f);
    mEnableCameraZoomRotate = JsonHelper::ReadBoolean(root, "2_finger_rotate", mEnableCameraZoomRotate);

    const Json& heights = parsed->Get("camera_heights");
    // Nothing below runs without a usable table: the bounce row needs the stored minimum, and the
    // building section looks its rows up by name.
    if (!heights.IsArray() || !LoadHeights(heights)) {
        return false;
    }

    mBouncingTime = JsonHelper::ReadFloat(root, "bouncing_time", mBouncingTime);
    mBouncingHeightWorld = std::max(JsonHelper::ReadFloat(root, "bouncing_height_world", mBouncingHeightWorld), 0.0f);
    mBouncingHeightCity = std::max(JsonHelper::ReadFloat(root, "bouncing_height_city", mBouncingHeightCity), 0.0f);
    if (mBouncingHeightWorld != 0 || mBouncingHeightCity != 0) {
        // With a minimum of 5 and a world bounce of 2, this row lies at height 3 and takes over
        // the minimum's field of view. UpdateRows has already run, so distance and dxf are worked
        // out here by the same formula.
        CameraHeightSetting row = Row("camera_bouncing", mCameraMinHeightSetting.cameraHeight - mBouncingHeightWorld,
                                      mCameraMinHeightSetting.fov);
        row.viewDistance = Utils::HeightToViewDistance(mRotationXAngle, row.cameraHeight);
        row.dxf = row.viewDistance * row.fov;
        // At the front it becomes the lower limit in GetDistFovByVDF, which opens the zoom range
        // below "min".
        mCameraHeightSettings.insert(mCameraHeightSettings.begin(), row);
    }
    mFreeRotation = JsonHelper::ReadBoolean(root, "free_rotation", mFreeRotation);
    mCameraRisingTransitionSize =
        JsonHelper::ReadFloat(root, "camera_rising_transition_size", mCameraRisingTransitionSize);

    const Json& building = parsed->Get("building_lod_scale");
    if (!building.IsObject() || !LoadBuildingLODSetting(building)) {
        return false;
    }

    if (const Json& edge = parsed->Get("calculate_edge_size"); edge.IsObject()) {
        mEnableCalculateEdgeSize = JsonHelper::ReadBoolean(edge.AsObject(), "enable", mEnableCalculateEdgeSize);
        mEdgeXOffset = JsonHelper::ReadFloat(edge.AsObject(), "x_offset", mEdgeXOffset);
        mEdgeZOffset = JsonHelper::ReadFloat(edge.AsObject(), "z_offset", mEdgeZOffset);
    }
    if (const Json& clamp = parsed->Get("border_clamp"); clamp.IsObject()) {
        // The check keeps the present path when the key is absent; reading without it would put
        // the empty fallback in its place.
        if (clamp.Contains("x")) {
            mXBorderClampConfigPath = JsonHelper::ReadString(clamp.AsObject(), "x", "");
        }
        if (clamp.Contains("z")) {
            mZBorderClampConfigPath = JsonHelper::ReadString(clamp.AsObject(), "z", "");
        }
    }
    // This switch belongs to MapCameraMgr and not to one setting, so a file without the key leaves
    // it alone instead of turning it off.
    if (root.contains("stop_follow_target_when_drag_camera")) {
        MapCameraMgr::SetStopFollowTargetWhenDragOrZoom(
            JsonHelper::ReadBoolean(root, "stop_follow_target_when_drag_camera", false));
    }
    return true;
}

bool MapCameraSetting::LoadHeights(const Json& list)
{
    // The old rows go before the new ones are known to be good. A bad row throws and leaves the
    // table half filled, which is why Load holds a copy to restore.
    mCameraHeightSettings.clear();
    for (const Json& item : list.Items()) {
        if (!item.IsObject()) {
            throw std::invalid_argument("a row of camera_heights is no object");
        }
        mCameraHeightSettings.push_back(
            Row(item.Get("name").StringOr(""), NumberText(item, "height"), NumberText(item, "fov")));
    }
    UpdateRows();
    // Checked before BindStoredRows, so that the stored rows do not become a mix of new and old
    // ones.
    if (!GetCameraHeightSetting("min") || !GetCameraHeightSetting("max") || !GetCameraHeightSetting("world_min")) {
        D::Error("the camera setting {0} lacks one of the heights \"min\", \"max\" and \"world_min\"", mFilePath);
        return false;
    }
    BindStoredRows();
    return true;
}

bool MapCameraSetting::LoadBuildingLODSetting(const Json& section)
{
    // Cleared first, so a section that names no known row leaves no config rather than one from an
    // earlier load.
    mBuildingScaleConfig = nullptr;
    mBuildingLODSetting.lodMinName = section.Get("min").StringOr("");
    mBuildingLODSetting.lodMaxName = section.Get("max").StringOr("");
    // The section's "min" and "max" are names of height rows, not numbers. With the constructor's
    // table, "world_min" and "city" give the limits 18 and 30.
    const CameraHeightSetting* a = GetCameraHeightSetting(mBuildingLODSetting.lodMinName);
    const CameraHeightSetting* b = GetCameraHeightSetting(mBuildingLODSetting.lodMaxName);
    if (!a || !b) {
        D::Error("the building section of the camera setting {0} names no row of its heights", mFilePath);
        return false;
    }
    const Json& center = section.Get("camera_height_when_city_is_at_center");
    // More lenient than NumberText: a value that is absent, no text or unreadable counts as 0 and
    // does not stop the load.
    const float atCenter = center.IsString() ? Utils::ParseFloat(center.AsString()).value_or(0) : 0;
    mBuildingLODSetting.cameraHeightWhenCityIsAtCenter = atCenter;
    mBuildingScaleConfig = New<KeepScaleConfig>();
    mBuildingScaleConfig->cameraFovWhenScaleIsOne = a->fov;
    mBuildingScaleConfig->minimumCameraHeight = a->cameraHeight;
    // Scale 1 belongs to the lower row, so its height is both the minimum and the base height.
    mBuildingScaleConfig->cameraHeightWhenScaleIsBaseScale = a->cameraHeight;
    mBuildingScaleConfig->cameraBaseScale = 1;
    mBuildingScaleConfig->maximumCameraHeight = b->cameraHeight;
    mBuildingScaleConfig->maximumCameraHeightWhenCityIsInCenter = atCenter;
    return true;
}

// Returns the first match in table order, or null. The pointer leads into the vector, so do not
// keep it across a load or an added or inserted row.
const CameraHeightSetting* MapCameraSetting::GetCameraHeightSetting(const std::string& rowName) const
{
    const auto found = std::find_if(mCameraHeightSettings.begin(), mCameraHeightSettings.end(),
                                    [&](const CameraHeightSetting& row) { return row.name == rowName; });
    return found == mCameraHeightSettings.end() ? nullptr : &*found;
}

void MapCameraSetting::AddCameraSetting(const std::string& rowName, float height, float fov)
{
    mCameraHeightSettings.push_back(Row(rowName, height, fov));
}

void MapCameraSetting::InsertCameraSetting(int index, const std::string& rowName, float height, float fov)
{
    // An index out of range is moved to the nearest end: with four rows, 9 appends and -1 inserts
    // at the front.
    const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(mCameraHeightSettings.size())));
    mCameraHeightSettings.insert(mCameraHeightSettings.begin() + static_cast<std::ptrdiff_t>(at),
                                 Row(rowName, height, fov));
}

const CameraHeightSetting& MapCameraSetting::minHeightSetting() const
{
    return mCustomCameraMinHeightSetting ? *mCustomCameraMinHeightSetting : mCameraMinHeightSetting;
}

const CameraHeightSetting& MapCameraSetting::maxHeightSetting() const
{
    return mCustomCameraMaxHeightSetting ? *mCustomCameraMaxHeightSetting : mCameraMaxHeightSetting;
}

void MapCameraSetting::ClearCustomCameraHeightRange()
{
    mCustomCameraMinHeightSetting.reset();
    mCustomCameraMaxHeightSetting.reset();
    // Writes the stored copies over the table's "min" and "max" rows, which return to the values
    // BindStoredRows last took.
    for (CameraHeightSetting& row : mCameraHeightSettings) {
        if (row.name == "min") {
            row = mCameraMinHeightSetting;
        } else if (row.name == "max") {
            row = mCameraMaxHeightSetting;
        }
    }
}

float MapCameraSetting::GetFOVAtHeight(float h) const
{
    if (!mEnableFOVChangeWhenHeightChange || mCameraHeightSettings.empty()) {
        return mDefaultFOV;
    }
    const std::vector<CameraHeightSetting>& rows = mCameraHeightSettings;
    // A height that matches a row gets exactly that row's value, free of rounding from the
    // interpolation.
    for (const CameraHeightSetting& row : rows) {
        if (NearlyEqual(h, row.cameraHeight)) {
            return row.fov;
        }
    }
    // Finds the last row at or below h; -1 means that h lies under the whole table.
    int lower = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].cameraHeight <= h) {
            lower = static_cast<int>(i);
        }
    }
    const int last = static_cast<int>(rows.size()) - 1;
    const CameraHeightSetting& l = rows[static_cast<size_t>(std::clamp(lower, 0, last))];
    // Outside the table both ends become the same row: the first when h is below it, the last when
    // h is above it. The span is then 0, and that row's field of view is returned without a
    // division.
    const CameraHeightSetting& u = rows[static_cast<size_t>(lower < 0 ? 0 : std::clamp(lower + 1, 0, last))];
    const float span = u.cameraHeight - l.cameraHeight;
    if (span == 0) {
        return u.fov;
    }
    // Between a row at 18 with 30 degrees and one at 30 with 40 degrees, height 24 lies halfway
    // and gives 35.
    return l.fov + Clamp01((h - l.cameraHeight) / span) * (u.fov - l.fov);
}

float MapCameraSetting::GetCameraDXFFromHeight(float height) const
{
    const std::shared_ptr<MapCameraSetting>& active = MapCameraMgr::cameraSetting();
    // The pitch of the active setting takes precedence over this one's own, which only serves when
    // none is active.
    const float pitch = active ? active->rotationXAngle() : mRotationXAngle;
    const float d = Utils::HeightToViewDistance(pitch, height);
    // A matching row returns its stored dxf unchanged, so GetDistFovByVDF can find the same row
    // again by exact comparison.
    for (const CameraHeightSetting& row : mCameraHeightSettings) {
        if (NearlyEqual(row.viewDistance, d)) {
            return row.dxf;
        }
    }
    const Ptr<Map> map = Map::currentMap();
    return d * (map ? map->GetCameraFOVAtHeight(height) : GetFOVAtHeight(height));
}

bool MapCameraSetting::GetDistFovByVDF(float v, float& dist, float& fov) const
{
    dist = 0;
    fov = 0;
    if (mCameraHeightSettings.empty()) {
        return false;
    }
    const CameraHeightSetting& first = mCameraHeightSettings.front();
    const CameraHeightSetting& top = maxHeightSetting();
    // Limits v to the range from the first row to the maximum row, which may be a custom one. With
    // limits of 150 and 6000, a v of 100 becomes 150 and yields the first row as it stands.
    const float c = std::max(std::min(v, top.dxf), first.dxf);
    if (c <= first.dxf) {
        dist = first.viewDistance;
        fov = first.fov;
        return true;
    }
    if (c >= top.dxf) {
        dist = top.viewDistance;
        fov = top.fov;
        return true;
    }
    for (size_t i = 0; i + 1 < mCameraHeightSettings.size(); ++i) {
        const CameraHeightSetting& a = mCameraHeightSettings[i];
        const CameraHeightSetting& b = mCameraHeightSettings[i + 1];
        if (c == b.dxf) {
            dist = b.viewDistance;
            fov = b.fov;
            return true;
        }
        double d = 0;
        double f = 0;
        // Only a pair whose dxf rises through c is solved. If no pair fits, the method returns
        // false with both outputs at 0.
        if (a.dxf < c && c < b.dxf &&
            GetDistFovWithTwoCameraInfo(a.viewDistance, a.fov, b.viewDistance, b.fov, c, d, f)) {
            dist = static_cast<float>(d);
            fov = static_cast<float>(f);
            return true;
        }
    }
    return false;
}

// Moves distance and field of view together by one fraction t from the first row to the second and
// looks for the t whose product is v. For 10 at 30 degrees and 20 at 40 degrees the products are
// 300 and 800; a v of 525 is met at t = 0.5, with distance 15 and 35 degrees.
bool MapCameraSetting::GetDistFovWithTwoCameraInfo(double d0, double f0, double d1, double f1, double v, double& dist,
                                                   double& fov)
{
    dist = 0;
    fov = 0;
    double hi = d1 * f1;
    double lo = d0 * f0;
    if (hi < v || lo > hi || lo > v) {
        return false;
    }
    if (v == lo) {
        dist = d0;
        fov = f0;
        return true;
    }
    if (v == hi) {
        dist = d1;
        fov = f1;
        return true;
    }
    // From here v lies strictly between lo and hi. A shared distance of 0 would make both products
    // 0, so the division is by a nonzero d0; the same holds for f0 below.
    if (d1 == d0) {
        dist = d0;
        fov = v / d0;
        return true;
    }
    if (f1 == f0) {
        dist = v / f0;
        fov = f0;
        return true;
    }
    double tLo = 0;
    double tHi = 1;
    double t = -1;
    // Halves the interval while the product at tLo stays below v and the one at tHi above it, so a
    // solution remains inside. Twenty halvings narrow t to about one millionth; a negative t means
    // not found yet.
    for (int i = 0; i < 20 && t < 0; ++i) {
        if (lo == v) {
            t = tLo;
            break;
        }
        if (hi == v) {
            t = tHi;
            break;
        }
        const double m = (tLo + tHi) / 2;
        const double p = (d0 + (d1 - d0) * m) * (f0 + (f1 - f0) * m);
        if (p == v) {
            t = m;
        } else if (p < v) {
            if (tLo == m) {
                t = m;
            } else {
                tLo = m;
                lo = p;
            }
        } else if (tHi == m) {
            t = m;
        } else {
            tHi = m;
            hi = p;
        }
    }
    if (t < 0) {
        // The lower end is taken, where the product was still below v.
        t = tLo;
    }
    dist = d0 + (d1 - d0) * t;
    fov = f0 + (f1 - f0) * t;
    return true;
}

void MapCameraSetting::SetCameraFOV(float currentCameraHeight)
{
    // The value comes from the current map rather than from a setting's table; without a map or
    // cameras nothing changes.
    const Ptr<Map> map = Map::currentMap();
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    if (map && cameras) {
        cameras->SetFieldOfView(map->GetCameraFOVAtHeight(currentCameraHeight));
    }
}

} // namespace QEL::Map
