/*
 * Fills four help dialogs: three explain something in text and offer a clickable link to a web
 * page, the fourth shows the list of improvements in a read-only memo. A click on a link runs the
 * dialog's own handler, which works out the address at that moment and opens it. The logo and para
 * points dialogs also record themselves in pointers that their accessor functions return. The link
 * dialogs leave placement to a QVBoxLayout, while the improvements window computes its own at
 * every resize.
 */
#include "app/HelpWindows.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/AboutBox.h"
#include "app/WindowHelpers.h"
#include "core/ErrorLog.h"

namespace {
// These pointers own nothing. Each is null until a dialog of its type has been constructed, and a
// second dialog of that type takes the place of the first, so callers of the accessors must expect
// null.
TLogoHelpForm* logoHelpInstance = nullptr;
TParaPointsListInfoForm* paraPointsInstance = nullptr;

QLabel* textLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Markup characters in a text show as typed, and its line breaks are kept.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* okButton(QDialog* dialog)
{
    auto* button = new QPushButton(QStringLiteral("OK"), dialog);
    // Enter presses the default button; accept then closes the dialog.
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    return button;
}
}  // namespace

// ---------------------------------------------------------------- logos

TLogoHelpForm::TLogoHelpForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LogoHelpForm"));
    setWindowTitle(QStringLiteral("Live Results Logos"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel(
        QStringLiteral("Logos shown with your live results (the location logo on the left and the race logo on "
                       "the right) are chosen from the logos held by the live results service.\n\n"
                       "To add a logo of your own, upload it on"),
        this));
    Label2 = LinkLabel(QStringLiteral("the logo upload page."), this);
    layout->addWidget(Label2);
    layout->addWidget(textLabel(
        QStringLiteral("Once uploaded, the logo can be picked in the logo boxes of the live results tab."), this));
    // The alignment keeps the button at its own size on the right; without it the button would
    // stretch across the dialog.
    layout->addWidget(okButton(this), 0, Qt::AlignRight);
    OnLabelClick(Label2, [this] { Label2Click(); });
    logoHelpInstance = this;
}

TLogoHelpForm::~TLogoHelpForm() { ForgetInstance(logoHelpInstance, this); }

void TLogoHelpForm::Label2Click()
{
    // Runs from a mouse click inside Qt's event handling, which exceptions must not pass through,
    // so they end here.
    try {
        OpenWebPage(LinkAddress(LiveResultsLogoPageSetting, BuiltInLiveResultsLogoPage));
    }
    LOG_CATCH(QStringLiteral("LogoHelp"), 38)
}

TLogoHelpForm* LogoHelpForm() { return logoHelpInstance; }

// ---------------------------------------------------------------- para points

TParaPointsListInfoForm::TParaPointsListInfoForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ParaPointsListInfoForm"));
    setWindowTitle(QStringLiteral("Para Points List"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel(
        QStringLiteral("Para racers are seeded from the FIS para alpine points list, which is published apart "
                       "from the FIS alpine points list. Choose it in the para points list box of the F-factors "
                       "tab.\n\nThe list can be downloaded from"),
        this));
    Label2 = LinkLabel(QStringLiteral("this page."), this);
    layout->addWidget(Label2);
    layout->addWidget(okButton(this), 0, Qt::AlignRight);
    OnLabelClick(Label2, [this] { Label2Click(); });
    paraPointsInstance = this;
}

TParaPointsListInfoForm::~TParaPointsListInfoForm() { ForgetInstance(paraPointsInstance, this); }

void TParaPointsListInfoForm::Label2Click()
{
    try {
        OpenWebPage(LinkAddress(ParaPointsPageSetting, BuiltInParaPointsPage));
    }
    LOG_CATCH(QStringLiteral("ParaPointsListInfo"), 38)
}

TParaPointsListInfoForm* ParaPointsListInfoForm() { return paraPointsInstance; }

// ---------------------------------------------------------------- Canadian points

TCanPointsHelpForm::TCanPointsHelpForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CanPointsHelpForm"));
    setWindowTitle(QStringLiteral("Canadian and FIS Points Lists"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel(
        QStringLiteral("Canadian races use the Alpine Canada points list as the national list, chosen in the "
                       "national points list boxes of this tab, and the FIS points list for FIS races.\n\n"
                       "Put the downloaded list files in the points-list folder of the sport (Points Lists in "
                       "the data folder); the boxes then offer them.\n\nThe Alpine Canada points lists are on"),
        this));
    Label7 = LinkLabel(QStringLiteral("the Alpine Canada points page."), this);
    layout->addWidget(Label7);
    layout->addWidget(okButton(this), 0, Qt::AlignRight);
    OnLabelClick(Label7, [this] { Label7Click(); });
}

void TCanPointsHelpForm::Label7Click()
{
    try {
        OpenWebPage(LinkAddress(CanadianPointsPageSetting, BuiltInCanadianPointsPage));
    }
    LOG_CATCH(QStringLiteral("CanPointsHelp"), 40)
}

// ---------------------------------------------------------------- list of improvements

SoftwareUpdatesLayoutType SoftwareUpdatesLayout(int width, int height)
{
    SoftwareUpdatesLayoutType layout;
    layout.List = QRect(8, 8, width - 23, height - 143);
    layout.OKButton = QPoint((width - 512) / 2 + 214, height - 70);
    return layout;
}

QString ListOfImprovementsText()
{
    // The adjacent literals are joined with nothing between them, so each line needs its own line
    // break.
    return QStringLiteral(
        "* 11/3/2026 ver 27.01 rev 1\n"
        "   - Runs on Linux: one copy per user, the data folder in your documents folder.\n"
        "   - The race is saved and backed up on its own timer, also when the computer's clock is set.\n"
        "   - Errors reaching the program's event handling are logged instead of stopping the program.\n");
}

TSoftwareUpdatesForm::TSoftwareUpdatesForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SoftwareUpdatesForm"));
    setWindowTitle(QStringLiteral("List of Improvements"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(ListOfImprovementsText());
    OKButton = okButton(this);
    // FormResize only moves the button, so its size is fixed here once.
    OKButton->resize(84, 28);
    resize(640, 480);
    // Qt holds back the resize event of a hidden window until it is shown; this call places the
    // controls at once. Memo1 and OKButton must exist by now, as FormResize uses both.
    FormResize();
}

void TSoftwareUpdatesForm::FormResize()
{
    try {
        const SoftwareUpdatesLayoutType layout = SoftwareUpdatesLayout(width(), height());
        Memo1->setGeometry(layout.List);
        OKButton->move(layout.OKButton);
    }
    LOG_CATCH(QStringLiteral("SoftwareUpdates"), 38)
}

void TSoftwareUpdatesForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}
