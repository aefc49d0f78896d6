// The About box "关于": product name, version, contact line and the maker's link.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TAboutBoxfm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBoxfm(QWidget* owner = nullptr);

    QFrame* Panel1;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* softname;
    QLabel* Label1;
    QLabel* Version;
    QLabel* lbTEL;
    QPushButton* Webbut;
    QFrame* Panel2;
    QPushButton* Closebut;

    // What happens on showing and on a double click of the bottom panel.
    void FormShow();
    void Panel2DblClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WebbutClick();
};
