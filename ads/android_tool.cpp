/*
 * Sends advert requests to the host activity and runs the registered callback when the host
 * reports success. CallAdEvent stores the callback in the actions map before it asks for the
 * video; the kind leaves as decimal text, and AdSuccessCallBack parses the same text to find the
 * entry again. single() returns only after on_create has filled the map and opened the activity,
 * which the other methods count on.
 */
#include "ads/android_tool.h"

#include <charconv>
#include <string>
#include <utility>

#include "platform/application.h"

namespace sr {

std::string_view android_tool_enum_name(AndroidToolEnum kind) {
    switch (kind) {
        case AndroidToolEnum::None:
            return "None";
        case AndroidToolEnum::Car:
            return "Car";
        case AndroidToolEnum::Level:
            return "Level";
        case AndroidToolEnum::Sky:
            return "Sky";
        case AndroidToolEnum::Weather:
            return "Weather";
    }
    return "";
}

// The owner is kept as an object id and a component index, not as a reference, so comparing two
// callbacks still works after the owner is destroyed.
AdCallBack::AdCallBack(const Component& owner, std::string operation, std::function<void()> run)
    : owner_(owner.game_object().id()),
      component_(owner.component_index()),
      operation_(std::move(operation)),
      run_(std::move(run)) {}

bool operator==(const AdCallBack& a, const AdCallBack& b) {
    // Emptiness goes first: two empty values are equal whatever their owners, and a value built
    // with an owner but a null function counts as empty.
    if (a.empty() || b.empty()) return a.empty() == b.empty();
    return a.owner_ == b.owner_ && a.component_ == b.component_ && a.operation_ == b.operation_;
}

Ref<AndroidTool> AndroidTool::_single;
const std::string AndroidTool::objName = "AndroidObj";
const std::string AndroidTool::gameVideo1 = "GameVideo1";
const std::string AndroidTool::InsertScreen = "InsertScreen";

AndroidTool& AndroidTool::single() {
    // The handle is null once the bridge's object is gone (also after a new engine).
    if (AndroidTool* live = _single.get()) return *live;
    Ref<GameObject> object = create_object(objName);
    keep_across_loads(object);
    AndroidTool& tool = object->add_component<AndroidTool>();  // set up inside this call
    // The handle is set after on_create has run, so a call to single() from inside on_create would
    // create a second object.
    _single = ref_to(tool);
    return tool;
}

void AndroidTool::on_create() {
    actions.clear();
    // The loop needs the enum values to be contiguous. A kind added after Weather needs this bound
    // moved, or its success message is refused until its first registration.
    for (std::int32_t kind = static_cast<std::int32_t>(AndroidToolEnum::None);
         kind <= static_cast<std::int32_t>(AndroidToolEnum::Weather); ++kind)
        actions.emplace(kind, AdCallBack{});
    jc = HostClass::open(host_player_class);
    jo = jc->static_object(host_activity_field);
}

void AndroidTool::CallAdEvent(AndroidToolEnum type, AdCallBack callBack) {
    actions[static_cast<std::int32_t>(type)] = std::move(callBack);
    Ad1Func(type);
    debug_log("看广告");
}

void AndroidTool::Ad1Func(AndroidToolEnum i) {
    debug_log("视频广告" + std::string(android_tool_enum_name(i)));
    jo.call(gameVideo1, {std::to_string(static_cast<std::int32_t>(i))});
}

void AndroidTool::InsertFunc() {
    debug_log("InsertFunc");
    jo.call(InsertScreen);
}

void AndroidTool::KeFu() {
    debug_log("Kefu");
    jo.call("KeFu");
}

void AndroidTool::MoreGame() {
    debug_log("MoreGame");
    jo.call("MoreGame");
}

void AndroidTool::Quit() {
    debug_log("Quit");
    jo.call("Quit");
}

void AndroidTool::AdSuccessCallBack(std::string iStr) {
    std::int32_t n = 0;
    const char* end = iStr.data() + iStr.size();
    const auto parsed = std::from_chars(iStr.data(), end, n);
    // The whole text must be the number: "3x" stops early and "99999999999" is out of range. "-1"
    // parses, but the lookup below refuses it.
    if (iStr.empty() || parsed.ec != std::errc{} || parsed.ptr != end)
        raise_error("AdSuccessCallBack: \"" + iStr + "\" is no decimal 32-bit integer");
    const auto entry = actions.find(n);
    if (entry == actions.end()) raise_error("AdSuccessCallBack: " + iStr + " is no reward kind");
    if (entry->second.empty())
        raise_error("此委托没有数据" + std::string(android_tool_enum_name(static_cast<AndroidToolEnum>(n))));
    // Run a copy: the callback may register a new one for its kind while it runs.
    const AdCallBack callback = entry->second;
    callback();
}

void AndroidTool::RemoveEvent(AndroidToolEnum type, const AdCallBack& callBack) {
    auto entry = actions.find(static_cast<std::int32_t>(type));
    // The comparison spares a registration that another component has since made for this kind.
    // The entry is emptied, not erased, so the kind stays known to AdSuccessCallBack.
    if (entry != actions.end() && !entry->second.empty() && entry->second == callBack) entry->second = AdCallBack{};
}

void AndroidTool::describe(Describe<AndroidTool>& d) {
    d.method("AdSuccessCallBack", &AndroidTool::AdSuccessCallBack)
        .method("InsertFunc", &AndroidTool::InsertFunc)
        .method("KeFu", &AndroidTool::KeFu)
        .method("MoreGame", &AndroidTool::MoreGame)
        .method("Quit", &AndroidTool::Quit);
}

}  // namespace sr
