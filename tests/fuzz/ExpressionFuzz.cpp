// A line typed into the developer console. Whatever its bytes, it gives a result or an `ExpressionError`, and the
// context stays usable for the next line.

#include "base/object/Object.h"
#include "devtools/evaluation/Context.h"
#include "devtools/reflection/CoreTypes.h"
#include "devtools/reflection/ExpressionError.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Xpron::Context& context = Xpron::Context::Create("fuzz", false).WithReference(&Xpron::CoreTypes::Library());
    const std::string line(reinterpret_cast<const char*>(data), size);
    try {
        const Xpron::EvaluationResult result = context.Evaluate(line);
        (void)result.ToString();
    } catch (const Xpron::ExpressionError&) {
        // The one way in which a line may fail.
    }
    base::FreeReleasedObjects();
    return 0;
}
