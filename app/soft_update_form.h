// The new-version dialog "软件更新" of the update check, and the start of the
// check with this dialog.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QFrame;
class TAutoUpdate;

class TfmSoftUpdate : public QDialog {
    Q_OBJECT
public:
    // The page link and the download link, GBK (empty with an owner alone).
    TfmSoftUpdate(const std::string& pageLink, const std::string& downloadLink, QWidget* parent = nullptr);
    explicit TfmSoftUpdate(QWidget* parent = nullptr) : TfmSoftUpdate("", "", parent) {}

    QFrame* Panel1;
    QLabel* Label1;
    QPushButton* btnHttp;
    QLabel* Label2;
    QPushButton* btnDownloadfile;
    QLabel* Label3;
    QFrame* pnlbot;
    QPushButton* btnOk;

private:
    void FormCreate();
    void btnHttpClick();
    void btnDownloadfileClick();

    std::string pageLink_;
    std::string downloadLink_;
};

// Shows the dialog modally (the update check's dialog shower).
void ShowSoftUpdateDialog(const std::string& pageLink, const std::string& downloadLink);
// Starts the update check of this build with the dialog above; the returned
// object cancels and joins the check when it goes. Null when no update server
// is configured.
std::unique_ptr<TAutoUpdate> StartAutoUpdate();
