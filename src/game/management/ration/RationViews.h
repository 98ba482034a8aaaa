/*
 * Declares the abstract views through which the ration windows' logics draw and listen without
 * knowing any widget. Control comes in through the streams, and the logic answers through the
 * setters; no setter returns anything and no shown value can be read back, so a logic has to keep
 * its own state. UIPopCook shows the pattern: it hands itself to its logic, passes widget events
 * into its streams, and disposes of them only after the logic has been told of the destruction.
 */
#pragma once

#include "engine/streams/Observable.h"
#include "game/Fwd.h"

#include <cstdint>
#include <string>

// What the ration centre's window logics see of their windows. Each touch comes as a stream; icons are the asset paths
// of their sprites. Main thread only.
namespace Q7::ScriptGame {

class IUIRationCenterView
{
public:
    virtual ~IUIRationCenterView() = default;

    // The streams are handed out by reference and stay the view's own, so a listener must let go
    // before the view is destroyed.
    virtual const engine::Observable<>& OnMenuBtnClick() const = 0;
    virtual const engine::Observable<>& OnAllotBtnClick() const = 0;
    virtual const engine::Observable<>& OnCookBtnClick() const = 0;
    virtual void SetLiveDayTxt(const std::string& text) = 0;
    virtual void SetMenuItemInfo(const std::string& icon, const std::string& menuName, const std::string& menuDes) = 0;
    // Icon and lock state are set apart for each index, so a change of one does not touch the
    // other.
    virtual void SetWorkerItemIconByIndex(int index, const std::string& icon) = 0;
    virtual void SetWorkerItemLockStateByIndex(int index, bool isLock) = 0;
    virtual void SetWorkerNumTxt(const std::string& text) = 0;
    virtual void SetWorkerCookSeepTxt(const std::string& text) = 0;
    virtual void SetCookItemStorageTxt(const std::string& text) = 0;
    virtual void SetCookItemTimeTxt(const std::string& text) = 0;
    virtual void SetCookItemSliderTxt(const std::string& text) = 0;
    // Value and maximum come together, and each of the two sliders has its own maximum.
    virtual void SetCookItemSliderTopValue(std::int32_t curValue, std::int32_t maxValue) = 0;
    virtual void SetCookItemSliderDownValue(std::int32_t curValue, std::int32_t maxValue) = 0;
};

class IUIPopCookView
{
public:
    virtual ~IUIPopCookView() = default;

    // Whole amounts only: UIPopCook cuts the slider's fraction off, so 7.9 arrives as 7.
    virtual const engine::Observable<std::int32_t>& OnSliderValueChange() const = 0;
    virtual const engine::Observable<>& OnSureBtnClick() const = 0;
    virtual const engine::Observable<>& OnMaxBtnClick() const = 0;
    // Carries no state. UIPopCook has already put the toggle back when this fires, so a new state
    // shows only after SetToggle.
    virtual const engine::Observable<>& OnAutoCookBtnClick() const = 0;
    virtual const engine::Observable<>& OnAddBtnClick() const = 0;
    virtual const engine::Observable<>& OnRemoveBtnClick() const = 0;
    virtual void SetTitleTxt(const std::string& text) = 0;
    virtual void SetMaxBtnTxt(const std::string& text) = 0;
    virtual void SetTimeTxt(const std::string& text) = 0;
    virtual void SetTipTxt(const std::string& text) = 0;
    virtual void SetTipActive(bool active) = 0;
    virtual void SetRss1Txt(const std::string& text) = 0;
    virtual void SetRss2Txt(const std::string& text) = 0;
    virtual void SetRss1Icon(const std::string& icon) = 0;
    // In UIPopCook this also switches on the second icon and its text; SetRss2Txt alone does not
    // make them visible.
    virtual void SetRss2Icon(const std::string& icon) = 0;
    // Set this before the value: UIPopCook lines the amount slider up with the bar's fill only
    // when the value is set.
    virtual void SetProgressBarMax(std::int32_t max) = 0;
    virtual void SetProgressBarValue(std::int32_t value) = 0;
    virtual void SetSliderMinMax(std::int32_t min, std::int32_t max) = 0;
    /// Tells nobody.
    virtual void SetSliderValue(std::int32_t value) = 0;
    /// A change reaches `OnSliderValueChange`.
    virtual void SetSliderValueByCallBack(std::int32_t value) = 0;
    /// Tells nobody.
    virtual void SetToggle(bool isOn) = 0;
};

/// The looks of one menu of the list.
enum class CtrState : std::int32_t
{
    Normal = 0,
    Select = 1,
    Lock = 2,
};

// One entry of the menu list, as the logic gets it from OnListRender to fill in.
class IUIPopMenuSelectContainerView
{
public:
    virtual ~IUIPopMenuSelectContainerView() = default;

    virtual void SetFoodIcon(const std::string& icon) = 0;
    virtual void SetFoodFaceIcon(const std::string& icon) = 0;
    virtual void SetFoodDayTxt(const std::string& text) = 0;
    virtual void SetFoodNameTxt(const std::string& text) = 0;
    virtual void SetFoodDesTxt(const std::string& text) = 0;
    virtual void SetFoodRssCostTxt(const std::string& text) = 0;
    virtual void SetItemCtrState(CtrState state) = 0;
};

// SetListCount makes items that are filled through OnListRender, so the logic should be listening
// before it sets the count.
class IUIPopMenuSelectView
{
public:
    virtual ~IUIPopMenuSelectView() = default;

    /// (index, item) for each item to fill, before it shows.
    virtual const engine::Observable<std::int32_t, IUIPopMenuSelectContainerView*>& OnListRender() const = 0;
    virtual const engine::Observable<std::int32_t>& OnListClick() const = 0;
    /// Makes the list anew with `length` items.
    virtual void SetListCount(std::int32_t length) = 0;
    virtual void SetDayTxt(const std::string& text) = 0;
};

// A declaration is enough, as only a pointer passes through here. Unlike the menu list, the allot
// list hands out a concrete panel and no interface.
class UIAllotBorderItemContainer;

class IUIPopRationAllotView
{
public:
    virtual ~IUIPopRationAllotView() = default;

    /// (slot, its panel) for each slot to draw.
    virtual const engine::Observable<std::int32_t, UIAllotBorderItemContainer*>& OnListRender() const = 0;
    virtual const engine::Observable<std::int32_t>& OnListItemClick() const = 0;
    // Separate from OnListItemClick, so the logic need not work out which part of a slot was
    // touched.
    virtual const engine::Observable<std::int32_t>& OnListItemDelClick() const = 0;
    virtual const engine::Observable<>& OnAllotBtnClick() const = 0;
    /// Draws every slot.
    virtual void SetListCount() = 0;
    virtual void SetWorkerNumTxt(const std::string& text) = 0;
};

} // namespace Q7::ScriptGame
