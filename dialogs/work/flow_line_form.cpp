/*
 * Lays out the flow-line parameters at fixed positions and passes them to the controller on OK.
 * The form itself checks nothing: the controller reads the texts, shows the warnings and builds
 * into the plan. Its result decides whether the dialog closes, while Cancel leaves without calling
 * it.
 */
#include "dialogs/work/flow_line_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Tliushuisetfm::Tliushuisetfm(Tpertgra* plan, QWidget* parent) : QDialog(parent), ctr_(plan)
{
    setObjectName(QStringLiteral("liushuisetfm"));
    setWindowTitle(QStringLiteral("参数设置"));
    setModal(true);
    setFixedSize(325, 150);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);

    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    box->setGeometry(0, 0, 325, 113);
    auto* label1 = new QLabel(QStringLiteral("流水层数："), box);
    label1->move(20, 28);
    liushuicengnumedit = new QLineEdit(QStringLiteral("9"), box);
    liushuicengnumedit->setObjectName(QStringLiteral("liushuicengnumedit"));
    // Two characters keep the number at 99 or below; the controller converts the text without a
    // range check and counts on this limit, here and for the sections.
    liushuicengnumedit->setMaxLength(2);
    liushuicengnumedit->setGeometry(88, 24, 73, 20);
    auto* label2 = new QLabel(QStringLiteral("流水段数："), box);
    label2->move(20, 52);
    liushuiduannumedit = new QLineEdit(QStringLiteral("1"), box);
    liushuiduannumedit->setObjectName(QStringLiteral("liushuiduannumedit"));
    liushuiduannumedit->setMaxLength(2);
    liushuiduannumedit->setGeometry(88, 48, 73, 20);
    chkcengduanname = new QCheckBox(QStringLiteral("加入层段名"), box);
    chkcengduanname->setObjectName(QStringLiteral("chkcengduanname"));
    chkcengduanname->setChecked(true);
    chkcengduanname->move(20, 84);
    auto* direction = new QGroupBox(QStringLiteral("流水方向"), box);
    direction->setObjectName(QStringLiteral("liushuifxrgp"));
    direction->setGeometry(196, 20, 105, 81);
    auto* items = new QVBoxLayout(direction);
    liushuifxrgp[0] = new QRadioButton(QStringLiteral("向上"), direction);
    liushuifxrgp[1] = new QRadioButton(QStringLiteral("向下"), direction);
    // Both buttons share one parent, so Qt lets only one of them be checked at a time.
    for (QRadioButton* item : liushuifxrgp) items->addWidget(item);
    // The starting choices match the controller's defaults, but those are overwritten on every OK,
    // so a new default has to be set here.
    liushuifxrgp[1]->setChecked(true);

    okbut = new QPushButton(QStringLiteral("确定"), this);
    okbut->setObjectName(QStringLiteral("okbut"));
    okbut->setGeometry(184, 120, 60, 25);
    okbut->setDefault(true);
    cancelbut = new QPushButton(QStringLiteral("取消"), this);
    cancelbut->setObjectName(QStringLiteral("cancelbut"));
    cancelbut->setGeometry(256, 120, 60, 25);
    connect(okbut, &QPushButton::clicked, this, [this] { OkbutClick(); });
    connect(cancelbut, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies all four inputs afresh on each click, so a corrected entry counts at the next try. With
// fewer than two works selected the controller refuses without a message, and the dialog simply
// stays open.
void Tliushuisetfm::OkbutClick()
{
    ctr_.LayersText = liushuicengnumedit->text().toStdU16String();
    ctr_.SectionsText = liushuiduannumedit->text().toStdU16String();
    ctr_.Naming = chkcengduanname->isChecked();
    ctr_.Direction = liushuifxrgp[0]->isChecked() ? 0 : 1;
    // A refused input keeps the dialog open for another try.
    if (ctr_.Ok()) accept();
}
