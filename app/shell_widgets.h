// Small helpers shared by the splash screen, the About box and the new-version
// dialog: the built-in background pictures, flat link buttons, and fonts named
// as the plans name them with their installed stand-ins.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPushButton>
#include <QString>

// A font of the family (a Windows name such as "宋体" or "隶书") at a pixel size,
// falling back to the installed CJK faces.
QFont ShellFont(const QString& family, int pixelSize, bool bold = false, bool underline = false);
// A built-in background: a diagonal gradient between two colours with a few
// faint network lines, drawn at the size asked for.
QImage BuiltInBackground(int width, int height, QColor from, QColor to);
// A flat, underlined button in the colour with the hand cursor, that opens
// the web address (after the scheme check) when clicked; hidden when the
// address is empty.
QPushButton* MakeLinkButton(QWidget* parent, const QString& caption, const QColor& color);
QString FromGbk(const std::string& gbk);
