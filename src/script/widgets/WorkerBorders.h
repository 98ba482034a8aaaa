#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "script/Fwd.h"

#include <string>

namespace Q7::ScriptCore {

/// A worker's portrait frame in lists: a portrait, an empty slot or a locked one. Its parts are set on the template.
class UIWorkerBorder final : public Component
{
public:
    static void RegisterType();

    void SetIconState(const Ptr<Sprite>& sprite);
    void SetEmptyState();
    void SetLockState();
    void SetBg(const Ptr<Sprite>& sprite);

    Ref<Image> Bg;
    Ref<Image> HeadIcon;
    /// May be missing.
    Ref<Node> LockGo;
    Ref<Node> PlusGo;
    Ptr<Sprite> DefaultBg;
};

/// The base of the frames with two lines of buff, each shown with its icon only when it has a text.
class UIWorkerBuffLines : public Component
{
public:
    static void RegisterType();

    void SetBuffTxt(const std::string& txt1, const std::string& txt2) const;

    Ref<UIWorkerBorder> WorkerBorder;
    Ref<Text> BuffTxt1;
    Ref<Text> BuffTxt2;
    Ref<Node> BuffIcon1;
    Ref<Node> BuffIcon2;
};

/// The frame with two buff lines and a corner mark.
class UIWorkerBorderBuff final : public UIWorkerBuffLines
{
public:
    static void RegisterType();

    void DisplayCorner(bool display) const;

    Ref<Node> Corner;
};

/// The round frame, with a corner that offers a change or a removal, and a selection mark.
class UIWorkerBorderCircleBuff final : public UIWorkerBuffLines
{
public:
    static void RegisterType();

    void SetCornerChange() const { ShowCorner(CornerChange); }
    void SetCornerDel() const { ShowCorner(CornerDel); }
    void SetCornerEmpty() const;
    void DisplaySelect(bool display) const;

    Ref<Image> Corner;
    Ref<Node> Select;
    Ptr<Sprite> CornerChange;
    Ptr<Sprite> CornerDel;

private:
    void ShowCorner(const Ptr<Sprite>& sprite) const;
};

/// A frame in a comparison, with an arrow at each buff line.
class UIWorkerCompareBorderItem final : public UIWorkerBuffLines
{
public:
    static void RegisterType();

    void DisplayArrow(bool arrow1, bool arrow2) const;

    Ref<Node> Arrow1;
    Ref<Node> Arrow2;
};

} // namespace Q7::ScriptCore
