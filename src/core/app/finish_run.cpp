#include "app/stages.h"
#include "data/run_state.h"
#include "output/progress_log.h"
#include "output/report_sink.h"
#include "output/run_prompts.h"

namespace kanmo {

// Finish: the start and finish times, the closing message, the files closed.
void finish_run(run_state& st) {
    for (int i = 0; i < 4; ++i) mesout_blank(st);
    mesout_line(st, "         計算開始時間   =  " + st.start_time);
    mesout_blank(st);
    mesout_line(st, "         計算終了時間   =  " + st.plat.time_text());
    for (int i = 0; i < 16; ++i) mesout_blank(st);
    say_done(st);
    st.in.close();
    mesout_close(st);
}

}  // namespace kanmo
