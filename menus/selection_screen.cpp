/*
 * Drives a selection screen from its rules and the progress store. Starting reads the unlock value
 * and switches off the locks of the open items; a tap then passes the number and lock checks,
 * moves the tint, stores the choice and loads the next scene. Going back runs through two named
 * delays instead.
 */
#include "menus/selection_screen.h"

#include <algorithm>
#include <string>

#include "ads/android_tool.h"
#include "menus/main_camera_sound.h"
#include "platform/animation.h"
#include "platform/application.h"
#include "platform/scene_loading.h"
#include "platform/store.h"
#include "platform/timing.h"
#include "platform/ui.h"

namespace sr {

namespace {
constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color grey{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

void SelectionScreen::on_start() {
    // The gameplay scene may have left the game paused; the back delays need time running.
    set_time_scale(1.0f);
    open_items();
}

void SelectionScreen::open_items() {
    std::int32_t value = store_get_int(rules_.unlock_key);
    const std::int32_t top = rules_.top();
    if (rules_.unlock == SelectionRules::Unlock::Flag) {
        // Equality, not a minimum: with a top of 2, a stored 3 still opens just the first item and
        // keeps the button.
        if (value == top) {
            unlock_button()->set_active(false);
            open_first(2);
        } else {
            open_first(1);
        }
        return;
    }

    if (value >= top) unlock_button()->set_active(false);
    lastno = 0;
    if (value == 0) {
        // A fresh install: the first item is always open.
        value = 1;
        store_set_int(rules_.unlock_key, value);
    }
    // A negative count opens nothing, and would turn into a huge size in open_first.
    if (value < 0) return;
    // With a top of 10, a stored 12 becomes 10 both here and in the store.
    if (rules_.write_back_top && value > top) {
        value = top;
        store_set_int(rules_.unlock_key, value);
    }
    open_first(value);
}

// Only removes locks and never sets one. The count must not be negative; one above the list's
// length is cut to it.
void SelectionScreen::open_first(std::int32_t count) {
    auto& list = items();
    std::size_t open = std::min(static_cast<std::size_t>(count), list.size());
    for (std::size_t i = 0; i < open; ++i) list[i]->child(0)->set_active(false);
}

Ref<GameObject> SelectionScreen::item(std::int32_t no) { return items()[static_cast<std::size_t>(no - 1)]; }

void SelectionScreen::check_item_number(std::int32_t no) {
    auto count = static_cast<std::int32_t>(items().size());
    if (no < 1 || no > count)
        raise_error(std::string(rules_.class_name) + "." + std::string(rules_.select_handler) + ": there is no item " +
                    std::to_string(no) + " (the list holds " + std::to_string(count) + ")");
}

void SelectionScreen::select(std::int32_t no) {
    check_item_number(no);
    // A locked item ignores the tap altogether: no click, no tint.
    if (item(no)->child(0)->active_in_hierarchy()) return;
    play_on_main_camera(butsound);
    // With no earlier choice item 1 is whitened. White goes first so that choosing the same item
    // again leaves it grey.
    item(lastno == 0 ? 1 : lastno)->get_component<Image>()->set_color(white);
    item(no)->get_component<Image>()->set_color(grey);
    lastno = no;
    OnPlay();
}

void SelectionScreen::OnPlay() {
    if (lastno == 0) return;
    Loading->set_active(true);
    // Stored before the load so the next scene can read the choice.
    store_set_int(rules_.choice_key, lastno);
    load_scene(rules_.next_scene);
    AndroidTool::single().InsertFunc();
}

void SelectionScreen::onBack() {
    Back->get_component<Animation>()->play("BackAnim");
    // One second here and one in BackDelay make two before the scene changes.
    invoke("BackDelay", 1.0f);
}

void SelectionScreen::BackDelay() {
    Loading->set_active(true);
    invoke("onBack_Delay", 1.0f);
}

void SelectionScreen::onBack_Delay() { load_scene(rules_.back_scene); }

void SelectionScreen::ok() { novideoDialouge->set_active(false); }

void SelectionScreen::sounds() { play_on_main_camera(butsound); }

}  // namespace sr
