// Form positions and sizes are designed in twips (1440 to the inch); on the
// screen they become pixels at the screen's logical resolution.
#pragma once

#include <QRect>
#include <QWidget>
#include <cmath>

namespace kanmo::gui {

inline int twips_x(const QWidget* w, double twips) {
    return static_cast<int>(std::lround(twips * w->logicalDpiX() / 1440.0));
}

inline int twips_y(const QWidget* w, double twips) {
    return static_cast<int>(std::lround(twips * w->logicalDpiY() / 1440.0));
}

inline QRect twips_rect(const QWidget* w, double left, double top, double width, double height) {
    return QRect(twips_x(w, left), twips_y(w, top), twips_x(w, width), twips_y(w, height));
}

}  // namespace kanmo::gui
