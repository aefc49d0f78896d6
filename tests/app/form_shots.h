// Pictures of the forms for looking at: PNG files under test-output/ in the
// build folder.
#pragma once

#include <QImage>
#include <QWidget>

#include "tests/support/test_support.h"

#include <string>

using testsupport::TestOutputPath;

inline bool SaveFormShot(QWidget& widget, const std::string& name)
{
    widget.adjustSize();
    QImage image = widget.grab().toImage();
    return !image.isNull() && image.save(QString::fromStdString(TestOutputPath(name)));
}
