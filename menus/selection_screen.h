#pragma once
// The one mechanism behind the level, vehicle, sky and weather selection screens.
//
// A screen shows a row of items; the first ones are open (their lock overlay, child 0, is
// off). Tapping an open item stores its number and leaves for the next screen at once; the
// back button returns to the previous screen after a short animation. Each screen class only
// names its item list and unlock button and hands over its SelectionRules.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

struct SelectionRules {
    // How the unlock key opens items: a count of open items from the first, or a flag whose
    // one value opens both items of a two-item screen.
    enum class Unlock { Count, Flag };

    const char* class_name;
    const char* select_handler;
    std::string_view unlock_key;
    Unlock unlock;
    // Count: the count from which everything is open and the unlock button goes.
    // Flag: the one value that opens both items and hides the button.
    // Asked when the screen opens: the level and vehicle screens take theirs from the game tables.
    std::int32_t (*top)();
    // Count only: a stored count above `top` is written back as `top`, so a stray reward
    // message can never leave the screen offering or opening more than it has.
    bool write_back_top;
    std::string_view choice_key;
    std::string_view next_scene;
    std::string_view back_scene;
};

class SelectionScreen : public Behaviour {
public:
    Ref<GameObject> Loading;
    Ref<GameObject> Back;
    AudioClip butsound;
    Ref<GameObject> novideoDialouge;

    void on_start() override;

    // Stores the choice and leaves for the next screen; nothing without a choice.
    void OnPlay();
    void onBack();
    void BackDelay();
    void onBack_Delay();
    void ok();
    void sounds();

protected:
    explicit SelectionScreen(const SelectionRules& rules) : rules_(rules) {}

    // The body of every screen's select handler. Each item's button passes its own number,
    // counted from 1.
    void select(std::int32_t no);

    virtual std::vector<Ref<GameObject>>& items() = 0;
    virtual Ref<GameObject>& unlock_button() = 0;

    // The fields, methods and needs every screen shares, under the screen's own names for
    // the item list and the unlock button.
    template <class T>
    static void describe_screen(Describe<T>& d, const char* item_field, std::vector<Ref<GameObject>> T::*item_list,
                                const char* button_field, Ref<GameObject> T::*button, int (*item_count)()) {
        d.field(item_field, item_list)
            .min_length(item_field, item_count)
            .field(button_field, button)
            .field("Loading", static_cast<Ref<GameObject> T::*>(&T::Loading))
            .field("Back", static_cast<Ref<GameObject> T::*>(&T::Back))
            .field("butsound", static_cast<AudioClip T::*>(&T::butsound))
            .field("novideoDialouge", static_cast<Ref<GameObject> T::*>(&T::novideoDialouge))
            .method("OnPlay", &T::OnPlay)
            .method("onBack", &T::onBack)
            .method("BackDelay", &T::BackDelay)
            .method("onBack_Delay", &T::onBack_Delay)
            .method("ok", &T::ok)
            .method("sounds", &T::sounds)
            .need(field(item_field).component<Image>())
            .need(field(item_field).child(0))
            .need(field("Back").clip("BackAnim"));
    }

private:
    // Opens the items by the screen's unlock rule, as the screen opens.
    void open_items();
    void open_first(std::int32_t count);
    Ref<GameObject> item(std::int32_t no);
    void check_item_number(std::int32_t no);

    const SelectionRules& rules_;
    // Item number of the current choice, counted from 1; 0 means none yet.
    std::int32_t lastno = 0;
};

}  // namespace sr
