#pragma once

#include "base/math/Vector3.h"
#include "core/singleton/Singleton.h"
#include "engine/streams/Subject.h"
#include "engine/timeline/Director.h"
#include "engine/timeline/TimelineAsset.h"
#include "game/Fwd.h"

#include <cstdint>
#include <map>
#include <string>

namespace Q7::ScriptGame::Guide {

/// The guide's hold on one loaded timeline: its director and where each part starts.
class CustomPlayableData final : public base::Object
{
public:
    void ReInit(const Ref<engine::Director>& director);
    void InitPartMarkData();
    /// False when the part has no start mark.
    bool PlayByPartId(int32_t partId);
    bool EndByPartId(int32_t partId);
    /// Destroys the timeline's instance.
    void DeInit();

    const Ref<engine::Director>& PlayableDirector() const { return m_Director; }
    int32_t CurPartId = 0;

private:
    Ref<engine::Director> m_Director;
    std::map<int32_t, double> m_StartTimes;
};

/// Plays the parts of the running guide's timeline one by one, pauses it at each part's end and tells who waits for
/// it. While a timeline is loaded the two tutorial workers that it shows leave the city's control; they come back
/// where the timeline left them. Main thread only.
class GuideTimelineMgr final : public QEL::Singleton<GuideTimelineMgr>
{
public:
    void Init();
    void DeInit();

    /// False when the timeline does not load or the part has no start mark.
    bool PlayGuideTimeLine(const std::string& path, int32_t partId);
    bool PlayGuideTimeLine(const std::string& path, int32_t partId, base::Vector3 targetPos);
    void EndByPartId(int32_t partId);
    void Pause(int32_t partId);
    void DestroyTimeLine();
    /// The city's scene was loaded again under a loaded timeline: the camera and the new workers join it again.
    void OnSceneReloaded();
    Ref<engine::Node> GetCurTimelineGo() const;

    /// Binds the first track of that kind, if the loaded timeline has one.
    template <class T>
    void BindingObjectToTrack(const Ref<base::Object>& object)
    {
        if (const Ref<engine::Director> director = CurDirector()) {
            director->SetBinding(director->Timeline ? director->Timeline->FindTrack<T>() : nullptr, object);
        }
    }

    Ptr<CustomPlayableData> LoadTimeLine(const std::string& path);
    void TimeLineTakeOverMainWorkers();
    void TimeLineFreeMainWorkers();

    /// The ids of the parts that end.
    engine::Observable<int32_t> OnPartEnd() const { return m_OnPartEnd; }
    const Ptr<CustomPlayableData>& InPlayData() const { return m_InPlayData; }

    /// Where loaded timelines are put; destroyed at `DeInit`.
    Ref<engine::Node> Root;

private:
    friend class QEL::Singleton<GuideTimelineMgr>;
    GuideTimelineMgr() = default;

    Ref<engine::Director> CurDirector() const;

    std::string m_InPlayDataKey;
    Ptr<CustomPlayableData> m_InPlayData;
    engine::Subject<int32_t> m_OnPartEnd;
};

} // namespace Q7::ScriptGame::Guide
