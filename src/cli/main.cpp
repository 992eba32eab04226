// kanmo-cli: one whole calculation run from a terminal or a script.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/kanet_main.h"
#include "cli_platform.h"
#include "data/sengen.h"

namespace {

constexpr int k_exit_usage = 64;

void usage(std::FILE* f) {
    std::fprintf(f,
                 "usage: kanmo-cli [--yes] [--fixed-time HH:MM:SS] [--pdf FILE] [DATAFILE]\n"
                 "\n"
                 "Runs one hydraulic calculation on DATAFILE (default KGA.DAT in the\n"
                 "working folder).  The report file 出力結果.txt is written to the working\n"
                 "folder when the data file asks for the file.\n"
                 "\n"
                 "  --yes                 answer はい to every continue question\n"
                 "  --fixed-time TEXT     use TEXT as the time of day in the log\n"
                 "  --pdf FILE            render a report that goes to the printer into\n"
                 "                        the PDF file FILE instead (A4 landscape pages)\n"
                 "  --help                show this text\n"
                 "\n"
                 "The progress log goes to stdout, questions and messages to stderr.\n"
                 "Without --yes each question reads an answer from stdin: y or an empty\n"
                 "line for はい, n for いいえ; the end of input goes on.\n"
                 "\n"
                 "Exit status: 0 completed, 1 ended by an error, 2 ended by いいえ,\n"
                 "64 bad usage.\n");
}

}  // namespace

int main(int argc, char** argv) {
    kanmo::cli_platform plat;
    kanmo::run_options opt;
    bool have_file = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--yes" || a == "-y") {
            plat.always_yes = true;
        } else if (a == "--fixed-time") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kanmo-cli: --fixed-time needs a value\n");
                usage(stderr);
                return k_exit_usage;
            }
            plat.fixed_time = argv[++i];
        } else if (a == "--pdf") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kanmo-cli: --pdf needs a file name\n");
                usage(stderr);
                return k_exit_usage;
            }
#ifdef KANMO_HAVE_QT_PRINT
            plat.pdf_path = argv[++i];
#else
            std::fprintf(stderr,
                         "kanmo-cli: --pdf is not available: this kanmo-cli was built "
                         "without Qt\n");
            return k_exit_usage;
#endif
        } else if (a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "kanmo-cli: unknown option %s\n", a.c_str());
            usage(stderr);
            return k_exit_usage;
        } else if (!have_file) {
            opt.data_file = a;
            have_file = true;
        } else {
            std::fprintf(stderr, "kanmo-cli: more than one data file given\n");
            usage(stderr);
            return k_exit_usage;
        }
    }

    kanmo::run_state st(plat, opt);
    const kanmo::run_outcome r = kanmo::run_calc(st);
    switch (r.status) {
    case kanmo::run_status::completed:
        if (st.rep.rep_open == 1 && st.rep.rep_to_file == 1) {
            std::error_code ec;
            auto p = std::filesystem::absolute(opt.report_file, ec);
            std::fprintf(stderr, "kanmo-cli: report written to %s\n",
                         (ec ? opt.report_file : p.string()).c_str());
        }
        return 0;
    case kanmo::run_status::declined:
        std::fprintf(stderr, "kanmo-cli: the run was ended at a continue question\n");
        return 2;
    case kanmo::run_status::failed:
        std::fprintf(stderr, "kanmo-cli: error: %s\n", r.cause.c_str());
        return 1;
    }
    return 1;
}
