/*
 * Stacks two layers of the same size in a frameless window, a picture label behind and a panel
 * with the texts in front; a start picture that loads hides the panel and so uncovers the label.
 * One guarded pointer tracks the current window: ShowSplash fills it, CloseSplash empties it, and
 * both return early when there is nothing to do.
 */
#include "app/splash_form.h"

#include "app/build_settings.h"
#include "app/shell_widgets.h"
#include "app/soft_name.h"
#include "platform/bitmap.h"
#include "platform/file.h"
#include "platform/jpeg.h"
#include "platform/programdir.h"
#include "platform/qt/qt_bitmap.h"
#include "platform/url_opener.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// A QPointer turns null when the window is destroyed by another route than CloseSplash, so the
// tests on it never meet a dangling address.
QPointer<Tfengmianfm> g_splash;

} // namespace

Tfengmianfm::Tfengmianfm(QWidget* owner) : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setFixedSize(519, 347);
    Image3 = new QLabel(this);
    Image3->setGeometry(0, 0, 519, 347);
    Image3->setAlignment(Qt::AlignCenter);
    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, 519, 347);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Image1 = new QLabel(Panel1);
    // The two backgrounds leave a margin of 2 on each side: 2 + 165 = 167 is where Image2 starts,
    // and 167 + 178 = 345 of 347.
    Image1->setGeometry(2, 2, 515, 165);
    Image1->setPixmap(
        QPixmap::fromImage(BuiltInBackground(515, 165, QColor(0x2A, 0x6F, 0xB8), QColor(0x0E, 0x2A, 0x52))));
    Image2 = new QLabel(Panel1);
    Image2->setGeometry(2, 167, 515, 178);
    Image2->setPixmap(
        QPixmap::fromImage(BuiltInBackground(515, 178, QColor(0x0E, 0x2A, 0x52), QColor(0x06, 0x12, 0x26))));
    Lbsoftname = new QLabel(Panel1);
    Lbsoftname->setGeometry(8, 176, 493, 41);
    Lbsoftname->setFont(ShellFont(QStringLiteral("隶书"), 27, false, true));
    Lbsoftname->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
    webBut = MakeLinkButton(Panel1, QString::fromUtf8(buildsettings::kMakerWebAddress), QColor(Qt::cyan));
    webBut->setGeometry(360, 316, 149, 21);
    webBut->setVisible(buildsettings::kMakerWebAddress[0] != '\0');
    Lbtel = new QLabel(Panel1);
    Lbtel->move(16, 320);
    QFont telFont = Lbtel->font();
    telFont.setUnderline(true);
    Lbtel->setFont(telFont);
    Lbtel->setStyleSheet(QStringLiteral("color: cyan; background: transparent;"));
    connect(webBut, &QPushButton::clicked, this, &Tfengmianfm::webButClick);

    Lbsoftname->setText(FromGbk(GetSoftName()));
    Lbtel->setText(FromGbk(GetSoftTel()));
    // The label was placed by move alone, so its size has to follow the text and font, both set by
    // now.
    Lbtel->adjustSize();
    // The start picture is read-only: it is looked for beside the program.
    const std::string picture = platform::ProgramDir() + "ZkStart.jpg";
    if (FileExists(picture)) {
        // Read through the program's own JPEG reader. A picture that cannot
        // be read leaves the built-in panel: a splash is no reason to stop the
        // program.
        TJPEGImage jpeg;
        if (jpeg.LoadFromFile(picture) && jpeg.Width() > 0 && jpeg.Height() > 0) {
            TBitmap bitmap;
            jpeg.AssignTo(bitmap);
            Image3->setPixmap(QPixmap::fromImage(BitmapImage(bitmap)));
            Panel1->hide();
        }
    }
}

// Asks for the explicit hide, not for visibility, so the answer is also right before the splash
// itself is shown.
bool Tfengmianfm::ShowsStartPicture() const { return Panel1->isHidden(); }

void Tfengmianfm::webButClick() { platform::OpenWebPage(buildsettings::kMakerWebAddress); }

void ShowSplash()
{
    if (g_splash) return;
    g_splash = new Tfengmianfm;
    // The window has no owner; closing it is what frees it.
    g_splash->setAttribute(Qt::WA_DeleteOnClose);
    g_splash->show();
}

void CloseSplash()
{
    if (!g_splash) return;
    // The global is cleared before the close, so CurrentSplash gives null at once, even while the
    // deletion is still waiting for the event loop.
    Tfengmianfm* splash = g_splash;
    g_splash = nullptr;
    splash->close();
}

Tfengmianfm* CurrentSplash() { return g_splash; }
