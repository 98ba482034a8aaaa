#pragma once

#include "base/text/EnumNames.h"

namespace QEL::UI {

/// The screen for which windows are laid out.
namespace UIConst {
inline constexpr int DesignWidth = 886;
inline constexpr int DesignHeight = 1920;
} // namespace UIConst

enum class WndType
{
    PopUp,
    FullScreen,
    Widget,
};
ENUM_NAMES(WndType, PopUp, FullScreen, Widget)

/// What becomes of a window when it closes.
enum class UICacheType
{
    /// Waits in the pool for its next opening.
    LRU,
    /// Stays in the open list, hidden.
    Fixed,
    /// Is destroyed.
    NoCache,
};
ENUM_NAMES(UICacheType, LRU, Fixed, NoCache)

/// The bands of the screen that a window covers; a set of flags.
enum class ScreenArea
{
    None = 0,
    Top = 2,
    Middle = 4,
    Bottom = 8,
};
ENUM_NAMES(ScreenArea, None, Top, Middle, Bottom)

constexpr ScreenArea operator|(ScreenArea a, ScreenArea b)
{
    return static_cast<ScreenArea>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr ScreenArea operator&(ScreenArea a, ScreenArea b)
{
    return static_cast<ScreenArea>(static_cast<int>(a) & static_cast<int>(b));
}

/// The sorting order of a window's canvas. Higher is in front.
enum class ESortingOrder
{
    /// A new order at every show, above that of the other such windows and below `FlyIcon`.
    Auto = 0,
    BlurdBackground = 1,
    HUD = 2,
    NeedShowFlyIcon = 4,
    SceneUi = 10,
    Base = 10,
    BasePlus1 = 20,
    BasePlus2 = 30,
    FlyIcon = 1000,
    CommonTopUi = 10010,
    GuideMaskLayer = 10011,
    CloudLayer = 10013,
    FightPuase = 11010,
    SceneLoading = 20010,
    GlobalMsgBox = 20020,
    SkillTips = 20030,
    FloatTips = 20040,
    FightMonsterTips = 20050,
    TouchLayer = 30010,
    MaxOrder = 32767,
    Map = -1,
    MapMinus1 = -10,
    MapMinusCommon = -15,
    MapMinus2 = -20,
    MapHalo = -100,
};
ENUM_NAMES(ESortingOrder, Auto, BlurdBackground, HUD, NeedShowFlyIcon, SceneUi, Base, BasePlus1, BasePlus2, FlyIcon,
           CommonTopUi, GuideMaskLayer, CloudLayer, FightPuase, SceneLoading, GlobalMsgBox, SkillTips, FloatTips,
           FightMonsterTips, TouchLayer, MaxOrder, Map, MapMinus1, MapMinusCommon, MapMinus2, MapHalo)

} // namespace QEL::UI
