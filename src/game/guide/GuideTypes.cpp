/*
 * Describes the guide's data types to the engine's reflection: a class gets a string name, its
 * base and its fields, an enum its name and labelled values. RegisterGuideTypes runs the enum
 * tables first, then the tree nodes, then the timeline clips and tracks, and ends with the
 * cut-scene asset. RegisterGuideWindows is a separate entry for the windows. The strings stand
 * apart from the C++ identifiers, so renaming a member leaves its registered name as it was, and
 * each pair has to be kept in step by hand.
 */
#include "game/guide/GuideTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/trees/ReflectShared.h"
#include "game/guide/UICG.h"
#include "game/guide/UIDialog.h"
#include "game/guide/UIFTEMask.h"
#include "game/guide/UIFloatDialog.h"
#include "game/guide/UIGuideTrace.h"
#include "game/guide/nodes/GuideActions.h"
#include "game/guide/nodes/GuideConditions.h"
#include "game/guide/screen/UIBlackScreenChapter.h"
#include "game/guide/screen/UIBlackScreenImage.h"
#include "game/guide/screen/UIBlackScreenText.h"
#include "game/guide/timeline/GuideTimelineClips.h"
#include "game/guide/timeline/GuideTimelineMarks.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame::Guide {
namespace {

using engine::Reflect;
using engine::ReflectEnum;

// Each row pairs a label with its enumerator explicitly, so a new enumerator has no label until a
// row is added here. Enums nested in a node class are registered as owner, dot, enum, which keeps
// those of the same name apart: four nodes below have an ActionType of their own.
void RegisterEnums()
{
    ReflectEnum<WidgetCategory>("WidgetCategory", {{"None", WidgetCategory::None},
                                                   {"City", WidgetCategory::City},
                                                   {"Exploration", WidgetCategory::Exploration},
                                                   {"Storm", WidgetCategory::Storm}});
    using Worker::WorkerJobState;
    // Thirteen labels: the ten of CommandType plus None, Free and BackUnload. A label such as
    // Build thus stands in both tables, and the enum name in front decides which enumerator it
    // means.
    ReflectEnum<WorkerJobState>("WorkerJobState", {{"None", WorkerJobState::None},
                                                   {"Free", WorkerJobState::Free},
                                                   {"Gather", WorkerJobState::Gather},
                                                   {"Build", WorkerJobState::Build},
                                                   {"Meal", WorkerJobState::Meal},
                                                   {"Sleeping", WorkerJobState::Sleeping},
                                                   {"Rest", WorkerJobState::Rest},
                                                   {"BackUnload", WorkerJobState::BackUnload},
                                                   {"SeekHelp", WorkerJobState::SeekHelp},
                                                   {"Rescue", WorkerJobState::Rescue},
                                                   {"BuildInteraction", WorkerJobState::BuildInteraction},
                                                   {"EnterHouse", WorkerJobState::EnterHouse},
                                                   {"Repair", WorkerJobState::Repair}});
    using Worker::WorkerLifeState;
    ReflectEnum<WorkerLifeState>(
        "WorkerLifeState",
        {{"None", WorkerLifeState::None}, {"Full", WorkerLifeState::Full}, {"Sick", WorkerLifeState::Sick}});
    using Worker::CommandType;
    // Unlike the job states, this table has no None, so no label here stands for the lack of a
    // command.
    ReflectEnum<CommandType>("CommandType", {{"Build", CommandType::Build},
                                             {"Gather", CommandType::Gather},
                                             {"Rest", CommandType::Rest},
                                             {"Meal", CommandType::Meal},
                                             {"Sleeping", CommandType::Sleeping},
                                             {"SeekHelp", CommandType::SeekHelp},
                                             {"Rescue", CommandType::Rescue},
                                             {"EnterHouse", CommandType::EnterHouse},
                                             {"BuildInteraction", CommandType::BuildInteraction},
                                             {"Repair", CommandType::Repair}});
    // The registered prefix is WorkerModule while the C++ namespace is Worker, so the string
    // cannot be derived from the type and has to stay as written.
    ReflectEnum<Worker::SystemType>("WorkerModule.SystemType",
                                    {{"DialogBubbleSystem", Worker::SystemType::DialogBubbleSystem}});

    // The value names are the designers' labels.
    using Entity = GuideSetBlackBoardEntityId::ObjectType;
    // The Chinese strings are the registered labels themselves, not remarks on them: translating
    // one would register a different name. 内城建筑 maps to CityBuilding, for example. The file's text
    // encoding has to survive an edit for the same reason.
    ReflectEnum<Entity>("GuideSetBlackBoardEntityId.ObjectType", {{"内城建筑", Entity::CityBuilding},
                                                                  {"内城实体", Entity::CityEntity},
                                                                  {"章节任务", Entity::ChapterTask},
                                                                  {"剧情事件", Entity::StoryEvent},
                                                                  {"城外探索点", Entity::ExplorePoint}});
    using Pos = GuideSetBlackBoardTargetPos::ActionType;
    ReflectEnum<Pos>("GuideSetBlackBoardTargetPos.ActionType",
                     {{"CanteenPos", Pos::CanteenPos}, {"EntityPos", Pos::EntityPos}, {"WorkerPos", Pos::WorkerPos}});
    using Bubble = GuideActionBubble::BubbleType;
    // CloseAll sits in the same list as the four bubble kinds, so this one enum covers both
    // showing a bubble and closing the guide's bubbles.
    ReflectEnum<Bubble>("GuideActionBubble.BubbleType", {{"关闭所有引导气泡", Bubble::CloseAll},
                                                         {"自增进度气泡", Bubble::Progress},
                                                         {"箭头引导气泡", Bubble::Arrow},
                                                         {"工人说话气泡", Bubble::WorkerSpeech},
                                                         {"工人图标气泡", Bubble::WorkerIcon}});
    using Trace = GuideActionTraceUI::TraceType;
    // GuideActionTraceUI owns two enums, and both are registered under its name: TraceType here
    // and TraceEntityType next. Of the two, only the second has a None.
    ReflectEnum<Trace>("GuideActionTraceUI.TraceType", {{"UI", Trace::UI},
                                                        {"Entity", Trace::Entity},
                                                        {"CanteenBubble", Trace::CanteenBubble},
                                                        {"CookBubble", Trace::CookBubble},
                                                        {"StormCenterRepairBubble", Trace::StormCenterRepairBubble},
                                                        {"BlackBoardEntityId", Trace::BlackBoardEntityId}});
    using TraceEntity = GuideActionTraceUI::TraceEntityType;
    ReflectEnum<TraceEntity>("GuideActionTraceUI.TraceEntityType", {{"None", TraceEntity::None},
                                                                    {"EntityBubble", TraceEntity::EntityBubble},
                                                                    {"EntityClover", TraceEntity::EntityClover}});
    using Subtitle = GuideActionBlackSubtitle::ActionType;
    ReflectEnum<Subtitle>("GuideActionBlackSubtitle.ActionType",
                          {{"Text", Subtitle::Text}, {"Chapter", Subtitle::Chapter}});
    using List = GuideActionList::ActionType;
    ReflectEnum<List>("GuideActionList.ActionType",
                      {{"OpenUI", List::OpenUI}, {"CloseUI", List::CloseUI}, {"StoryChoice", List::StoryChoice}});
    using Camera = GuideCameraAction::ActionType;
    ReflectEnum<Camera>("GuideCameraAction.ActionType", {{"默认视角入场", Camera::DefaultViewEntrance}});
    using Clear = GuideClear::ClearType;
    ReflectEnum<Clear>("GuideClear.ClearType", {{"ClearGuideTimeLine", Clear::ClearGuideTimeLine}});
    using Scene = GuideConditionSceneCheck::SceneType;
    ReflectEnum<Scene>("GuideConditionSceneCheck.SceneType",
                       {{"City", Scene::City}, {"StormGame", Scene::StormGame}, {"FishingGame", Scene::FishingGame}});
    using Check = GuideConditionList::ConditionType;
    // The labels mix Chinese with words such as UI, Hud and id, and the letter case is part of the
    // string.
    ReflectEnum<Check>("GuideConditionList.ConditionType", {{"餐厅气泡显示", Check::CanteenBubbleShown},
                                                            {"玩家资产数量", Check::PlayerAssetAmount},
                                                            {"工人当前含有工作类型", Check::WorkerHasJobState},
                                                            {"UI是否打开", Check::WindowOpen},
                                                            {"生存天数", Check::DaysSurvived},
                                                            {"Hud章节任务的id与状态", Check::HudChapterTask}});
    using Board = GuideBlackBoardConditionList::ConditionType;
    // A separate enum from the one above, though both have a HudChapterTask: its label there is
    // Hud章节任务的id与状态, here 章节Hud任务Id与状态. A label copied from one table is therefore not in the
    // other.
    ReflectEnum<Board>("GuideBlackBoardConditionList.ConditionType", {{"工人抵达交互建筑", Board::WorkerAtInteraction},
                                                                      {"实体工人分配数量", Board::AllottedWorkers},
                                                                      {"工人数量", Board::WorkerCount},
                                                                      {"建筑状态", Board::BuildingState},
                                                                      {"建筑等级", Board::BuildingLevel},
                                                                      {"章节任务状态", Board::ChapterTaskState},
                                                                      {"章节Hud任务Id与状态", Board::HudChapterTask},
                                                                      {"事件抉择选项", Board::StoryOption},
                                                                      {"探索点状态", Board::ExplorePointState}});
}

// Bases come before the classes that name them: GuideAction heads the actions, GuideCondition the
// conditions. The second template argument is the registered base and has to agree with the C++
// inheritance when a class is moved.
void RegisterNodes()
{
    // StepId and BreakPoint are entered once here, and the actions below name GuideAction as their
    // base instead of listing the two again.
    Reflect<GuideAction, engine::TreeNode>("GuideAction")
        .Field("StepId", &GuideAction::StepId)
        .Field("BreakPoint", &GuideAction::BreakPoint);
    Reflect<GuideSetBlackBoardEntityId, GuideAction>("GuideSetBlackBoardEntityId")
        .Field("GameEntityType", &GuideSetBlackBoardEntityId::GameEntityType)
        .Field("MainCfgId", &GuideSetBlackBoardEntityId::MainCfgId);
    // The leading M is part of the registered name: MActionType is the field, while ActionType is
    // the nested enum entered in RegisterEnums.
    Reflect<GuideSetBlackBoardTargetPos, GuideAction>("GuideSetBlackBoardTargetPos")
        .Field("MActionType", &GuideSetBlackBoardTargetPos::MActionType);
    // WorkerLifeState and WorkerJobState are members of this class here; the enums registered
    // under the same words are entries of their own.
    Reflect<GuideSetBlackBoardWorkerList, GuideAction>("GuideSetBlackBoardWorkerList")
        .Field("WorkerFilter", &GuideSetBlackBoardWorkerList::WorkerFilter)
        .Field("WorkerEnvState", &GuideSetBlackBoardWorkerList::WorkerEnvState)
        .Field("WorkerLifeState", &GuideSetBlackBoardWorkerList::WorkerLifeState)
        .Field("WorkerActionState", &GuideSetBlackBoardWorkerList::WorkerActionState)
        .Field("WorkerJobState", &GuideSetBlackBoardWorkerList::WorkerJobState)
        .Field("IsAdd", &GuideSetBlackBoardWorkerList::IsAdd);
    Reflect<GuideActionDialog, GuideAction>("GuideActionDialog")
        .Field("DialogCfgGroupId", &GuideActionDialog::DialogCfgGroupId);
    // DialogCfgGroupId is listed again although GuideActionDialog has one too: the two nodes are
    // siblings under GuideAction, so neither gets a field from the other.
    Reflect<GuideActionFloatDialog, GuideAction>("GuideActionFloatDialog")
        .Field("DialogCfgGroupId", &GuideActionFloatDialog::DialogCfgGroupId)
        .Field("Offset", &GuideActionFloatDialog::Offset)
        .Field("CloseAutoNext", &GuideActionFloatDialog::CloseAutoNext)
        .Field("SkipDialogNode", &GuideActionFloatDialog::SkipDialogNode);
    // The field is I18N here but I18n in GuideActionBubble below. The case differs in the members
    // as well as in the strings, so a line copied between the two needs adjusting.
    Reflect<GuideActionFloatMsg, GuideAction>("GuideActionFloatMsg")
        .Field("FloatTipsStyle", &GuideActionFloatMsg::FloatTipsStyle)
        .Field("I18N", &GuideActionFloatMsg::I18N)
        .Field("IconDisplayKey", &GuideActionFloatMsg::IconDisplayKey);
    Reflect<GuideActionBubble, GuideAction>("GuideActionBubble")
        .Field("MBubbleType", &GuideActionBubble::MBubbleType)
        .Field("MaxTime", &GuideActionBubble::MaxTime)
        .Field("I18n", &GuideActionBubble::I18n)
        .Field("IconDisplayKey", &GuideActionBubble::IconDisplayKey);
    // With twelve fields this is the largest entry. Its field names differ from the enum names:
    // MyTraceType beside TraceType, and MyTraceEntityFuncType beside TraceEntityType.
    Reflect<GuideActionTraceUI, GuideAction>("GuideActionTraceUI")
        .Field("MyTraceType", &GuideActionTraceUI::MyTraceType)
        .Field("CityUnitType", &GuideActionTraceUI::CityUnitType)
        .Field("MyTraceEntityFuncType", &GuideActionTraceUI::MyTraceEntityFuncType)
        .Field("TargetUIName", &GuideActionTraceUI::TargetUIName)
        .Field("UnitCfgId", &GuideActionTraceUI::UnitCfgId)
        .Field("ElementShowPath", &GuideActionTraceUI::ElementShowPath)
        .Field("ElementClickPath", &GuideActionTraceUI::ElementClickPath)
        .Field("Weak", &GuideActionTraceUI::Weak)
        .Field("ContinueClick", &GuideActionTraceUI::ContinueClick)
        .Field("CloseFinger", &GuideActionTraceUI::CloseFinger)
        .Field("CloseMask", &GuideActionTraceUI::CloseMask)
        .Field("MyUIName", &GuideActionTraceUI::MyUIName);
    Reflect<GuideActionBlackSubtitle, GuideAction>("GuideActionBlackSubtitle")
        .Field("MActionType", &GuideActionBlackSubtitle::MActionType)
        .Field("ChapterGroupCfgId", &GuideActionBlackSubtitle::ChapterGroupCfgId)
        .Field("BlackSubtitleTextKey", &GuideActionBlackSubtitle::BlackSubtitleTextKey);
    // Key, StrKey and Number return as a trio in GuideConditionList, but the field next to them is
    // called Type here and CType there.
    Reflect<GuideActionList, GuideAction>("GuideActionList")
        .Field("Key", &GuideActionList::Key)
        .Field("StrKey", &GuideActionList::StrKey)
        .Field("Number", &GuideActionList::Number)
        .Field("Type", &GuideActionList::Type);
    // It adds no field of its own, yet the entry is needed to tie the name to the class and to its
    // base.
    Reflect<GuideActionRequest, GuideAction>("GuideActionRequest");
    Reflect<GuideActionSystemActivity, GuideAction>("GuideActionSystemActivity")
        .Field("WorkerSystem", &GuideActionSystemActivity::WorkerSystem)
        .Field("Active", &GuideActionSystemActivity::Active);
    Reflect<GuideActionWorkerJob, GuideAction>("GuideActionWorkerJob")
        .Field("CommandType", &GuideActionWorkerJob::CommandType);
    Reflect<GuideActionTakeOverWorker, GuideAction>("GuideActionTakeOverWorker")
        .Field("IsFreeWorker", &GuideActionTakeOverWorker::IsFreeWorker);
    // BindObject appears again on both audio clips in RegisterTimeline. Each entry points at its
    // own class's member, so a rename has to be made in three places.
    Reflect<GuideAudio, GuideAction>("GuideAudio")
        .Field("IsPlayAudio", &GuideAudio::IsPlayAudio)
        .Field("EventName", &GuideAudio::EventName)
        .Field("BindObject", &GuideAudio::BindObject);
    // The one entry in this function whose string and member differ: the registered name is
    // ActionType, without the m_ prefix of the member.
    Reflect<GuideCameraAction, GuideAction>("GuideCameraAction").Field("ActionType", &GuideCameraAction::m_ActionType);
    Reflect<GuideClear, GuideAction>("GuideClear").Field("CType", &GuideClear::CType);
    Reflect<GuideDeviceVibration, GuideAction>("GuideDeviceVibration")
        .Field("VibrationScheme", &GuideDeviceVibration::VibrationScheme);
    Reflect<GuideFocusToEntity, GuideAction>("GuideFocusToEntity");
    Reflect<GuidePlayTimeline, GuideAction>("GuidePlayTimeline")
        .Field("TimeLineDisplayId", &GuidePlayTimeline::TimeLineDisplayId)
        .Field("TimeLinePartId", &GuidePlayTimeline::TimeLinePartId);
    // GuideEnterStorm and GuideOperateCyclone are registered with the storm game, GuideActionPauseFishingGame with the
    // fishing game.

    Reflect<GuideCondition, engine::TreeNode>("GuideCondition")
        .Field("StepId", &GuideCondition::StepId)
        .Field("BreakPoint", &GuideCondition::BreakPoint)
        .Field("Invert", &GuideCondition::Invert)
        .Field("IsNotRequest", &GuideCondition::IsNotRequest);
    // CheckStepId is distinct from the StepId that belongs to the GuideCondition base, so such a
    // node carries two step ids.
    Reflect<GuideConditionBreakPointCheck, GuideCondition>("GuideConditionBreakPointCheck")
        .Field("CheckStepId", &GuideConditionBreakPointCheck::CheckStepId);
    Reflect<GuideConditionSceneCheck, GuideCondition>("GuideConditionSceneCheck")
        .Field("CType", &GuideConditionSceneCheck::CType);
    Reflect<GuideConditionList, GuideCondition>("GuideConditionList")
        .Field("CType", &GuideConditionList::CType)
        .Field("Key", &GuideConditionList::Key)
        .Field("StrKey", &GuideConditionList::StrKey)
        .Field("Number", &GuideConditionList::Number)
        .Field("CheckJobState", &GuideConditionList::CheckJobState);
    // It has no Key or StrKey, unlike GuideConditionList, so beside CType just Number and
    // BuildState are left to describe the check.
    Reflect<GuideBlackBoardConditionList, GuideCondition>("GuideBlackBoardConditionList")
        .Field("CType", &GuideBlackBoardConditionList::CType)
        .Field("Number", &GuideBlackBoardConditionList::Number)
        .Field("BuildState", &GuideBlackBoardConditionList::BuildState);
    // Based on TreeNode rather than GuideCondition, so it registers an Invert of its own and has
    // no StepId or BreakPoint. maxWaitDuration starts with a small letter, alone among the fields
    // in this function, and the string follows the member.
    Reflect<GuideWaiteConditionTrue, engine::TreeNode>("GuideWaiteConditionTrue")
        .Field("ConditionalTask", &GuideWaiteConditionTrue::ConditionalTask)
        .Field("Invert", &GuideWaiteConditionTrue::Invert)
        .Field("maxWaitDuration", &GuideWaiteConditionTrue::maxWaitDuration);
    // StepId and BreakPoint are entered a third time because the base is engine::Decorator, which
    // neither GuideAction nor GuideCondition stands behind.
    Reflect<GuideDecorator, engine::Decorator>("GuideDecorator")
        .Field("StepId", &GuideDecorator::StepId)
        .Field("BreakPoint", &GuideDecorator::BreakPoint);
    // A decorator in spite of its prefix. It hangs directly from engine::Decorator, so the fields
    // of GuideAction and of GuideDecorator are not part of it.
    Reflect<GuideActionBlackScreen, engine::Decorator>("GuideActionBlackScreen");
    // Its base is CustomAction, not GuideAction, so it has no guide StepId or BreakPoint. Cutscene
    // is the asset that UICGAction::Play hands to UICGMgr.
    Reflect<UICGAction, CustomAction>("UICGAction").Field("Cutscene", &UICGAction::Cutscene);
}

// Clips carry the data, and the tracks register no fields. The mark and pause clips use plain
// member names, while the later clips have m_ members whose strings leave the prefix out:
// m_ContentKeys is registered as ContentKeys.
void RegisterTimeline()
{
    Reflect<PartStartMarkAsset, engine::TimelineClip>("PartStartMarkAsset")
        .Field("PartId", &PartStartMarkAsset::PartId);
    // PartId is entered separately for the start mark, the end mark and the pause, which share no
    // base below TimelineClip. IsNeedPause belongs to the end mark alone.
    Reflect<PartEndMarkAsset, engine::TimelineClip>("PartEndMarkAsset")
        .Field("PartId", &PartEndMarkAsset::PartId)
        .Field("IsNeedPause", &PartEndMarkAsset::IsNeedPause);
    Reflect<PauseAsset, engine::TimelineClip>("PauseAsset").Field("PartId", &PauseAsset::PartId);
    Reflect<PartMarkStartTrack, engine::TimelineTrack>("PartMarkStartTrack");
    Reflect<PartMarkEndTrack, engine::TimelineTrack>("PartMarkEndTrack");
    // WidgetCategory is the name of this field and also of an enum in RegisterEnums; the member
    // behind the field is m_WidgetCategory.
    Reflect<BubbleDialogClip, engine::TimelineClip>("BubbleDialogClip")
        .Field("ContentKeys", &BubbleDialogClip::m_ContentKeys)
        .Field("WidgetCategory", &BubbleDialogClip::m_WidgetCategory);
    Reflect<BubbleDialogTrack, engine::TimelineTrack>("BubbleDialogTrack");
    Reflect<CameraShakeAsset, engine::TimelineClip>("CameraShakeAsset")
        .Field("CurveShape", &CameraShakeAsset::m_CurveShape)
        .Field("CustomCurve", &CameraShakeAsset::m_CustomCurve)
        .Field("ShakeVec", &CameraShakeAsset::m_ShakeVec);
    // Start and stop are two events here, where GamePlayAudioAction below has a single AudioEvent.
    Reflect<GameAudioClip, engine::TimelineClip>("GameAudioClip")
        .Field("AudioStartEvent", &GameAudioClip::m_AudioStartEvent)
        .Field("AudioStopEvent", &GameAudioClip::m_AudioStopEvent)
        .Field("BindObject", &GameAudioClip::m_BindObject);
    // A timeline clip in spite of the Action in its name, which is why it is registered here and
    // not among the tree nodes.
    Reflect<GamePlayAudioAction, engine::TimelineClip>("GamePlayAudioAction")
        .Field("AudioEvent", &GamePlayAudioAction::m_AudioEvent)
        .Field("BindObject", &GamePlayAudioAction::m_BindObject);
    Reflect<GameAudioTrack, engine::TimelineTrack>("GameAudioTrack");
    // Neither a clip nor a track: its base is engine::Component, and it registers no fields.
    Reflect<WorkerSyncHeight, engine::Component>("WorkerSyncHeight");
}

} // namespace

