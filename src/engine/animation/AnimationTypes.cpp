/*
 * Describes the animation types to the type registry: the names of enum values and fields, the
 * base of each derived type, and the functions that check a finished object. The names are strings
 * of their own, so a renamed C++ member keeps its registered name as long as the string stays.
 * Registration goes from the small types up to those that hold them, ending with the component
 * that plays a controller.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/reflect/Reflect.h"

namespace engine {
namespace {

void RegisterClips()
{
    using enum NodeProperty;
    // The list is written by hand, so a new enumerator has no registered name until it gets an
    // entry here.
    ReflectEnum<NodeProperty>("NodeProperty", {{"Position", Position},
                                               {"Rotation", Rotation},
                                               {"Scale", Scale},
                                               {"WorldPosition", WorldPosition},
                                               {"AnchoredPosition", AnchoredPosition},
                                               {"SizeDelta", SizeDelta},
                                               {"Color", Color},
                                               {"Alpha", Alpha},
                                               {"Active", Active}});
    // The member Easing is registered as "Ease", so the two names must not be confused when
    // searching for its uses.
    Reflect<KeyedCurve>("KeyedCurve")
        .Field("Path", &KeyedCurve::Path)
        .Field("Property", &KeyedCurve::Property)
        .Field("Keys", &KeyedCurve::Keys)
        .Field("Ease", &KeyedCurve::Easing)
        .Check(&KeyedCurve::FindFault);
    // There is no check here, because an event is judged as part of its clip:
    // AnimationClip::FindFault tests the method, the time and the order.
    Reflect<ClipEvent>("ClipEvent")
        .Field("Time", &ClipEvent::Time)
        .Field("Method", &ClipEvent::Method)
        .Field("Argument", &ClipEvent::Argument);
    Reflect<AnimationClip, Asset>("AnimationClip")
        .Field("Curves", &AnimationClip::Curves)
        .Field("Events", &AnimationClip::Events)
        .Field("Wrap", &AnimationClip::Wrap)
        .Field("MinLength", &AnimationClip::MinLength)
        .Field("Name", &Asset::Name) // For a clip written in place, which has no path to be named after.
        .Check(&AnimationClip::FindFault);
    Reflect<ClipPlayer, Component>("ClipPlayer")
        .Field("Clips", &ClipPlayer::Clips)
        .Field("PlayAutomatically", &ClipPlayer::PlayAutomatically);
}

void RegisterTransitions()
{
    using enum ConditionMode;
    // If and IfNot compare the value with zero and ignore Threshold; the other four compare it
    // with Threshold.
    ReflectEnum<ConditionMode>("ConditionMode", {{"If", If},
                                                 {"IfNot", IfNot},
                                                 {"Greater", Greater},
                                                 {"Less", Less},
                                                 {"Equals", Equals},
                                                 {"NotEqual", NotEqual}});
    Reflect<AnimatorCondition>("AnimatorCondition")
        .Field("Parameter", &AnimatorCondition::Parameter)
        .Field("Mode", &AnimatorCondition::Mode)
        .Field("Threshold", &AnimatorCondition::Threshold);
    // Neither a transition nor a condition can be checked alone, since To and Parameter are names
    // that only the controller can look up. Its FindFault does that. An empty ExitTime means that
    // the transition waits for its Conditions only.
    Reflect<AnimatorTransition>("AnimatorTransition")
        .Field("To", &AnimatorTransition::To)
        .Field("Conditions", &AnimatorTransition::Conditions)
        .Field("ExitTime", &AnimatorTransition::ExitTime)
        .Field("Duration", &AnimatorTransition::Duration);
}

void RegisterAnimator()
{
    using enum AnimatorParameterType;
    // The enumerators have the values 1, 3, 4 and 9, so a name must be paired with its enumerator
    // and not with its position in the list.
    ReflectEnum<AnimatorParameterType>("AnimatorParameterType",
                                       {{"Float", Float}, {"Int", Int}, {"Bool", Bool}, {"Trigger", Trigger}});
    // Default is one float for all four types: an Int of 3 is held as 3.0, and a Bool as zero or
    // not zero.
    Reflect<AnimatorParameter>("AnimatorParameter")
        .Field("Name", &AnimatorParameter::Name)
        .Field("Type", &AnimatorParameter::Type)
        .Field("Default", &AnimatorParameter::Default);
    Reflect<AnimatorState>("AnimatorState")
        .Field("Name", &AnimatorState::Name)
        .Field("Clip", &AnimatorState::Clip)
        .Field("Speed", &AnimatorState::Speed)
        .Field("Transitions", &AnimatorState::Transitions);
    // The order of States carries meaning, as the animator starts in the first one.
    Reflect<AnimatorController, Asset>("AnimatorController")
        .Field("States", &AnimatorController::States)
        .Field("Parameters", &AnimatorController::Parameters)
        .Field("AnyStateTransitions", &AnimatorController::AnyStateTransitions)
        .Check(&AnimatorController::FindFault);
    // Controller goes through its setter because a new controller must also rebind: the playbacks
    // point into the old one's states, and the parameters are its own.
    Reflect<Animator, Component>("Animator")
        .Property("Controller", &Animator::Controller, &Animator::SetController)
        .Field("Speed", &Animator::Speed)
        .Field("KeepStateOnDisable", &Animator::KeepStateOnDisable);
}

} // namespace

void RegisterAnimationTypes()
{
    RegisterEase();
    RegisterClips();
    RegisterTransitions();
    RegisterAnimator();
}

} // namespace engine
