/*
 * Tells the user of a new version and offers two links, the web page and the download, both opened
 * in the browser. StartAutoUpdate creates the update check and gives it ShowSoftUpdateDialog to
 * call. The dialog's constructor makes the widgets, and FormCreate then lays them out, widening
 * the window when the address is long. Links arrive in GBK and are converted for display and for
 * opening.
 */
#include "app/soft_update_form.h"

#include "app/auto_update.h"
#include "app/build_settings.h"
#include "app/shell_widgets.h"
#include "app/soft_name.h"
#include "platform/text.h"
#include "platform/url_opener.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

TfmSoftUpdate::TfmSoftUpdate(const std::string& pageLink, const std::string& downloadLink, QWidget* parent)
    : QDialog(parent), pageLink_(pageLink), downloadLink_(downloadLink)
{
    setWindowTitle(QStringLiteral("软件更新"));
    Panel1 = new QFrame(this);
    // Made before the other children of Panel1, so it lies beneath them.
    auto* background = new QLabel(Panel1);
    background->setPixmap(
        QPixmap::fromImage(BuiltInBackground(387, 131, QColor(0x1E, 0x4E, 0x8C), QColor(0x10, 0x20, 0x40))));
    background->setObjectName(QStringLiteral("background"));
    // Lets the 387-pixel picture stretch when FormCreate widens the panel.
    background->setScaledContents(true);
    background->setGeometry(0, 0, 387, 131);
    const QFont labelFont = ShellFont(QStringLiteral("宋体"), 12);
    auto label = [&](const QString& text) {
        auto* l = new QLabel(text, Panel1);
        l->setFont(labelFont);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        return l;
    };
    Label1 = label(QStringLiteral("发现新版本，请到"));
    // The button shows the address it opens.
    btnHttp = MakeLinkButton(
        Panel1, FromGbk(pageLink_.empty() ? platform::Utf8ToGbk(buildsettings::kMakerWebAddress) : pageLink_),
        QColor(Qt::cyan));
    Label2 = label(QStringLiteral("下载中心下载或直接点击"));
    btnDownloadfile = MakeLinkButton(Panel1, QStringLiteral("这里"), QColor(Qt::cyan));
    Label3 = label(QStringLiteral("网络版请直接与本公司联系！"));
    Label3->move(16, 108);
    pnlbot = new QFrame(this);
    pnlbot->setStyleSheet(QStringLiteral("QFrame { background: #0a246a; }"));
    btnOk = new QPushButton(QStringLiteral("退出"), pnlbot);
    // Has to come after all the widgets are made, as it measures and places them.
    FormCreate();
    connect(btnHttp, &QPushButton::clicked, this, &TfmSoftUpdate::btnHttpClick);
    connect(btnDownloadfile, &QPushButton::clicked, this, &TfmSoftUpdate::btnDownloadfileClick);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmSoftUpdate::FormCreate()
{
    QFont small = ShellFont(QStringLiteral("宋体"), 12);
    // A point size replaces the pixel size set by ShellFont.
    small.setPointSize(9);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(btnHttp), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(btnDownloadfile), static_cast<QWidget*>(btnOk)}) {
        QFont f = small;
        // Each widget keeps its own underline, so the two links still look like links.
        f.setUnderline(w->font().underline());
        w->setFont(f);
    }
    // Measured only now, because the new font changes the widths that the row below adds up.
    // Label3 keeps its first font and place.
    Label1->adjustSize();
    Label2->adjustSize();
    Label3->adjustSize();
    // The sentence runs on one line, each link as wide as its text, so a long
    // address is shown whole; the dialog widens to hold it.
    int x = 16;
    Label1->move(x, 78);
    x += Label1->width();
    btnHttp->setGeometry(x, 73, btnHttp->sizeHint().width(), 22);
    x += btnHttp->width();
    Label2->move(x, 78);
    x += Label2->width();
    btnDownloadfile->setGeometry(x, 73, btnDownloadfile->sizeHint().width(), 22);
    x += btnDownloadfile->width();
    // Never narrower than 392, with 16 pixels left after the row: a row ending at 450 gives 466,
    // and one ending at 300 gives 392.
    const int width = std::max(392, x + 16);
    Panel1->setGeometry(0, 0, width, 131);
    if (auto* background = Panel1->findChild<QLabel*>(QStringLiteral("background")))
        background->setGeometry(0, 0, width, 131);
    pnlbot->setGeometry(0, 131, width, 40);
    btnOk->setGeometry(width - 60, 8, 60, 22);
    // The height is the panel's 131 plus the 40 of the bottom bar.
    setFixedSize(width, 171);
}

// Closes the dialog as well, whether or not the page opened.
void TfmSoftUpdate::btnHttpClick()
{
    platform::OpenWebPage(platform::GbkToUtf8(pageLink_));
    accept();
}

void TfmSoftUpdate::btnDownloadfileClick()
{
    // A download link is only ever handed to the browser: nothing is fetched or run here.
    platform::OpenWebPage(platform::GbkToUtf8(downloadLink_));
    accept();
}

// Blocks until the dialog is closed.
void ShowSoftUpdateDialog(const std::string& pageLink, const std::string& downloadLink)
{
    TfmSoftUpdate dialog(pageLink, downloadLink);
    dialog.exec();
}

// The caller owns the returned object and has to keep it while the check runs; null means the
// check did not start.
std::unique_ptr<TAutoUpdate> StartAutoUpdate()
{
    auto update = std::make_unique<TAutoUpdate>(GetBanbenFileName(), buildsettings::kUpdateServerBase);
    // Set before Start, so the check has its dialog from the beginning.
    update->SetDialogShower(ShowSoftUpdateDialog);
    if (!update->Start()) return nullptr;
    return update;
}