// The enum tables go in ahead of the nodes and clips, so the labels are known by the time the
// classes are described. A new enum belongs in RegisterEnums, not next to the class that uses it.
void RegisterGuideTypes()
{
    RegisterEnums();
    RegisterNodes();
    RegisterTimeline();
    // UICGHud::Run reads all four fields. With the defaults of 1 second in, 2 seconds of stay and
    // 1 second out, a page takes 4 seconds and an asset of three pages 12.
    Reflect<UICGCutscene, engine::Asset>("UICGCutscene")
        .Field("FadeInDuration", &UICGCutscene::FadeInDuration)
        .Field("StayDuration", &UICGCutscene::StayDuration)
        .Field("FadeOutDuration", &UICGCutscene::FadeOutDuration)
        .Field("PageImages", &UICGCutscene::PageImages);
}

void RegisterGuideWindows()
{
    // The windows are passed as types in one call. UICGMgr shows UICGHud by its type and the
    // dialogue logic hides UIDialog the same way, so a new window class of the guide is added to
    // this list.
    QEL::UI::WndRegistry::Register<UIBlackScreenImage, UIBlackScreenText, UIBlackScreenChapter, UIFTEMask, UIDialog,
                                   UIGuideTrace, UIFloatDialog, UICGHud>();
}

} // namespace Q7::ScriptGame::Guide
