#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// All that the server remembers of one player's city. Times are server milliseconds; 0 means "not set".
// Each record lists its fields once, in `Fields`, which serves both saving and loading (see CityFile.h).

#define SANDBOX_FIELDS(...)                                                                                            \
    template <class Visit>                                                                                             \
    void Fields(Visit&& visit)                                                                                         \
    {                                                                                                                  \
        visit(#__VA_ARGS__, __VA_ARGS__);                                                                              \
    }

namespace sandbox {

struct Cell
{
    int X = 0;
    int Z = 0;
    SANDBOX_FIELDS(X, Z)
};

struct Building
{
    int64_t Id = 0;
    int Kind = 0;
    Cell Place;
    int Direction = 0;
    int Level = 1;
    bool IsFinished = true;
    SANDBOX_FIELDS(Id, Kind, Place, Direction, Level, IsFinished)
};

struct Worker
{
    int64_t Id = 0;
    int Kind = 0;
    int Image = 0;
    int Name = 0;
    int WorkType = 0;
    int64_t Workplace = 0; ///< A building, a gather group or a spot.
    int64_t GatherPoint = 0;
    int64_t SetOutAt = 0; ///< While the worker is on the way to a gather point.
    int SpecialState = 0;
    /// Never set: it fills what would be padding, so that workers compare as their bytes (a city of a thousand is
    /// compared with its kept copy at every tick).
    int Unused = 0;
    int64_t SickUntil = 0;
    SANDBOX_FIELDS(Id, Kind, Image, Name, WorkType, Workplace, GatherPoint, SetOutAt, SpecialState, SickUntil)
};

struct GatherPoint
{
    int64_t Id = 0;
    int Kind = 0;
    Cell Place;
    int Stock = 0;
    SANDBOX_FIELDS(Id, Kind, Place, Stock)
};

struct GatherGroup
{
    int64_t Id = 0;
    int Kind = 0;
    std::vector<GatherPoint> Points;
    int64_t NextLoadAt = 0;
    SANDBOX_FIELDS(Id, Kind, Points, NextLoadAt)
};

/// Something in the water that one worker visits: a treasure, refugees, a shark or a drifting building.
struct Spot
{
    int64_t Id = 0;
    int UnitType = 0;
    int Kind = 0;
    Cell Place;
    std::vector<Worker> Refugees;
    int64_t SetOutAt = 0;
    int64_t DoneAt = 0;
    SANDBOX_FIELDS(Id, UnitType, Kind, Place, Refugees, SetOutAt, DoneAt)
};

/// A build queue, one builder's work. It is idle without a site, and waits for its builder until `StartedAt` is set.
struct BuildQueue
{
    int64_t Id = 0; ///< Its row of the queue table.
    int64_t Site = 0;
    int64_t Duration = 0;
    int64_t OrderedAt = 0;
    int64_t StartedAt = 0;
    SANDBOX_FIELDS(Id, Site, Duration, OrderedAt, StartedAt)
};

struct Kitchen
{
    int Ration = 0;
    bool CooksByItself = false;
    int64_t BatchesLeft = 0;
    int64_t NextBatchAt = 0;
    bool IsMealTime = false;
    bool IsServedByItself = false;
    int Unfed = 0;
    SANDBOX_FIELDS(Ration, CooksByItself, BatchesLeft, NextBatchAt, IsMealTime, IsServedByItself, Unfed)
};

struct Decree
{
    int Kind = 0;
    int64_t ReadyAt = 0;
    int64_t EndsAt = 0;
    SANDBOX_FIELDS(Kind, ReadyAt, EndsAt)
};

struct TimedBuff
{
    int64_t Id = 0;
    int Kind = 0;
    int64_t Value = 0;
    int64_t Duration = 0;
    int64_t EndsAt = 0;
    SANDBOX_FIELDS(Id, Kind, Value, Duration, EndsAt)
};

struct MoodSample
{
    int64_t At = 0;
    int Dissatisfaction = 0;
    SANDBOX_FIELDS(At, Dissatisfaction)
};

struct Comment
{
    int64_t At = 0;
    int Kind = 0;
    Worker Author;
    SANDBOX_FIELDS(At, Kind, Author)
};

struct Mood
{
    int Dissatisfaction = 0; ///< 0 to 10,000.
    int Hungry = 0;
    std::vector<MoodSample> Today;
    std::vector<Comment> Comments;
    bool HasUnreadComments = false;
    SANDBOX_FIELDS(Dissatisfaction, Hungry, Today, Comments, HasUnreadComments)
};

struct Delegation
{
    int64_t Id = 0;
    int Kind = 0;
    Worker Asker;
    bool IsAccepted = false;
    int64_t Baseline = 0; ///< The trace's count when it was accepted.
    int64_t Progress = 0;
    int64_t Story = 0;
    SANDBOX_FIELDS(Id, Kind, Asker, IsAccepted, Baseline, Progress, Story)
};

struct Story
{
    int64_t Id = 0;
    int FirstPlot = 0;
    int Plot = 0;
    SANDBOX_FIELDS(Id, FirstPlot, Plot)
};

struct Progress
{
    std::vector<int> RunningGuides;
    std::vector<int> FinishedGuides;
    int BreakPoint = 0;
    int Chapter = 0; ///< 0 once all are finished.
    std::map<int, int64_t> QuestCounts;
    std::vector<int> DrawnQuests;
    std::vector<int> OpenFunctions;
    std::vector<int> ShownFunctions;
    std::vector<Story> Stories;
    /// How often, or how much, of each trace; see `City::Count`.
    std::map<std::string, int64_t> Traces;
    SANDBOX_FIELDS(RunningGuides, FinishedGuides, BreakPoint, Chapter, QuestCounts, DrawnQuests, OpenFunctions,
                   ShownFunctions, Stories, Traces)
};

/// Something that a boat team carries home: a row of `PlayerEffectType`, an id and an amount.
struct Haul
{
    int Type = 0;
    int64_t Id = 0;
    int64_t Amount = 0;
    SANDBOX_FIELDS(Type, Id, Amount)
};

/// A boat team of the exploration sea. Its place is where its last leg began; the city is the sea's centre.
struct Troop
{
    int Index = 0;
    int State = 0;
    int64_t Point = 0;
    Cell Place;
    int64_t StartedAt = 0;
    int64_t ArrivesAt = 0;
    int HangupLevel = 0;
    std::vector<int64_t> Crew;
    std::vector<Haul> Bag;
    SANDBOX_FIELDS(Index, State, Point, Place, StartedAt, ArrivesAt, HangupLevel, Crew, Bag)
};

/// A point of the exploration sea, one for each row of `ExplorationInitial`.
struct SeaPoint
{
    int64_t Id = 0;
    int Position = 0;
    int Kind = 0;
    int UnitType = 0;
    int64_t Story = 0;
    int Troop = 0;
    SANDBOX_FIELDS(Id, Position, Kind, UnitType, Story, Troop)
};

struct Voyages
{
    /// The explore hut's level that the teams and rings were last opened for; 0 before the sea was first charted.
    int HutLevel = 0;
    bool IsOpenStation = false;
    std::vector<Troop> Troops;
    std::vector<SeaPoint> Points;
    std::vector<int> FinishedPositions;
    std::vector<int> FinishedUnits;
    std::vector<int64_t> PaddleWheels;
    SANDBOX_FIELDS(HutLevel, IsOpenStation, Troops, Points, FinishedPositions, FinishedUnits, PaddleWheels)
};

struct StormQuest
{
    int Id = 0;
    int64_t Count = 0;
    SANDBOX_FIELDS(Id, Count)
};

/// The storm over the city: its preparation, then the storm itself. `StoryId` is 0 while none is under way.
struct StormEvent
{
    int64_t StoryId = 0;
    int Trigger = 0;
    int Game = 0;
    int64_t PrepareEndsAt = 0;
    int64_t EndsAt = 0;
    std::vector<StormQuest> Quests;
    bool IsPrepareRewardDrawn = false;
    bool IsFinished = false;
    /// When the next storm comes by itself; 0 before the first look at the sky.
    int64_t NextAt = 0;
    SANDBOX_FIELDS(StoryId, Trigger, Game, PrepareEndsAt, EndsAt, Quests, IsPrepareRewardDrawn, IsFinished, NextAt)
};

struct CityState
{
    int64_t LastId = 1000;
    int64_t LastSeenAt = 0;
    int64_t DayBeganAt = 0;
    int Period = 0; ///< A row of the workers' schedule.
    std::map<int64_t, int64_t> Assets;
    std::vector<Building> Buildings;
    std::vector<Worker> Workers;
    std::vector<GatherGroup> Groups;
    std::vector<Spot> Spots;
    /// The build queues that the city has opened, in the order of their rows.
    std::vector<BuildQueue> Queues;
    /// The one queue of a city saved before there were several; it joins `Queues` when the city next runs.
    BuildQueue Queue;
    Kitchen Cooking;
    std::vector<Decree> Decrees;
    std::vector<TimedBuff> Buffs;
    Mood Feelings;
    std::vector<Delegation> Delegations;
    Progress Journey;
    Voyages Sea;
    StormEvent Storm;
    SANDBOX_FIELDS(LastId, LastSeenAt, DayBeganAt, Period, Assets, Buildings, Workers, Groups, Spots, Queues, Queue,
                   Cooking, Decrees, Buffs, Feelings, Delegations, Journey, Sea, Storm)
};

/// The record of that id, or null.
template <class Record>
Record* FindById(std::vector<Record>& records, int64_t id)
{
    for (Record& record : records) {
        if (record.Id == id) {
            return &record;
        }
    }
    return nullptr;
}

template <class Record>
void EraseById(std::vector<Record>& records, int64_t id)
{
    std::erase_if(records, [id](const Record& record) { return record.Id == id; });
}

} // namespace sandbox
