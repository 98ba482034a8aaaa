/*
 * Registers with UnifyWidgetMgr a factory for each pair of presenter class and service name. A
 * factory makes the view first and then the presenter around it, both through the container it is
 * given, so the container owns them. Some presenters also get the address of a model that lives in
 * WidgetModelAdapter. Bubbles choose a space to live in, while the building menus go through a
 * registration call of their own.
 */
#include "game/kit/widget/WidgetRgsConf.h"

#include "game/city/menu/CloverPresenter.h"
#include "game/city/menu/EntityCloverContainerView.h"

#include "game/kit/widget/ProgressBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetModelAdapter.h"
#include "game/kit/widget/WidgetViews.h"

namespace Q7::ScriptGame {

namespace {

// Screen and World differ only in the flag passed to RegisterType; WorldBack goes through
// RegisterBackType instead.
enum class Space
{
    Screen,
    World,
    /// Behind the other world-space widgets.
    WorldBack,
};

template <class Widget>
void RegisterStyle(std::string_view serviceName, Space space, WidgetFactory factory)
{
    if (space == Space::WorldBack) {
        UnifyWidgetMgr::I().RegisterBackType<Widget>(std::move(factory), std::string(serviceName));
    } else {
        UnifyWidgetMgr::I().RegisterType<Widget>(std::move(factory), std::string(serviceName), space == Space::World);
    }
}

/// A style whose presenter takes the view alone.
template <class Widget, class View>
void Style(std::string_view serviceName, Space space = Space::Screen)
{
    RegisterStyle<Widget>(serviceName, space, [](WidgetContainer& container) {
        // The view comes first because the presenter's constructor takes it. The local Ptrs end
        // with the lambda, but the raw pointers it returns stay good, since the container's object
        // list holds both until its DeInit.
        const Ptr<View> view = container.CreateInstance<View>();
        const Ptr<Widget> widget = container.CreateInstance<Widget>(view.Get());
        return WidgetPair{view.Get(), widget.Get()};
    });
}

/// A style whose presenter also reads a model of the adapter.
template <class Widget, class View, class Model>
void Style(std::string_view serviceName, const Model& model, Space space = Space::Screen)
{
    // The model is captured by reference and its address goes to the presenter, so it must outlive
    // the factory and each widget made from it. Members of the adapter singleton suit this; a
    // temporary would leave a dangling pointer.
    RegisterStyle<Widget>(serviceName, space, [&model](WidgetContainer& container) {
        const Ptr<View> view = container.CreateInstance<View>();
        const Ptr<Widget> widget = container.CreateInstance<Widget>(view.Get(), &model);
        return WidgetPair{view.Get(), widget.Get()};
    });
}

} // namespace

namespace WidgetRgsConf {

void Register()
{
    RegisterByBubble();
    RegisterByClover();
}

void RegisterByBubble()
{
    const WidgetModelAdapter& models = WidgetModelAdapter::I();
    Style<UnifyProgressBubble, WidgetProgressStyle02View>(CookHouse, models.CookFoodBubbleModel);
    Style<UnifyProgressBubble, WidgetProgressStyle04View>(StormHp, models.StormHpModel);
    Style<UnifyProgressBubbleNumTxtLock, WidgetProgressTxtLockStyle02View>(GatherGroup, models.GatherGroupBubbleModel);
    Style<UnifyProgressBubbleNumTxt, WidgetProgressTxtStyle03View>(BuildUpgrade, models.BuildUpgradeModel,
                                                                   Space::World);
    // Shares its name with the plain progress bar above. The presenter class is part of WidgetKey,
    // so the two keys still differ.
    Style<UnifyProgressBubbleNumTxt, WidgetProgressTxtStyle04View>(StormHp, models.StormHpModel);
    Style<UnifyProgressBubbleAutoIncrement, WidgetProgressStyle02View>("");
    Style<UnifyIconBubble, WidgetIconStyle01View>("");
    Style<UnifyIconBubble, WidgetIconStyle02View>(StyleYellow);
    Style<UnifyIconBubble, WidgetIconStyle04View>(StyleAlpha);
    // The workers walk up to the buildings, whose signs stay readable over their icons.
    Style<UnifyIconBubble, WidgetIconStyle03View>(StyleWorker, Space::WorldBack);
    // Uses the same view class as StyleYellow, so a change to that view shows in both styles.
    Style<UnifyIconBubble, WidgetIconStyle02View>(StylePaddleWheelReadyMove);
    Style<UnifyIconBubble, WidgetArrowEffectStyleView>(StyleArrowEffect);
    // Both Style templates accept these arguments, since Model could be deduced as Space. Overload
    // resolution prefers the one that names Space outright, so the value is taken as the space and
    // not as a model.
    Style<UnifyIconTxtBubble, WidgetIconTxtStyle03View>("", Space::World);
    Style<UnifyTxtBubble, WidgetTxtStyle04View>(StyleExplorationTeam);
    // This model is a grade model, not a progress one. Style accepts any type whose address the
    // presenter's constructor takes, so a wrong pairing fails to compile.
    Style<UnifyIconTxtGradeNumBubble, WidgetIconTxtStyle02View>("", models.MakeFoodBubbleModel);
    Style<UnifyMultipleIconBubble, WidgetMultipleIconStyle01View>("");
    Style<UnifyMultipleIconBubble, WidgetMultipleIconStyle03View>(StyleUnknown);
    Style<UnifyMultipleIconTextBubble, WidgetMultipleIconTxtStyle02View>(StyleExplorationNewDiscovery);
    Style<UnifyMultipleIconTextBubble, WidgetMultipleIconTxtStyle01View>(StyleHungUpPoint);
    Style<UnifyMultipleIconTextBubble, WidgetMultipleIconTxtStyle05View>(StyleHungUpNewDiscovery);
    Style<UnifyTxtBubble, WidgetTxtStyleDialogView>("");
    Style<UnifyTxtBubble, WidgetTxtStyle02View>(StyleBuildName);
    Style<UnifyMultipleTxtBubble, WidgetTxtStyle03View>("");
    Style<UnifyIconTextRssBubble, WidgetIconTxtStyle05View>("");
}

template <class View>
void Clover(std::string_view serviceName)
{
    // No space is passed, unlike for the bubbles; the factory itself follows the same
    // view-then-presenter order.
    UnifyWidgetMgr::I().RegisterMenuType<City::CloverPresenter>(
        [](WidgetContainer& container) {
            const Ptr<View> view = container.CreateInstance<View>();
            const Ptr<City::CloverPresenter> widget = container.CreateInstance<City::CloverPresenter>(view.Get());
            return WidgetPair{view.Get(), widget.Get()};
        },
        std::string(serviceName));
}

void RegisterByClover()
{
    // The index is one less than the number in the view's name: Clovers[2] is "Clover3" and goes
    // with EntityCloverContainer3View. All five share one presenter class, so only the service
    // name tells them apart.
    Clover<City::EntityCloverContainer1View>(Clovers[0]);
    Clover<City::EntityCloverContainer2View>(Clovers[1]);
    Clover<City::EntityCloverContainer3View>(Clovers[2]);
    Clover<City::EntityCloverContainer4View>(Clovers[3]);
    Clover<City::EntityCloverContainer5View>(Clovers[4]);
}

} // namespace WidgetRgsConf

} // namespace Q7::ScriptGame
