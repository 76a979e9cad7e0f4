// The soak run: the autoplay of levels 1 to 8 again and again in one process, alternating the
// bus and the first taxi, printing the resident memory after each round so a leak shows as a
// climb. Built with the sanitizers, LeakSanitizer reports anything left at exit.
//   autoplay_soak [ROUNDS]     (default 25)
// Exits 0 when every round completed all its levels.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/autoplay/autoplay.h"
#include "app/content_dir.h"

namespace {

// VmRSS of this process in KiB.
long resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 25;
    long first = 0;
    for (int round = 1; round <= rounds; ++round) {
        sr::autoplay::Options options;
        options.vehicle = round % 2 == 1 ? 7 : 1;
        options.content = sr::default_content_dir();
        std::ostringstream out, err;
        if (sr::autoplay::run(options, out, err) != 0) {
            std::fprintf(stderr, "autoplay_soak: round %d failed:\n%s%s", round, out.str().c_str(), err.str().c_str());
            return 1;
        }
        long rss = resident_kib();
        if (round == 1) first = rss;
        std::printf("autoplay_soak: round %d (%s) completed levels 1-8, resident %ld KiB\n", round,
                    sr::autoplay::vehicle_name(options.vehicle).c_str(), rss);
        std::fflush(stdout);
    }
    std::printf("autoplay_soak: %d rounds, resident after the first %ld KiB, after the last %ld KiB\n", rounds, first,
                resident_kib());
    return 0;
}
