// A run state for driving one input stage over a small data file held in
// memory, with the log and the questions recorded.  Used by the stage tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "output/run_prompts.h"
#include "test_support.h"

namespace kanmo::test {

struct stage_run {
    scripted_platform p;
    run_state st{p};

    // `text` is the data file as UTF-8; it is read as CP932 like a real file.
    explicit stage_run(const std::string& text) { st.in.open_bytes("KGA.DAT", to_cp932(text)); }

    const std::vector<std::string>& log() const { return p.all_lines; }
    size_t questions() const {
        size_t n = 0;
        for (const auto& q : p.prompts)
            if (q == k_continue_text) ++n;
        return n;
    }
};

}  // namespace kanmo::test
