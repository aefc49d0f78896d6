// Pictures of the forms for looking at: PNG files under test-output/ in the
// build folder.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "tests/support/test_support.h"

#include <string>
#include <vector>

using testsupport::TestOutputPath;

inline bool SaveFormShot(QWidget& widget, const std::string& name)
{
    widget.adjustSize();
    QImage image = widget.grab().toImage();
    return !image.isNull() && image.save(QString::fromStdString(TestOutputPath(name)));
}

// The visible controls of the window that its picture leaves blank: no pixel
// of the control's area differs from the window's background. Controls that
// may rightly draw nothing (labels without text) are not asked.
inline std::vector<std::string> BlankControls(const QWidget& window, const QImage& picture)
{
    std::vector<std::string> blank;
    const QRgb background = window.palette().color(QPalette::Window).rgb();
    const QImage shot = picture.convertToFormat(QImage::Format_RGB32);
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(control);
        const bool drawn = qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLineEdit*>(control) ||
                           qobject_cast<const QComboBox*>(control) || qobject_cast<const QGroupBox*>(control) ||
                           qobject_cast<const QAbstractItemView*>(control) || (label && !label->text().isEmpty());
        if (!drawn || !control->isVisibleTo(&window)) continue;
        const QRect area = QRect(control->mapTo(&window, QPoint(0, 0)), control->size()).intersected(shot.rect());
        if (area.isEmpty()) continue;
        bool differs = false;
        for (int y = area.top(); y <= area.bottom() && !differs; ++y)
            for (int x = area.left(); x <= area.right() && !differs; ++x)
                differs = (shot.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
        if (!differs)
            blank.push_back(control->metaObject()->className() + std::string(" ") +
                            control->objectName().toStdString());
    }
    return blank;
}

// The picture of the form, saved under test-output/ as SaveFormShot saves it.
inline QImage FormShot(QWidget& widget, const std::string& name)
{
    widget.adjustSize();
    QImage image = widget.grab().toImage();
    if (!image.isNull()) image.save(QString::fromStdString(TestOutputPath(name)));
    return image;
}
