#include "qt_print.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdlib>

#include "data/die_error.h"
#include "output/fmt.h"
#include "report_font.h"

namespace kanmo::gui {

namespace {

QGuiApplication* own_app = nullptr;

}  // namespace

void ensure_qt_app() {
    if (QCoreApplication::instance()) return;
    // No window is shown: the off-screen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kanmo";
    static char* argv[] = {name, nullptr};
    own_app = new QGuiApplication(argc, argv);
}

void release_qt_app() {
    delete own_app;
    own_app = nullptr;
}

namespace {

class print_device : public report_device {
public:
    print_device(std::unique_ptr<QPrinter> printer, const std::string& font_name,
                 float font_points)
        : printer_(std::move(printer)) {
        printer_->setPageOrientation(QPageLayout::Landscape);
        printer_->setDocName(QStringLiteral("出力結果"));
        if (!painter_.begin(printer_.get()))
            throw die_error(cause_id::printer_start);
        font_request req;
        req.family = QString::fromStdString(font_name);
        req.fallbacks = mincho_fallbacks();
        req.points = font_points;
        req.columns = true;
        font_ = pick_font(req, printer_.get());
        painter_.setFont(font_);
        QFontMetricsF fm(font_, printer_.get());
        column_ = fm.horizontalAdvance(QStringLiteral("0"));
        // Lines go down the page at the report font's line height, which for
        // the font the report asks for is its size (12 points): the reports
        // count on the lines of such a page (up to 46 before their own page
        // break).  A fallback font with a taller cell is set at that same
        // pitch, so that its page holds as many lines.
        line_height_ = font_.pixelSize() > 0 ? font_.pixelSize() : fm.lineSpacing();
        ascent_ = fm.ascent() * line_height_ / fm.height();
        page_height_ = painter_.viewport().height();
    }

    ~print_device() override {
        // A report left open (the run ended some other way) is still printed.
        if (painter_.isActive()) painter_.end();
    }

    void line(std::string_view text) override {
        start_pending_pages();
        if (y_ > 0 && y_ + line_height_ > page_height_) {
            next_page();
        }
        draw(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        y_ += line_height_;
    }

    void newpage() override { ++pending_pages_; }

    void close() override {
        // A page break with nothing after it leaves no blank page.
        pending_pages_ = 0;
        if (painter_.isActive() && !painter_.end())
            throw die_error(cause_id::printer_finish);
    }

private:
    void start_pending_pages() {
        while (pending_pages_ > 0) {
            --pending_pages_;
            next_page();
        }
    }

    void next_page() {
        if (!printer_->newPage()) throw die_error(cause_id::printer_page);
        y_ = 0;
    }

    // Each run of non-blank characters starts at its own column, so the
    // columns hold even where a glyph's width is off by a fraction.
    void draw(const QString& text) {
        int col = 0;
        qsizetype i = 0;
        while (i < text.size()) {
            if (text[i] == QLatin1Char(' ')) {
                ++col;
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < text.size() && text[j] != QLatin1Char(' ')) ++j;
            const QString run = text.mid(i, j - i);
            painter_.drawText(QPointF(col * column_, y_ + ascent_), run);
            col += static_cast<int>(display_width(run.toStdString()));
            i = j;
        }
    }

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    QFont font_;
    double column_ = 0;
    double line_height_ = 0;
    double ascent_ = 0;
    double page_height_ = 0;
    double y_ = 0;
    int pending_pages_ = 0;
};

}  // namespace

std::unique_ptr<report_device> open_default_printer(const std::string& font_name,
                                                    float font_points) {
    ensure_qt_app();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) throw die_error(cause_id::no_default_printer);
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid()) throw die_error(cause_id::printer_unusable);
    return std::make_unique<print_device>(std::move(printer), font_name, font_points);
}

std::unique_ptr<report_device> open_pdf_printer(const std::string& pdf_path,
                                                const std::string& font_name,
                                                float font_points) {
    ensure_qt_app();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdf_path));
    printer->setPageSize(QPageSize(QPageSize::A4));
    return std::make_unique<print_device>(std::move(printer), font_name, font_points);
}

}  // namespace kanmo::gui
