#include "level_flow/level_manage.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "ads/android_tool.h"
#include "level_flow/image_timer.h"
#include "level_flow/timer.h"
#include "level_flow/utf8_characters.h"
#include "menus/store_keys.h"
#include "platform/animation.h"
#include "platform/application.h"
#include "platform/game_tables.h"
#include "platform/scene_loading.h"
#include "platform/store.h"
#include "platform/vehicle.h"
#include "scene_setup/sound_manager.h"

namespace sr {
namespace {

constexpr std::string_view gameplay_scene = "Zorv City";
constexpr std::string_view main_menu_scene = "Main_Menu";
int level_count() { return game_tables().level_count(); }

// Level n + 1 without overflowing on a stored value at the top of the range.
std::int32_t plus_one(std::int32_t n) { return n < std::numeric_limits<std::int32_t>::max() ? n + 1 : n; }

}  // namespace

void LevelManage::on_create() {
    uservalue = store_get_int(store_key::level_no);
    const LevelInfo* level = game_tables().level(uservalue);
    if (!level) return;  // no level of that number: nothing set up
    const auto index = static_cast<std::size_t>(uservalue - 1);
    if (index >= Levels.size() || index >= Level_start_point.size())
        raise_error("LevelManage: level " + std::to_string(uservalue) +
                    " is in the game tables but \"Levels\" or "
                    "\"Level_start_point\" has no entry for it");
    // The box is up and typing before the vehicle moves.
    show_objective(level->objective);
    const Ref<GameObject> start = Level_start_point[index];
    Bus->set_position(start->position());
    Bus->set_rotation(start->rotation());
    ZorvCamera->get_component<ChaseCamera>()->set_target(Bus);
    Levels[index]->set_active(true);
}

void LevelManage::on_start() {
    sm = SoundManagerObject->get_component<SoundManager>();
    set_time_scale(1.0f);
    tm = find_first_active<Image_Timer>();
}

void LevelManage::show_objective(std::string_view text) {
    Message_box->set_active(true);
    Level_strt_UIMask->set_active(true);
    start_routine(WriteObjectiveText(std::string(text)));
}

void LevelManage::show_level_objective(int number) {
    if (const LevelInfo* level = game_tables().level(number)) show_objective(level->objective);
}

void LevelManage::Level1_Message() { show_level_objective(1); }
void LevelManage::Level2_Message() { show_level_objective(2); }
void LevelManage::Level3_Message() { show_level_objective(3); }
void LevelManage::Level4_Message() { show_level_objective(4); }
void LevelManage::Level5_Message() { show_level_objective(5); }
void LevelManage::Level6_Message() { show_level_objective(6); }
void LevelManage::Level7_Message() { show_level_objective(7); }
void LevelManage::Level8_Message() { show_level_objective(8); }

Routine LevelManage::WriteObjectiveText(std::string objectiveText) {
    // Real time, so the objective keeps typing while the game is paused. Nothing stops the
    // routine when the box is confirmed early: the hidden text goes on growing.
    for (const std::string& character : utf8_characters(objectiveText)) {
        co_await wait_real_seconds(0.1f);
        Message_box->get_component<AudioSource>()->play_one_shot(typeWriter);
        messageText->set_text(messageText->text() + character);
    }
}

void LevelManage::Message_ok() {
    Message_Back->get_component<Animation>()->play("BackAnim");
    invoke("ObjectiveDelay", 1.0f);
}

void LevelManage::ObjectiveDelay() {
    Message_box->set_active(false);
    Level_strt_UIMask->set_active(false);
}

void LevelManage::LevelField() {
    // No guard: a time-out followed by an empty tank runs the whole sequence twice.
    Level_Field->set_active(true);
    Level_Complete_Image->set_active(true);
    sm->soundoff();
    game_object()->get_component<AudioSource>()->play_one_shot(LevelFieldSound);
    invoke("FieldDelay", 2.0f);
}

void LevelManage::FieldDelay() {
    UI_Hide->set_active(true);
    set_time_scale(0.0f);
}

void LevelManage::onComplete() {
    // Replaying an earlier level must not take away levels the player has already opened
    // (by play or by video), so the count only ever grows.
    const std::int32_t unlocked = store_get_int(store_key::unlock_levels);
    store_set_int(store_key::unlock_levels, std::max(unlocked, plus_one(uservalue)));
    game_object()->get_component<AudioSource>()->play_one_shot(LevelCompleteSound);
    Level_Complete_Dialogbox->set_active(true);
    UI_Hide->set_active(true);
    tm->timebar = true;
    // A finished level stays finished: the countdown stands where it is, so its end can
    // never put the failure dialog over the completion dialog.
    if (Ref<timer> countdown = find_first_active<timer>()) countdown->stop();
    AndroidTool::single().InsertFunc();
}

void LevelManage::Pause() {
    sm->soundoff();
    Level_Complete_Image->set_active(true);
    Pause_Dialouge_Box->get_component<Animation>()->play("ResumeDilougeAnim");
    game_object()->get_component<AudioSource>()->play_one_shot(Pausesound);
    tm->timebar = true;
    Pause_Dialouge_Box->set_active(true);
    invoke("PauseDelay", 1.0f);
}

void LevelManage::PauseDelay() {
    UI_Hide->set_active(true);
    set_time_scale(0.0f);
}

void LevelManage::Resume() {
    game_object()->get_component<AudioSource>()->play_one_shot(Buttonsound);
    Level_Complete_Image->set_active(false);
    // A resume within the first second of a pause would otherwise be followed by the
    // pending freeze, behind a dialog that is already closed.
    cancel_invoke("PauseDelay");
    invoke("SoundDelay", 1.0f);
    set_time_scale(1.0f);
    tm->timebar = false;
    UI_Hide->set_active(false);
    Pause_Dialouge_Box->set_active(false);
}

void LevelManage::SoundDelay() { sm->soundon(); }

void LevelManage::Restart() {
    game_object()->get_component<AudioSource>()->play_one_shot(Buttonsound);
    UI_Hide->set_active(false);
    Level_Complete_Image->set_active(false);
    tm->timebar = false;
    // The time scale stays as it is: the reloaded level manager sets it to 1.
    load_scene(gameplay_scene);
}

void LevelManage::MainMenu() {
    game_object()->get_component<AudioSource>()->play_one_shot(Buttonsound);
    Level_Complete_Image->set_active(false);
    set_time_scale(1.0f);
    UI_Hide->set_active(false);
    tm->timebar = false;
    load_scene(main_menu_scene);
}

void LevelManage::Next() {
    game_object()->get_component<AudioSource>()->play_one_shot(Buttonsound);
    const std::int32_t level = store_get_int(store_key::level_no);
    // After the last level the game starts again at the first.
    store_set_int(store_key::level_no, level < game_tables().level_count() ? level + 1 : 1);
    load_scene(gameplay_scene);
}

void LevelManage::describe(Describe<LevelManage>& d) {
    d.field("Levels", &LevelManage::Levels)
        .field("Level_start_point", &LevelManage::Level_start_point)
        .field("Bus", &LevelManage::Bus)
        .field("UI_Hide", &LevelManage::UI_Hide)
        .field("Level_Complete_Dialogbox", &LevelManage::Level_Complete_Dialogbox)
        .field("Level_Complete_Image", &LevelManage::Level_Complete_Image)
        .field("ZorvCamera", &LevelManage::ZorvCamera)
        .field("Pause_Dialouge_Box", &LevelManage::Pause_Dialouge_Box)
        .field("LevelCompleteSound", &LevelManage::LevelCompleteSound)
        .field("LevelFieldSound", &LevelManage::LevelFieldSound)
        .field("Pausesound", &LevelManage::Pausesound)
        .field("Buttonsound", &LevelManage::Buttonsound)
        .field("typeWriter", &LevelManage::typeWriter)
        .field("messageText", &LevelManage::messageText)
        .field("Level_Field", &LevelManage::Level_Field)
        .field("Message_box", &LevelManage::Message_box)
        .field("Message_Back", &LevelManage::Message_Back)
        .field("Level_strt_UIMask", &LevelManage::Level_strt_UIMask)
        .field("SoundManagerObject", &LevelManage::SoundManagerObject)
        .field("uservalue", &LevelManage::uservalue)
        .optional("uservalue")  // read from the store at creation; a scene value is overwritten
        // One entry per level of the game tables in use.
        .min_length("Levels", level_count)
        .min_length("Level_start_point", level_count)
        .method("Level1_Message", &LevelManage::Level1_Message)
        .method("Level2_Message", &LevelManage::Level2_Message)
        .method("Level3_Message", &LevelManage::Level3_Message)
        .method("Level4_Message", &LevelManage::Level4_Message)
        .method("Level5_Message", &LevelManage::Level5_Message)
        .method("Level6_Message", &LevelManage::Level6_Message)
        .method("Level7_Message", &LevelManage::Level7_Message)
        .method("Level8_Message", &LevelManage::Level8_Message)
        .method("Message_ok", &LevelManage::Message_ok)
        .method("ObjectiveDelay", &LevelManage::ObjectiveDelay)
        .method("LevelField", &LevelManage::LevelField)
        .method("FieldDelay", &LevelManage::FieldDelay)
        .method("onComplete", &LevelManage::onComplete)
        .method("Pause", &LevelManage::Pause)
        .method("PauseDelay", &LevelManage::PauseDelay)
        .method("Resume", &LevelManage::Resume)
        .method("SoundDelay", &LevelManage::SoundDelay)
        .method("Restart", &LevelManage::Restart)
        .method("MainMenu", &LevelManage::MainMenu)
        .method("Next", &LevelManage::Next)
        .need(self().component<AudioSource>())
        .need(field("Message_box").component<AudioSource>())
        .need(field("Message_Back").clip("BackAnim"))
        .need(field("Pause_Dialouge_Box").clip("ResumeDilougeAnim"))
        .need(field("ZorvCamera").component<ChaseCamera>())
        .need(field("SoundManagerObject").component<SoundManager>());
}

}  // namespace sr
