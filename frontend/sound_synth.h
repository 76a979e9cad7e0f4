#pragma once
// Turns a sound recipe of the content files into samples: the game ships no recorded audio,
// every door, horn and jingle is made from a wave, a pitch glide or a list of notes.
#include <vector>

#include "engine/assets.h"

namespace sr {

// Mono samples from -1 to 1 at sample_rate, already scaled by the recipe's volume. Each note
// gets a few milliseconds of fade in and out so that note changes do not click.
std::vector<float> synthesise(const SoundRecipe& recipe, int sample_rate);

}  // namespace sr
