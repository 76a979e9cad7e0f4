/*
 * Compares a finished run with the level's stored bests and displays them. BestResult parses the
 * countdown text, turns the fuel gauge into a percentage, writes improved values to the store and
 * composes the result line; BestBadge later reads the same two keys to light stars and write its
 * own line. The store is their only link, and a best fuel above zero is what marks a level as
 * finished for both.
 */
#include "scene_helpers/best_results.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/game_tables.h"
#include "platform/store.h"
#include "scene_helpers/own_keys.h"

namespace sr {

namespace {

const Color star_lit{1.0f, 0.78f, 0.1f, 1.0f};
const Color star_dim{0.3f, 0.3f, 0.34f, 0.45f};

// Built by appending to a fresh string: gcc 12 warns a false -Wrestrict on "0" + std::string.
std::string two_digits(std::int32_t n) {
    std::string digits = std::to_string(n);
    return n <= 9 ? std::string(1, '0').append(digits) : digits;
}
std::string clock_text(std::int32_t seconds) { return two_digits(seconds / 60) + ":" + two_digits(seconds % 60); }

}  // namespace

// Spaces are skipped wherever they stand, so "01 : 05" fills the parts with 1 and 5 and gives 65.
std::optional<std::int32_t> BestResult::seconds_in(const std::string& countdown) {
    std::int32_t parts[2] = {0, 0};
    int part = 0;
    bool digits[2] = {false, false};
    for (char c : countdown) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // Tested before the multiplication, so a part stops at 99999 at most and the total in
            // seconds still fits 32 bits.
            if (parts[part] > 9999) return std::nullopt;
            parts[part] = parts[part] * 10 + (c - '0');
            digits[part] = true;
        } else if (c == ':' && part == 0 && digits[0]) {
            part = 1;
        } else if (c != ' ') {
            return std::nullopt;
        }
    }
    // Rejects text with no colon, with nothing after the colon, or with seconds past 59, such as
    // "1:75".
    if (part != 1 || !digits[1] || parts[1] > 59) return std::nullopt;
    return parts[0] * 60 + parts[1];
}

void BestResult::on_create() {
    std::int32_t level = store_get_int("LevelNo");
    std::optional<std::int32_t> time_left = seconds_in(TimeText->text());
    // An unknown level or unreadable countdown leaves both the store and the result text
    // untouched.
    if (!game_tables().level(level) || !time_left) return;
    // Rounded up, so a fill of 0.424 counts as 43 and any fuel at all counts as at least 1.
    auto fuel_left = static_cast<std::int32_t>(std::ceil(FuelGauge->fill_amount() * 100.0f));
    std::string time_key = own_keys::best_time_left(level), fuel_key = own_keys::best_fuel_left(level);
    std::int32_t best_time = store_get_int(time_key), best_fuel = store_get_int(fuel_key);
    // A store written by hand may hold anything; a best never reads below zero.
    best_time = std::max(best_time, 0);
    best_fuel = std::max(best_fuel, 0);
    // Fuel decides this rather than time, because a run can finish with zero seconds left.
    bool first = best_fuel == 0;
    bool record = first || *time_left > best_time || fuel_left > best_fuel;
    // Time and fuel are kept separately, so the two bests may come from different runs.
    if (*time_left > best_time || first) store_set_int(time_key, std::max(*time_left, best_time));
    if (fuel_left > best_fuel) store_set_int(fuel_key, fuel_left);
    std::string line = "本次 This run  " + clock_text(*time_left) + "  " + std::to_string(fuel_left) + "%";
    if (!first) line += "\n此前最佳 Previous best  " + clock_text(best_time) + "  " + std::to_string(best_fuel) + "%";
    if (record) line += first ? "\n首次完成！ First finish!" : "\n新纪录！ New best!";
    Result->set_text(line);
}

void BestResult::describe(Describe<BestResult>& d) {
    d.field("TimeText", &BestResult::TimeText)
        .field("FuelGauge", &BestResult::FuelGauge)
        .field("Result", &BestResult::Result);
}

// With thresholds of 30 and 60, a best of 45 seconds gives two stars.
int BestBadge::stars(std::int32_t best_time_left, bool finished) const {
    if (!finished) return 0;
    return 1 + (best_time_left >= TwoStars ? 1 : 0) + (best_time_left >= ThreeStars ? 1 : 0);
}

void BestBadge::on_create() {
    std::int32_t best_time = std::max(store_get_int(own_keys::best_time_left(Level)), 0);
    std::int32_t best_fuel = store_get_int(own_keys::best_fuel_left(Level));
    bool finished = best_fuel > 0;
    int lit = stars(best_time, finished);
    Image* row[] = {Star1.get(), Star2.get(), Star3.get()};
    for (int i = 0; i < 3; ++i) row[i]->set_color(i < lit ? star_lit : star_dim);
    Line->set_text(finished ? "最佳 Best " + clock_text(best_time) + " · " + std::to_string(best_fuel) + "%"
                            : "未完成 Not finished");
}

void BestBadge::describe(Describe<BestBadge>& d) {
    d.field("Level", &BestBadge::Level)
        .field("TwoStars", &BestBadge::TwoStars)
        .field("ThreeStars", &BestBadge::ThreeStars)
        .field("Line", &BestBadge::Line)
        .field("Star1", &BestBadge::Star1)
        .field("Star2", &BestBadge::Star2)
        .field("Star3", &BestBadge::Star3);
}

}  // namespace sr
