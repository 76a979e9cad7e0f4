#pragma once
// The progress store: integers under string keys, kept between runs.
#include <cstdint>
#include <string_view>

namespace sr {

// 0 when the key was never written.
std::int32_t store_get_int(std::string_view key);
// Durable when it returns; traced as "store".
void store_set_int(std::string_view key, std::int32_t value);

}  // namespace sr
