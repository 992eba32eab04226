// kanmo-cli's network picture.
#include "cli_picture.h"

#include <cstdio>
#include <string>

namespace kanmo {

bool cli_picture::prepare() {
    if (coords_path.empty()) return true;
    std::FILE* in = std::fopen(coords_path.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "kanmo-cli: --coordinates: cannot read %s\n", coords_path.c_str());
        return false;
    }
    std::string text;
    char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, got);
    std::fclose(in);
    coords = read_inp_coordinates(text, coords_path);
    if (!coords.error.empty()) {
        std::fprintf(stderr, "kanmo-cli: --coordinates: %s\n", coords.error.c_str());
        return false;
    }
    return true;
}

int cli_picture::write(int n_case) const {
    const picture_model* m = capture.model(want_case);
    if (m == nullptr) {
        std::fprintf(stderr,
                     "kanmo-cli: --svg: the data file has no load case %d (it has %d); no "
                     "picture written\n",
                     want_case, n_case);
        return 64;
    }
    const picture_svg svg = network_picture_svg(*m, coords_path.empty() ? nullptr : &coords);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out && std::fwrite(svg.text.data(), 1, svg.text.size(), out) == svg.text.size();
    if (out && std::fclose(out) != 0) ok = false;
    if (!ok) {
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
