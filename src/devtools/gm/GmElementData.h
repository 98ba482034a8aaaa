#pragma once

#include "devtools/gm/GmDeclarations.h"

#include <memory>
#include <string>
#include <vector>

namespace QEL::Gm::Runtime::GMPanel {

/// An entry of the GM tree. A bare one is only the root.
class GmElementData
{
public:
    virtual ~GmElementData() = default;

    int UuId = 0;
    int ParentId = 0;
    int Level = 0;
    std::string Title;
    /// Made with the first child; absent on a leaf.
    std::unique_ptr<std::vector<GmElementData*>> Children;

    bool HasChildren() const { return Children && !Children->empty(); }
};

/// A command, or a group when it has no method.
class GmButtonData : public GmElementData
{
public:
    base::Ptr<base::Object> Instance;
    std::shared_ptr<const GmMethod> MethodInfo;

    /// Calls the command without values; a group gives nothing.
    virtual GmResult Invoke();
};

/// A command with parameters, typed into fields inline or in a pop-up.
class GmParameterButtonData final : public GmButtonData
{
public:
    std::vector<std::string> ParaNames;
    /// The texts of the fields; the panel edits them, and an array-form command receives this very list.
    std::vector<std::string> ParaValues;
    bool IsPop = false;
    bool ParaIsArray = false;

    GmResult Invoke() override;
};

/// A text shown under its parent's title.
class GmTextData final : public GmElementData
{
public:
    std::string TextInfo;
};

/// A boolean switch.
class GmToggleData final : public GmElementData
{
public:
    bool Value = false;
    base::Ptr<base::Object> Instance;
    GmProperty PropertyInfo;
};

/// A line of the key-info strip.
struct GmKeyInfoData
{
    std::string KeyInfo;
    std::shared_ptr<const GmMethod> MethodInfo;
    base::Ptr<base::Object> Instance;
    float Interval = -1;
};

} // namespace QEL::Gm::Runtime::GMPanel
