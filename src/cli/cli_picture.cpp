// kanmo-cli's network picture.
#include "cli_picture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/file_path.h"

namespace kanmo {

// With no coordinates path there is nothing to read and every node is placed by the layout.
// Otherwise the whole file is read as bytes and handed to read_inp_coordinates, and a non-empty
// error fails. main calls this before the run or the search, so a bad file stops things before any
// calculation.
bool cli_picture::prepare() {
    if (coords_path.empty()) return true;
    std::ifstream in(file_path(coords_path), std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kanmo-cli: --coordinates: cannot read %s\n", coords_path.c_str());
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    coords = read_inp_coordinates(text, coords_path);
    if (!coords.error.empty()) {
        std::fprintf(stderr, "kanmo-cli: --coordinates: %s\n", coords.error.c_str());
        return false;
    }
    return true;
}

// The model comes from the capture for want_case. nullptr means the run never produced that case:
// for example, --svg-case 3 on a file with 2 load cases gives exit 64. n_case only feeds the
// message.
int cli_picture::write(int n_case) const {
    const picture_model* m = capture.model(want_case);
    if (m == nullptr) {
        std::fprintf(stderr,
                     "kanmo-cli: --svg: the data file has no load case %d (it has %d); no "
                     "picture written\n",
                     want_case, n_case);
        return 64;
    }
    // Marking is done on a copy because the captured model is reached through a const pointer
    // here.
    picture_model marked = *m;
    mark_changed_pipes(marked, changed);
    // Coordinates are passed only when a coordinates file was given; with null, the layout places
    // every node.
    const picture_svg svg = network_picture_svg(marked, coords_path.empty() ? nullptr : &coords);
    std::ofstream out(file_path(path), std::ios::binary | std::ios::trunc);
    out.write(svg.text.data(), static_cast<std::streamsize>(svg.text.size()));
    // The stream is closed before it is checked, so a failure while flushing also shows as !out.
    out.close();
    if (!out) {
        std::fprintf(stderr, "kanmo-cli: --svg: cannot write %s\n", path.c_str());
        return 1;
    }
    if (!coords_path.empty())
        std::fprintf(stderr,
                     "kanmo-cli: --coordinates: %d node(s) placed from %s, %d by the layout\n",
                     svg.from_file, coords_path.c_str(), svg.by_layout);
    std::fprintf(stderr, "kanmo-cli: network picture (load case %d) written to %s\n", want_case,
                 path.c_str());
    return 0;
}

// Each callback is passed to the watchers in the order main pushed them: the EPANET capture first,
// then the picture capture.
void cli_observers::flows_designed(const run_state& st) {
    for (auto* o : all) o->flows_designed(st);
}
void cli_observers::heads_computed(const run_state& st) {
    for (auto* o : all) o->heads_computed(st);
}
void cli_observers::case_reported(const run_state& st) {
    for (auto* o : all) o->case_reported(st);
}

}  // namespace kanmo
