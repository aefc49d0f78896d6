/*
 * Builds a fixed-size dialog from hand-placed widgets and fills in its variable texts at each
 * showing. The constructor creates the widgets and connects the buttons; showEvent then calls
 * FormShow, which sets the name, contact line and version, so those labels stay blank until it has
 * run. Events of the bottom panel pass through eventFilter, where a double click leads to
 * WriteBanbenFile.
 */
#include "app/about_form.h"

#include "app/build_settings.h"
#include "app/shell_widgets.h"
#include "app/soft_name.h"
#include "platform/url_opener.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

const QString kSkyBlue = QStringLiteral("#a6caf0");

QImage BuiltInIcon()
{
    QImage icon(48, 48, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared before anything is drawn on it.
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x10, 0x30, 0x80), 3));
    p.drawLine(10, 34, 24, 14);
    p.drawLine(24, 14, 38, 34);
    p.drawLine(10, 34, 38, 34);
    // The discs come after the lines, so their white filling covers the line ends that meet at
    // each centre.
    p.setBrush(Qt::white);
    for (QPoint c : {QPoint(10, 34), QPoint(24, 14), QPoint(38, 34)}) p.drawEllipse(c, 6, 6);
    return icon;
}

} // namespace

TAboutBoxfm::TAboutBoxfm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("关于"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(340, 242);
    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, 340, 206);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The QFrame selector also matches the labels inside, since QLabel derives from QFrame; the
    // texts and the icon over the picture therefore set a transparent background of their own.
    Panel1->setStyleSheet(QStringLiteral("QFrame { background: %1; }").arg(kSkyBlue));
    // Made before the panel's other children, so those are stacked above the picture.
    Image1 = new QLabel(Panel1);
    Image1->setGeometry(2, 2, 336, 202);
    Image1->setPixmap(
        QPixmap::fromImage(BuiltInBackground(336, 202, QColor(0x3A, 0x7B, 0xC8), QColor(0x12, 0x2E, 0x5A))));
    Image2 = new QLabel(Panel1);
    Image2->setGeometry(4, 4, 48, 48);
    Image2->setPixmap(QPixmap::fromImage(BuiltInIcon()));
    Image2->setStyleSheet(QStringLiteral("background: transparent;"));
    softname = new QLabel(Panel1);
    softname->setGeometry(62, 17, 230, 21);
    softname->setAlignment(Qt::AlignCenter);
    softname->setFont(ShellFont(QStringLiteral("隶书"), 21, true));
    softname->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
    Label1 = new QLabel(QStringLiteral("版本号："), Panel1);
    Label1->move(80, 48);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Version = new QLabel(Panel1);
    Version->move(128, 48);
    Version->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
    lbTEL = new QLabel(Panel1);
    lbTEL->move(109, 150);
    lbTEL->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Webbut = MakeLinkButton(Panel1, QString::fromUtf8(buildsettings::kMakerWebAddress), QColor(Qt::cyan));
    Webbut->setGeometry(67, 170, 219, 21);
    // With an empty address the button stays hidden and WebbutClick cannot be reached by a click.
    Webbut->setVisible(buildsettings::kMakerWebAddress[0] != '\0');
    Panel2 = new QFrame(this);
    Panel2->setGeometry(0, 206, 340, 36);
    Panel2->setStyleSheet(QStringLiteral("QFrame { background: %1; }").arg(kSkyBlue));
    Panel2->installEventFilter(this);
    Closebut = new QPushButton(QStringLiteral("退出"), Panel2);
    Closebut->setGeometry(260, 5, 70, 30);
    Closebut->setFlat(true);
    connect(Closebut, &QPushButton::clicked, this, &QDialog::accept);
    connect(Webbut, &QPushButton::clicked, this, &TAboutBoxfm::WebbutClick);
}

void TAboutBoxfm::FormShow()
{
    // The label keeps its width of 230, so the move below gives x = (340 - 230) / 2 = 55.
    softname->setText(FromGbk(GetSoftName()));
    // Centred in the panel: half of the difference of the two widths, truncated.
    softname->move((Panel1->width() - softname->width()) / 2, softname->y());
    lbTEL->setText(FromGbk(GetSoftTel()));
    // The constructor gave this label only a position; its size has to follow the text set here.
    lbTEL->adjustSize();
    Version->setText(QString::fromStdString(GetProgramVersionText()));
    Version->adjustSize();
}

void TAboutBoxfm::Panel2DblClick() { WriteBanbenFile(); }

void TAboutBoxfm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

bool TAboutBoxfm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel2 && event->type() == QEvent::MouseButtonDblClick) {
        Panel2DblClick();
        // True ends the handling of the double click; other events go on to the base class.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBoxfm::WebbutClick() { platform::OpenWebPage(buildsettings::kMakerWebAddress); }
