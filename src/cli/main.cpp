// kanmo-cli: one whole calculation run from a terminal or a script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/file_path.h"
#include "app/run.h"
#include "cli_import_inp.h"
#include "cli_optimize.h"
#include "cli_picture.h"
#include "cli_platform.h"
#include "cli_write_data.h"
#include "data/run_state.h"
#include "export/epanet_export.h"
#include "pdf_report.h"

#ifdef _WIN32
#include "windows_console.h"
#endif

namespace {

// The status for bad usage, as the help text lists it. Option errors return this, failed runs
// return 1 and a declined question returns 2.
constexpr int k_exit_usage = 64;

// Goes to stdout for --help, which exits 0, and to stderr after a usage error.
void usage(std::FILE* f) {
    std::fprintf(
        f,
        "usage: kanmo-cli [--yes] [--fixed-time HH:MM:SS] [--pdf FILE]\n"
        "                 [--epanet FILE.inp [--epanet-case N]]\n"
        "                 [--svg FILE [--svg-case N] [--coordinates FILE.inp]]\n"
        "                 [--optimize OUT.DAT [--min-head CASE=METRES]... [--exempt NODE]...\n"
        "                  [--seed N] [--optimize-seconds S] [--optimize-evaluations N]\n"
        "                  [--threads N]]\n"
        "                 [DATAFILE]\n"
        "       kanmo-cli --write-data OUT.DAT [--encoding cp932|utf-8] [DATAFILE]\n"
        "       kanmo-cli --import-inp NET.inp --write-data OUT.DAT [--encoding ...]\n"
        "\n"
        "Runs one hydraulic calculation on DATAFILE (default KGA.DAT in the\n"
        "working folder).  The report file 出力結果.txt is written to the working\n"
        "folder when the data file asks for the file.\n"
        "\n"
        "  --yes                 answer はい to every continue question\n"
        "  --fixed-time TEXT     use TEXT as the time of day in the log\n"
        "  --pdf FILE            render a report that goes to the printer into\n"
        "                        the PDF file FILE instead (A4 landscape pages)\n"
        "  --epanet FILE.inp     after the run, write the network as solved in a\n"
        "                        load case of the final pass as an EPANET 2.2\n"
        "                        input file (see docs/epanet.md)\n"
        "  --epanet-case N       the load case to export (default 1, normal time)\n"
        "  --svg FILE            after the run, draw the network picture of a load\n"
        "                        case of the final pass as SVG (see docs/picture.md)\n"
        "  --svg-case N          the load case to draw (default 1)\n"
        "  --coordinates FILE.inp  place the picture's nodes as the [COORDINATES]\n"
        "                        of an EPANET input file name them\n"
        "  --write-data OUT.DAT  read DATAFILE and write it again as OUT.DAT, each\n"
        "                        section under a heading, tables in columns,\n"
        "                        without running it (exit 0 written, 1 error)\n"
        "  --encoding NAME       the code of OUT.DAT: cp932 (default) or utf-8\n"
        "  --import-inp NET.inp  import the EPANET input file NET.inp as the data\n"
        "                        file OUT.DAT, without running it; what it leaves\n"
        "                        out is listed on stderr (see docs/epanet.md)\n"
        "  --optimize OUT.DAT    instead of the run: search the cheapest standard\n"
        "                        diameters for the pipes the data file designs that\n"
        "                        keep every node's design pressure in every load\n"
        "                        case, and write OUT.DAT, the data file with those\n"
        "                        diameters given (see docs/ja/optimize.md); with\n"
        "                        --svg FILE, also the picture of OUT.DAT's run\n"
        "                        with the pipes whose diameter changed marked\n"
        "  --min-head CASE=METRES  design pressure (minimum effective head) of a\n"
        "                        load case (default 15 m normal, 0 m fire cases)\n"
        "  --exempt NODE         a node whose pressure is not checked\n"
        "  --seed N              seed of the search (default 1)\n"
        "  --optimize-seconds S  time the search may take (default 60)\n"
        "  --optimize-evaluations N  stop after N designs solved instead\n"
        "  --threads N           threads that solve (default: every core)\n"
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

namespace kanmo {

// Writes the captured case as an EPANET input file; what the file cannot
// carry goes to stderr.  False when nothing was written.
bool cli_write_epanet(const epanet_capture& capture, const std::string& path, int n_case) {
    // False when the run never solved the wanted case, for example --epanet-case 5 on a data file
    // with 2 load cases. n_case only goes into the message.
    if (!capture.captured()) {
        std::fprintf(stderr,
                     "kanmo-cli: --epanet: load case %d was not computed (the data file has %d "
                     "load case(s)); no EPANET file written\n",
                     capture.want_case(), n_case);
        return false;
    }
    // The text and its warnings are built before the output is opened. The warnings are printed
    // only once the file has been written.
    const epanet_file f = epanet_inp(capture.model());
    std::ofstream out(file_path(path), std::ios::binary | std::ios::trunc);
    out.write(f.text.data(), static_cast<std::streamsize>(f.text.size()));
    // Closing first lets a failed flush show in the stream state.
    out.close();
    if (!out) {
        std::fprintf(stderr, "kanmo-cli: --epanet: cannot write %s\n", path.c_str());
        return false;
    }
    for (const std::string& w : f.warnings)
        std::fprintf(stderr, "kanmo-cli: EPANET export: %s\n", w.c_str());
    std::fprintf(stderr, "kanmo-cli: EPANET input file (load case %d) written to %s\n",
                 capture.want_case(), path.c_str());
    return true;
}

}  // namespace kanmo

// Options are parsed in one pass, then their combinations are checked. After that one mode is
// chosen in this order: --write-data (with --import-inp or a data file), then --optimize, then a
// normal run with optional EPANET and SVG output.
int main(int argc, char** argv) {
#ifdef _WIN32
    kanmo::win::console_session console;
    kanmo::win::utf8_args args;
    // From here on, argc and argv come from the UTF-8 argument list.
    argc = args.argc();
    argv = args.argv();
#endif
    kanmo::cli_platform plat;
    kanmo::run_options opt;
    // Set by the first bare argument; a second bare argument is a usage error. Without one,
    // opt.data_file keeps run_options' default.
    bool have_file = false;
    std::string epanet_path;
    int epanet_case = 1;
    kanmo::cli_picture picture;
    // Set by --svg, --svg-case or --coordinates. A later check then rejects --svg-case or
    // --coordinates when picture.path stays empty.
    bool svg_options = false;
    kanmo::cli_optimize optimize;
    // Set by every optimize sub-option but not by --optimize itself, so the sub-options can be
    // refused without OUT.DAT.
    bool optimize_options = false;
    std::string write_data_path;
    std::string encoding;
    std::string import_path;
    // Every option that takes a value checks i + 1 < argc and consumes the value with ++i. The
    // value is never parsed as an option, so a value beginning with '-' is accepted.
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
#ifdef _WIN32
            std::fprintf(stderr,
                         "kanmo-cli: --pdf is not available on Windows: print the report "
                         "file 出力結果.txt instead\n");
            return k_exit_usage;
#endif
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kanmo-cli: --pdf needs a file name\n");
                usage(stderr);
                return k_exit_usage;
            }
            std::string why_not;
            // Asked during parsing, so a missing PDF renderer fails with why_not before any
            // calculation.
            if (!kanmo::pdf_report_available(why_not)) {
                std::fprintf(stderr, "kanmo-cli: --pdf is not available: %s\n", why_not.c_str());
                return k_exit_usage;
            }
            plat.pdf_path = argv[++i];
        } else if (a == "--epanet" || a == "--epanet-case") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kanmo-cli: %s needs a value\n", a.c_str());
                usage(stderr);
                return k_exit_usage;
            }
            const std::string v = argv[++i];
            if (a == "--epanet") {
                epanet_path = v;
            } else {
                char* end = nullptr;
                // The value must be whole digits from 1 to 1000, so "", "0", "2x" and "1001" are
                // refused. The empty check is needed because strtol leaves end at the start of "",
                // which is already '\0'.
                const long n = std::strtol(v.c_str(), &end, 10);
                if (v.empty() || *end != '\0' || n < 1 || n > 1000) {
                    std::fprintf(stderr, "kanmo-cli: --epanet-case needs a case number from 1\n");
                    return k_exit_usage;
                }
                epanet_case = static_cast<int>(n);
            }
        } else if (a == "--svg" || a == "--svg-case" || a == "--coordinates") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kanmo-cli: %s needs a value\n", a.c_str());
                usage(stderr);
                return k_exit_usage;
            }
            const std::string v = argv[++i];
            // Set even for --svg itself. Since --svg also fills picture.path, the later check
            // fails only when --svg never came.
            svg_options = true;
            if (a == "--svg") {
                picture.path = v;
            } else if (a == "--coordinates") {
                picture.coords_path = v;
            } else {
                char* end = nullptr;
                const long n = std::strtol(v.c_str(), &end, 10);
                // The same rule as --epanet-case: 1 to 1000, digits only.
                if (v.empty() || *end != '\0' || n < 1 || n > 1000) {
                    std::fprintf(stderr, "kanmo-cli: --svg-case needs a case number from 1\n");
                    return k_exit_usage;
                }
                picture.want_case = static_cast<int>(n);
            }
        } else if (a == "--optimize" || a == "--min-head" || a == "--exempt" || a == "--seed" ||
                   a == "--optimize-seconds" || a == "--optimize-evaluations" || a == "--threads") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kanmo-cli: %s needs a value\n", a.c_str());
                usage(stderr);
                return k_exit_usage;
            }
            const std::string v = argv[++i];
            char* end = nullptr;
            // Only a non-empty out_path selects the optimize mode; this branch does not set
            // optimize_options.
            if (a == "--optimize") {
                optimize.out_path = v;
            } else if (a == "--min-head") {
                optimize_options = true;
                // Each --min-head adds one entry, and anything add_min_head does not take as
                // CASE=METRES is a usage error.
                if (!optimize.add_min_head(v)) {
                    std::fprintf(stderr,
                                 "kanmo-cli: --min-head needs CASE=METRES (a case number from 1 "
                                 "and a head of 0 m or more), found %s\n",
                                 v.c_str());
                    return k_exit_usage;
                }
            } else if (a == "--exempt") {
                optimize_options = true;
                // Node names are stored as given, repeats included.
                optimize.exempt.push_back(v);
            } else if (a == "--optimize-seconds") {
                optimize_options = true;
                const double s = std::strtod(v.c_str(), &end);
                // Taking the negation of the range test also refuses NaN, since any comparison
                // with NaN is false; "inf" fails the upper bound. 0 through 1e6 seconds are
                // accepted.
                if (v.empty() || *end != '\0' || !(s >= 0 && s <= 1e6)) {
                    std::fprintf(stderr,
                                 "kanmo-cli: --optimize-seconds needs a number of seconds\n");
                    return k_exit_usage;
                }
                optimize.seconds = s;
            } else {
                optimize_options = true;
                const long long n = std::strtoll(v.c_str(), &end, 10);
                // --seed, --threads and --optimize-evaluations share one parse: a whole number of
                // 0 or more, with --threads also capped at 256. For example, "--threads 300" and
                // "--seed -1" are refused, while "--threads 0" is kept.
                if (v.empty() || *end != '\0' || n < 0 || (a == "--threads" && n > 256)) {
                    std::fprintf(stderr, "kanmo-cli: %s needs a whole number of 0 or more\n",
                                 a.c_str());
                    return k_exit_usage;
                }
                if (a == "--seed")
                    optimize.seed = static_cast<uint64_t>(n);
                else if (a == "--threads")
                    optimize.threads = static_cast<int>(n);
                else
                    optimize.evaluations = n;
            }
        } else if (a == "--write-data" || a == "--encoding") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kanmo-cli: %s needs a value\n", a.c_str());
                usage(stderr);
                return k_exit_usage;
            }
            (a == "--write-data" ? write_data_path : encoding) = argv[++i];
        } else if (a == "--import-inp") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kanmo-cli: %s needs a value\n", a.c_str());
                usage(stderr);
                return k_exit_usage;
            }
            import_path = argv[++i];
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

    // Combination checks start here. The --encoding and --import-inp checks must come before the
    // --write-data mode, which returns.
    if (!encoding.empty() && write_data_path.empty()) {
        std::fprintf(stderr, "kanmo-cli: --encoding needs --write-data OUT.DAT\n");
        return k_exit_usage;
    }
    // --import-inp reads NET.inp in place of a data file, so it is refused without --write-data or
    // together with a DATAFILE.
    if (!import_path.empty() && (write_data_path.empty() || have_file)) {
        std::fprintf(stderr,
                     "kanmo-cli: --import-inp NET.inp needs --write-data OUT.DAT and no "
                     "DATAFILE\n");
        return k_exit_usage;
    }
    // This mode returns below, so the --svg-case and --optimize checks that follow are not reached
    // with --write-data.
    if (!write_data_path.empty()) {
        if (!epanet_path.empty() || svg_options || !plat.pdf_path.empty()) {
            std::fprintf(stderr,
                         "kanmo-cli: --write-data does not run the calculation: it takes no "
                         "--epanet, --svg or --pdf\n");
            return k_exit_usage;
        }
        auto enc = kanmo::document_encoding::cp932;
        // "utf-8", "utf8" and "UTF-8" choose UTF-8. Empty, "cp932" and "CP932" keep CP932. Any
        // other spelling, such as "Utf-8", is refused.
        if (encoding == "utf-8" || encoding == "utf8" || encoding == "UTF-8") {
            enc = kanmo::document_encoding::utf8;
        } else if (!encoding.empty() && encoding != "cp932" && encoding != "CP932") {
            std::fprintf(stderr, "kanmo-cli: --encoding is cp932 or utf-8, not %s\n",
                         encoding.c_str());
            return k_exit_usage;
        }
        // With --import-inp the import is written; otherwise the data file is rewritten. Either
        // call's status is the exit status.
        if (!import_path.empty()) return kanmo::cli_import_inp(import_path, write_data_path, enc);
        return kanmo::cli_write_data(opt.data_file, write_data_path, enc);
    }
    if (svg_options && picture.path.empty()) {
        std::fprintf(stderr, "kanmo-cli: --svg-case and --coordinates need --svg FILE\n");
        return k_exit_usage;
    }
    if (optimize_options && optimize.out_path.empty()) {
        std::fprintf(stderr,
                     "kanmo-cli: --min-head, --exempt, --seed, --optimize-seconds, "
                     "--optimize-evaluations and --threads need --optimize OUT.DAT\n");
        return k_exit_usage;
    }
    // In optimize mode only --svg may go along, and it draws OUT.DAT's run. The picture is
    // prepared first, so a bad coordinates file fails before the search. The time of day is taken
    // once here, from --fixed-time when given.
    if (!optimize.out_path.empty()) {
        if (!epanet_path.empty() || !plat.pdf_path.empty()) {
            std::fprintf(stderr,
                         "kanmo-cli: --optimize makes no run: it takes no --epanet or --pdf "
                         "(run OUT.DAT for them)\n");
            return k_exit_usage;
        }
        if (!picture.prepare()) return 1;
        return optimize.run(opt.data_file, picture.path.empty() ? nullptr : &picture,
                            plat.time_text());
    }
    // In a normal run the coordinates are also read before the calculation, so a bad file costs no
    // run.
    if (!picture.prepare()) return 1;

    // The EPANET capture always exists but watches only when --epanet was given. opt.observer is
    // set only when at least one watcher was added.
    kanmo::epanet_capture capture(epanet_case);
    kanmo::cli_observers observers;
    if (!epanet_path.empty()) observers.all.push_back(&capture);
    if (!picture.path.empty()) observers.all.push_back(&picture.capture);
    if (!observers.all.empty()) opt.observer = &observers;

    kanmo::run_state st(plat, opt);
    // run_calc performs the whole calculation on st, and its status alone selects the exit path.
    const kanmo::run_outcome r = kanmo::run_calc(st);
    switch (r.status) {
        case kanmo::run_status::completed:
            // Outputs are written EPANET first, then the picture. A failed EPANET write returns 1
            // before any picture is drawn, and a picture failure returns its own status (64 or 1).
            if (!epanet_path.empty() &&
                !kanmo::cli_write_epanet(capture, epanet_path, st.cond.n_case))
                return 1;
            if (!picture.path.empty()) {
                if (const int rc = picture.write(st.cond.n_case); rc != 0) return rc;
            }
            // The report path is named only when the report was opened and directed to a file.
            if (st.rep.rep_open == 1 && st.rep.rep_to_file == 1) {
                std::error_code ec;
                // If making the path absolute fails (ec set), the report name is shown as given.
                auto p = std::filesystem::absolute(kanmo::file_path(opt.report_file), ec);
                // The u8string's bytes are copied into a std::string so printf receives the UTF-8
                // bytes unchanged.
                const std::u8string shown = p.u8string();
                std::fprintf(
                    stderr, "kanmo-cli: report written to %s\n",
                    (ec ? opt.report_file : std::string(shown.begin(), shown.end())).c_str());
            }
            return 0;
        case kanmo::run_status::declined:
            std::fprintf(stderr, "kanmo-cli: the run was ended at a continue question\n");
            return 2;
        case kanmo::run_status::failed:
            std::fprintf(stderr, "kanmo-cli: error: %s\n", r.cause.c_str());
            return 1;
    }
    // Reached only if r.status holds a value outside the three cases above, which is treated as an
    // error.
    return 1;
}
