// The run state: every record and table that the stages of one run share.
// Each stage takes it by reference; nothing lives in globals, so tests can
// run several runs side by side.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "app/case_observer.h"
#include "app/platform.h"
#include "data/die_error.h"
#include "data/input_data.h"
#include "data/network_data.h"
#include "data/report_data.h"
#include "data/solution_data.h"
#include "data/table.h"
#include "input/data_reader.h"

namespace kanmo {

// The progress log as the list box holds it: the newest 80 lines, and the
// index of the first visible line.
struct progress_log {
    static constexpr size_t capacity = 80;
    std::deque<std::string> lines;
    long long top_index = 0;
};

// Report-sink state.
struct report_sink {
    int16_t rep_open = 0;      // 1 once mesout_open has run in this run
    int16_t rep_to_file = 0;   // 1 = report file, otherwise the printer
    std::unique_ptr<report_device> device;
    std::string line;  // the line being put together, its room kept from line to line
};

// The message-box request and answer.
struct msg_record {
    std::string msg_text;
    int16_t msg_style = 0;
    std::string msg_title;
    int16_t msg_answer = 0;
    int16_t msg_result = 0;
};

// How a run is set up by its front end.
struct run_options {
    std::string data_file = "KGA.DAT";      // relative: the working folder
    std::string report_file = "出力結果.txt";  // in the working folder
    // The data file's bytes, when the front end already holds them (a test,
    // the fuzzer): the run reads these instead of opening data_file, which
    // then only names the file in messages.
    std::optional<std::string> data_bytes;
    case_observer* observer = nullptr;        // watches the cases of the solution stage
};

struct run_state : input_data, network_data, solution_data, report_data {
    explicit run_state(platform& p, run_options o = {}) : plat(p), opt(std::move(o)) {
        data_file = opt.data_file;
    }

    platform& plat;
    run_options opt;

    // Run driver.
    std::string data_file;
    std::string start_time;

    // Output module: progress log, shared line buffer, report sink, message box.
    progress_log log;
    std::string line_buf;
    report_sink rep;
    msg_record msg;

    // The data file, open as file number 1 during the run.
    data_reader in;
};

}  // namespace kanmo
