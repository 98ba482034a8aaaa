/*
 * Gives names to the integer ids of display entries, so that code need not carry bare numbers. The
 * constants are inline, so many source files can include them without duplicate definitions. The
 * ids are not sorted and have gaps, so look through the whole list before adding one.
 */
#pragma once

/// The display keys that code asks for by name.
namespace Q7::ScriptCore::DisplayKeyID {

// Every id here fits a signed 32-bit int, whose largest value is 2147483647.
inline constexpr int TestGather = 1511000013;
inline constexpr int WorkerDiveCurveSo = 1511000067;
inline constexpr int WorkerUpCurveSo = 1511000068;
inline constexpr int WorkerBuildBehaviour = 1511000128;
inline constexpr int WorkerGatherBehaviour = 1511000129;
inline constexpr int CityTrafficDrawer = 1511000079;
inline constexpr int GatherBirthEffect = 1511000096;
inline constexpr int GatherDestroyEffect = 1511000097;
inline constexpr int VertexAnimTestWorker = 1511000130;
inline constexpr int FoodStorageStatusFull = 1511000140;
inline constexpr int FoodStorageStatusNormal = 1511000141;
inline constexpr int FoodStorageStatusShortage = 1511000142;
inline constexpr int StormGameScene = 1511000149;
inline constexpr int BuildAllotStateHave = 1511000170;
inline constexpr int BuildAllotStateNo = 1511000171;
// Equal to BuildAllotStateNo, so the id alone does not tell the two apart, and one switch
// statement cannot have both as cases.
inline constexpr int BuildAllotStateLock = 1511000171;
inline constexpr int FishingGameBlood = 1511000480;
inline constexpr int FishingGameSplash = 1511000481;
inline constexpr int MsgComment_Positive = 1511000226;
inline constexpr int MsgComment_Negative = 1511000227;
inline constexpr int MsgComment_Positive_Bg = 1511000236;
inline constexpr int MsgComment_Negative_Bg = 1511000237;
inline constexpr int BuildFreeBubbleIcon = 1511000442;
// The eight ids run without a gap from 1511000443 to 1511000450, in the order N, NE, E, SE, S, SW,
// W, NW.
inline constexpr int GuideFingerEffectN = 1511000443;
inline constexpr int GuideFingerEffectNE = 1511000444;
inline constexpr int GuideFingerEffectE = 1511000445;
inline constexpr int GuideFingerEffectSE = 1511000446;
inline constexpr int GuideFingerEffectS = 1511000447;
inline constexpr int GuideFingerEffectSW = 1511000448;
inline constexpr int GuideFingerEffectW = 1511000449;
inline constexpr int GuideFingerEffectNW = 1511000450;
inline constexpr int CityShark = 1511000473;
inline constexpr int SharkCtrlAnimatorController = 1511000479;
inline constexpr int DriftBuildingHans = 1511000524;

} // namespace Q7::ScriptCore::DisplayKeyID
