// kanmo-cli --optimize: the cheapest standard diameters for the designed
// pipes of a data file, written as a data file with those diameters given.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kanmo {

struct cli_picture;

struct cli_optimize {
    std::string out_path;                         // OUT.DAT
    std::vector<std::pair<int, float>> min_head;  // --min-head CASE=METRES
    std::vector<std::string> exempt;              // --exempt NODE
    uint64_t seed = 1;
    double seconds = -1;        // --optimize-seconds; unset: 60, or none with a count
    long long evaluations = 0;  // --optimize-evaluations: a fixed number instead of the time
    int threads = 0;            // 0: every core

    // Parses the value of --min-head; false when it is not CASE=METRES.
    bool add_min_head(const std::string& v);
    // Runs the search on the data file; the exit status.  With `picture`,
    // OUT.DAT is then run and its network picture drawn, the pipes whose
    // diameter changed marked; `time` is the time of day the picture shows.
    int run(const std::string& data_file, cli_picture* picture, const std::string& time) const;
};

}  // namespace kanmo
