#include "devtools/gm/GmDeclarations.h"

namespace QEL::Gm::Runtime {

std::shared_ptr<const GmMethod> GmMethod::Make(std::string name, std::vector<GmParameter> parameters,
                                               std::function<GmResult(base::Object*, std::vector<std::string>&)> invoke,
                                               bool takesArray)
{
    return std::make_shared<const GmMethod>(
        GmMethod{std::move(name), std::move(parameters), takesArray, std::move(invoke)});
}

GmMember GmMember::Button(std::string path, std::shared_ptr<const GmMethod> method, std::string paraNames, bool isPop)
{
    return GmMember{.MemberKind = Kind::Button,
                    .Path = std::move(path),
                    .ParaNames = std::move(paraNames),
                    .IsPop = isPop,
                    .Method = std::move(method)};
}

GmMember GmMember::Toggle(std::string path, GmProperty property, float interval)
{
    return GmMember{
        .MemberKind = Kind::Toggle, .Path = std::move(path), .Interval = interval, .Property = std::move(property)};
}

GmMember GmMember::KeyInfo(std::shared_ptr<const GmMethod> method, float interval)
{
    return GmMember{.MemberKind = Kind::KeyInfo, .Interval = interval, .Method = std::move(method)};
}

std::vector<GmCommandClass>& GmRegisterAssembly::All()
{
    static std::vector<GmCommandClass> classes;
    return classes;
}

void GmRegisterAssembly::Register(GmCommandClass commandClass)
{
    for (const GmCommandClass& known : All()) {
        if (known.Name == commandClass.Name) {
            return;
        }
    }
    All().push_back(std::move(commandClass));
}

const std::vector<GmCommandClass>& GmRegisterAssembly::Classes()
{
    return All();
}

} // namespace QEL::Gm::Runtime
