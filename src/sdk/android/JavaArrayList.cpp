/*
 * Moves lists between C++ vectors and Java list objects, and supplies a list and a builder made of
 * lambdas for the desktop. `New` fills a list through the bridge and `Items` reads one back, both
 * by calling Java methods, so they work with a list from either side.
 */
#include "sdk/android/JavaArrayList.h"

#include "engine/java/Java.h"

#include <memory>
#include <mutex>

namespace ZUB {
namespace {

// Shared by all methods of one list through a `shared_ptr`, so it lives as long as any of them.
struct Elements
{
    std::mutex Mutex;
    std::vector<JavaValue> Items;
};

JavaObject DesktopList(const std::vector<JavaValue>& items)
{
    auto elements = std::make_shared<Elements>();
    elements->Items = items;
    JavaObject list(JavaArrayList::kJavaClass);
    list.Define("size", [elements] {
        const std::scoped_lock lock(elements->Mutex);
        return static_cast<int64_t>(elements->Items.size());
    });
    list.Define("get", [elements](int64_t index) {
        const std::scoped_lock lock(elements->Mutex);
        if (index < 0 || static_cast<size_t>(index) >= elements->Items.size()) {
            throw JavaException("java.lang.IndexOutOfBoundsException");
        }
        return elements->Items[static_cast<size_t>(index)];
    });
    list.Define("add", [elements](const JavaValue& item) {
        const std::scoped_lock lock(elements->Mutex);
        elements->Items.push_back(item);
        return true;
    });
    list.Define("addAll", [elements](const JavaObject& other) {
        // Read before the lock is taken: if a list is added to itself, `Items` locks this same
        // mutex.
        const std::vector<JavaValue> added = JavaArrayList::Items(other);
        const std::scoped_lock lock(elements->Mutex);
        elements->Items.insert(elements->Items.end(), added.begin(), added.end());
        return true;
    });
    list.Define("clear", [elements] {
        const std::scoped_lock lock(elements->Mutex);
        elements->Items.clear();
    });
    return list;
}

} // namespace

void JavaArrayList::Install()
{
    Java::RegisterClass(kJavaClass).DefineVariadic(Java::kConstructor, [](const engine::JavaList&) {
        return JavaValue(DesktopList({}));
    });
}

JavaObject JavaArrayList::New(const std::vector<JavaValue>& items)
{
    JavaObject list;
    try {
        list = Java::New(kJavaClass);
    } catch (const JavaException&) {
        // Where the class cannot be created, the list of lambdas takes its place. Only the
        // creation is covered; an exception from `add` below reaches the caller.
        return DesktopList(items);
    }
    for (const JavaValue& item : items) {
        list.Call("add", item);
    }
    return list;
}

std::vector<JavaValue> JavaArrayList::Items(const JavaObject& list)
{
    std::vector<JavaValue> items;
    if (!list) {
        return items;
    }
    // The size is asked for once, so elements added during the loop are not read. A null list
    // counts as empty.
    const auto size = list.Call<int64_t>("size");
    for (int64_t index = 0; index < size; ++index) {
        items.push_back(list.Invoke("get", {JavaValue(index)}));
    }
    return items;
}

JavaObject DesktopBuilder(const std::string& className, const std::vector<std::string>& setters)
{
    const JavaObject built(className);
    const JavaObject builder(className + "$Builder");
    for (const std::string& setter : setters) {
        // Cuts off "set": "setProductList" fills the field "ProductList". A name shorter than
        // three characters makes `substr` throw.
        const std::string field = setter.substr(3);
        builder.DefineVariadic(setter, [built, field](const engine::JavaList& arguments) {
            // A call without arguments stores an empty value. The setter does not return the
            // builder, so calls cannot be chained.
            built.Set(field, arguments.empty() ? JavaValue() : arguments.front());
            return JavaValue();
        });
    }
    // Every `build` of one builder returns the same object, not a new one each time.
    builder.Define("build", [built] { return built; });
    return builder;
}

} // namespace ZUB
