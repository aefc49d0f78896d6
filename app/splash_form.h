// The splash screen, shown from start-up until the first activation of the
// main window or of a document window.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

class Tfengmianfm : public QWidget {
    Q_OBJECT
public:
    // Shows the product name and contact line on the built-in panel; a start
    // picture "ZkStart.jpg" beside the program replaces the panel. A picture
    // that cannot be read is skipped and the panel shown.
    explicit Tfengmianfm(QWidget* owner = nullptr);

    QLabel* Image3;
    QFrame* Panel1;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Lbsoftname;
    QPushButton* webBut;
    QLabel* Lbtel;

    // True when the start picture is shown instead of the panel.
    bool ShowsStartPicture() const;

private:
    void webButClick();
};

// The program-wide splash: shown by start-up, closed and destroyed by the first
// activation of the main window or a document window; later calls do nothing.
void ShowSplash();
void CloseSplash();
Tfengmianfm* CurrentSplash();
