// --pdf: the printed report rendered into a PDF file.  The pages are drawn by
// the helper program kanmo-pdf (the Qt side of the printed report), which
// kanmo-cli runs from its own folder once the report is complete; kanmo-cli
// itself loads no Qt.  A build without the helper (no Qt, or a system
// without the process calls it needs) says that --pdf is not available.
#pragma once

#include <memory>
#include <string>

#include "app/platform.h"

namespace kanmo {

// Whether --pdf can work in this build and installation; when not, why_not
// says why (for the usage error).
bool pdf_report_available(std::string& why_not);

// A report device that collects the report's lines and page breaks and, when
// it is closed (or dropped by a run that ended otherwise), has kanmo-pdf
// write them into pdf_path.  A PDF file that cannot be created throws
// die_error here, before the run goes on.
std::unique_ptr<report_device> open_pdf_report(const std::string& pdf_path,
                                               const std::string& font_name, float font_points);

}  // namespace kanmo
