/*
 * Holds the window's progress log as a bounded list with a scroll position and hands each added
 * line to the platform view.
 */
#include "output/progress_log.h"

#include "data/run_state.h"

namespace kanmo {

void mesout_line(run_state& st, std::string_view text) {
    progress_log& log = st.log;
    if (log.lines.size() == progress_log::capacity) log.lines.pop_front();
    log.lines.emplace_back(text);
    const long long n = static_cast<long long>(log.lines.size());
    if (n > 23) log.top_index = n - 24;
    st.plat.log_line_added(log, log.lines.back());
}

void mesout_warn(run_state& st, std::string_view text) { mesout_line(st, text); }

void mesout_blank(run_state& st) { mesout_line(st, ""); }

void mesout_clear_buf(run_state& st) { st.line_buf.clear(); }

}  // namespace kanmo
