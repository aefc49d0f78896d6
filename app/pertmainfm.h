// The main window: an MDI frame whose children are the plan windows.
#pragma once

#include <QMainWindow>

class QMdiArea;

class Tpertmainfm : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpertmainfm(QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return mdiArea_; }

private:
    QMdiArea* mdiArea_;
};
