/*
 * Builds the fonts, background pictures, link-like buttons and GBK text conversion that the
 * program's small dialogs share. The functions keep no state, and what a button does is left to
 * its caller.
 */
#include "app/shell_widgets.h"

#include "platform/text.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

QFont ShellFont(const QString& family, int pixelSize, bool bold, bool underline)
{
    QFont font;
    // Qt tries the families in this order, so the Noto faces serve only where the wanted one is
    // missing.
    font.setFamilies({family, QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QImage BuiltInBackground(int width, int height, QColor from, QColor to)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    // A faint arrow diagram: nodes along a row joined by lines.
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(255, 255, 255, 60), 2);
    p.setPen(pen);
    const int y = height * 2 / 3;
    // At least 40 pixels, so the nodes stay apart in a narrow picture. A width of 387 gives steps
    // of 64 and nodes at 32, 96, 160, 224 and 288.
    const int step = std::max(40, width / 6);
    for (int x = step / 2; x + step < width; x += step) {
        p.drawLine(x + 8, y, x + step - 8, y);
        p.drawEllipse(QPoint(x, y), 8, 8);
        p.drawLine(x + 6, y - 6, x + step - 6, y - step / 3);
    }
    return image;
}

// Sets the looks only; the caller connects the click.
QPushButton* MakeLinkButton(QWidget* parent, const QString& caption, const QColor& color)
{
    auto* button = new QPushButton(caption, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setUnderline(true);
    button->setFont(font);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; text-align: left; }")
            .arg(color.name()));
    return button;
}

QString FromGbk(const std::string& gbk) { return QString::fromStdU16String(platform::GbkToUtf16(gbk)); }
