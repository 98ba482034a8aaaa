#pragma once

#include "base/object/Ptr.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace QEL::Gm::Runtime {

/// What a GM command gives back: nothing, a text to show under its button, or a task that the panel waits for.
using GmResult = std::variant<std::monostate, std::string, engine::Task<>>;

struct GmParameter
{
    std::string Name;
    std::optional<std::string> Default; ///< The text that its field starts with.
};

/// A command's method: its name, its parameters (all text), and how it is called on its object. Commands are
/// compared by method, so each method is made once and kept: its address is its identity.
struct GmMethod
{
    std::string Name;
    std::vector<GmParameter> Parameters;
    /// The method takes all its values as one list of texts rather than one text per parameter.
    bool TakesArray = false;
    std::function<GmResult(base::Object* instance, std::vector<std::string>& values)> Invoke;

    static std::shared_ptr<const GmMethod>
    Make(std::string name, std::vector<GmParameter> parameters,
         std::function<GmResult(base::Object*, std::vector<std::string>&)> invoke, bool takesArray = false);
};

/// A command as the GM system takes it: a method and the object that it is called on (none for a static one).
struct GmDelegate
{
    base::Ptr<base::Object> Target;
    std::shared_ptr<const GmMethod> Method;
};

/// A boolean switch: the property that a toggle reads and writes on its object.
struct GmProperty
{
    std::string Name;
    std::function<bool(base::Object& instance)> Get;
    std::function<void(base::Object& instance, bool value)> Set;
};

/// One member of a command class, in the order in which the class declares it.
struct GmMember
{
    enum class Kind
    {
        Button,  ///< A button at Path, with ParaNames (split at ",") and IsPop.
        Toggle,  ///< A toggle at Path, re-read every Interval seconds (never when negative).
        KeyInfo, ///< A status line refreshed every Interval seconds.
    };

    Kind MemberKind = Kind::Button;
    std::string Path;
    std::optional<std::string> ParaNames;
    bool IsPop = false;
    float Interval = -1;
    std::shared_ptr<const GmMethod> Method;
    GmProperty Property;

    static GmMember Button(std::string path, std::shared_ptr<const GmMethod> method, std::string paraNames = {},
                           bool isPop = false);
    static GmMember Toggle(std::string path, GmProperty property, float interval = -1);
    static GmMember KeyInfo(std::shared_ptr<const GmMethod> method, float interval = -1);
};

/// A class of GM commands: how one object of it is made, and its members.
struct GmCommandClass
{
    std::string Name;
    std::function<base::Ptr<base::Object>()> Create;
    std::vector<GmMember> Members;
};

/// The command classes that the model scans, in the order of their registration. The game registers its own once.
class GmRegisterAssembly
{
public:
    /// Adds the class, unless one of that name is registered already.
    static void Register(GmCommandClass commandClass);
    static const std::vector<GmCommandClass>& Classes();

private:
    static std::vector<GmCommandClass>& All();
};

} // namespace QEL::Gm::Runtime
