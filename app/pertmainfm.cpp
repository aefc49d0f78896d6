#include "app/pertmainfm.h"

#include <QMdiArea>

Tpertmainfm::Tpertmainfm(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this))
{
    setWindowTitle(QStringLiteral("pertplan"));
    setCentralWidget(mdiArea_);
    resize(1024, 720);
}
