// kanmo-cli's network picture: --svg FILE, --svg-case N, --coordinates FILE.inp.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/case_observer.h"
#include "export/network_picture.h"

namespace kanmo {

struct cli_picture {
    std::string path;  // --svg; empty = no picture
    int want_case = 1;
    std::string coords_path;
    node_coordinates coords;
    picture_capture capture{0};
    // Pipes (from, to) drawn as changed by the search for the cheapest diameters.
    std::vector<std::pair<std::string, std::string>> changed;

    // Reads the coordinates file, if any; false (after saying why) when it
    // cannot be read or a line of it is wrong.
    bool prepare();
    // Writes the picture after a completed run and returns the exit status:
    // 0 written, 64 a case the data file does not have, 1 the file not written.
    int write(int n_case) const;
};

// Hands every case to each of the batch runner's watchers (EPANET export,
// picture).
struct cli_observers : case_observer {
    std::vector<case_observer*> all;
    void flows_designed(const run_state& st) override;
    void heads_computed(const run_state& st) override;
    void case_reported(const run_state& st) override;
};

}  // namespace kanmo
