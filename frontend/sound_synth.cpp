/*
 * Renders a recipe sample by sample as a run of segments, either a single glide or one steady
 * segment per note. Phase and noise state carry on across segments, while each segment has its own
 * fade. The output depends on nothing but the recipe and the sample rate.
 */
#include "frontend/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math.h"

namespace sr {

namespace {

constexpr double two_pi = 2.0 * pi_double;
constexpr double edge_seconds = 0.004;

struct Segment {
    double freq_start;
    double freq_end;
    double seconds;
};

double wave_value(Wave wave, double phase, std::uint32_t& noise_state) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(two_pi * phase);
        case Wave::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::Noise:
            // A fixed generator: the same recipe always sounds the same.
            noise_state = noise_state * 1664525u + 1013904223u;
            // The top 24 bits, divided by 2^23 and shifted down by 1, give values from -1 up to
            // just under 1. The low bits of such a generator repeat soonest, so they are dropped.
            return static_cast<double>(noise_state >> 8) / 8388608.0 - 1.0;
    }
    return 0.0;
}

}  // namespace

std::vector<float> synthesise(const SoundRecipe& recipe, int sample_rate) {
    std::vector<Segment> segments;
    if (recipe.notes.empty()) {
        // An end frequency of 0 or less means no glide: the start pitch is held. With notes
        // present, the recipe's own pitch and duration are not used.
        double end = recipe.freq_end > 0.0f ? recipe.freq_end : recipe.freq;
        segments.push_back({.freq_start = recipe.freq, .freq_end = end, .seconds = recipe.duration});
    } else {
        for (const auto& note : recipe.notes)
            segments.push_back({.freq_start = note.freq, .freq_end = note.freq, .seconds = note.duration});
    }

    std::vector<float> samples;
    const double volume = std::clamp(static_cast<double>(recipe.volume), 0.0, 1.0);
    std::uint32_t noise_state = 0x5eed1234u;
    double phase = 0.0;
    for (const auto& segment : segments) {
        auto count = static_cast<std::int64_t>(std::llround(std::max(0.0, segment.seconds) * sample_rate));
        // At 44100 Hz the fade is 176 samples, but at most half the segment, so that fade in and
        // fade out never overlap in a short note.
        auto edge = std::min<std::int64_t>(static_cast<std::int64_t>(edge_seconds * sample_rate), count / 2);
        for (std::int64_t i = 0; i < count; ++i) {
            // Runs from 0 on the first sample to 1 on the last, so a glide from 400 to 200 is at
            // 300 halfway; a single sample would divide by zero and takes 0.
            double t = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
            double freq = segment.freq_start + (segment.freq_end - segment.freq_start) * t;
            double envelope = 1.0;
            if (edge > 0) {
                if (i < edge) envelope = static_cast<double>(i) / static_cast<double>(edge);
                if (count - 1 - i < edge) envelope = static_cast<double>(count - 1 - i) / static_cast<double>(edge);
            }
            // A tone of frequency 0 (a rest among notes) is silence of its length; noise has no
            // pitch and always sounds.
            bool sounding = freq > 0.0 || recipe.wave == Wave::Noise;
            double value = sounding ? wave_value(recipe.wave, phase, noise_state) : 0.0;
            samples.push_back(static_cast<float>(value * envelope * volume));
            phase += std::max(0.0, freq) / sample_rate;
            // Keeps the phase within 0 to 1, as the square and saw formulas need. Adding up the
            // phase, rather than computing it from time, keeps the wave continuous while the pitch
            // glides.
            phase -= std::floor(phase);
        }
    }
    return samples;
}

}  // namespace sr
