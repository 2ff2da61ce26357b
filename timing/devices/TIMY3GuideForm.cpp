/*
 * Shows a connection guide as a tabbed window, one tab for each entry of a fixed table of titles
 * and texts. While building the tabs, some pages get clickable labels, chosen by the page's title.
 * Four of these links open a web page and two show a message about an installer that the user has
 * to run. The window registers itself in a file-level pointer, which TIMY3GuideForm() returns and
 * the destructor clears.
 */
#include "timing/devices/TIMY3GuideForm.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "timing/devices/TimyWebLinks.h"

namespace {
const QString unit = QStringLiteral("Timy3Guide");
TTIMY3GuideForm* instance = nullptr;

// Makes a label that looks like a link. The "#" target leads nowhere: QLabel does not open links
// by itself unless told to, and instead emits linkActivated, which buildWindow connects to a
// handler. The text is escaped, so characters such as & and < appear as written and cannot break
// the markup.
QLabel* link(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">") + text.toHtmlEscaped() + QStringLiteral("</a>"), parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

// Plain text keeps the line breaks and indents of the page bodies, and no character in them is
// read as markup. The label wraps, so long lines follow the width of the window.
QLabel* text(const QString& body, QWidget* parent)
{
    auto* l = new QLabel(body, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// The title is both the tab's caption and the key by which buildWindow decides which links a page
// gets. A changed title must therefore be changed in buildWindow as well, or the page loses its
// links.
struct Page {
    QString title;
    QString body;
};

// The guide's own words, one entry per page.
const Page pages[] = {
    {QStringLiteral("Introduction"),
     QStringLiteral("This guide takes you through connecting an ALGE Timy3 to this computer by USB:\n\n"
                    "  - install the Timy's USB driver (pages 1 to 3),\n"
                    "  - connect the Timy3 (page 4),\n"
                    "  - choose the Timy in the timing set-up and check that impulses arrive (pages 5 to 7).\n\n"
                    "Page 8 lists where to get more help.\n\n"
                    "The guide is also available as a PDF document:")},
    {QStringLiteral("Page 1"),
     QStringLiteral("Before you start\n\n"
                    "You need:\n"
                    "  - the Timy3, charged or on its power supply,\n"
                    "  - its USB cable,\n"
                    "  - the Timy's USB driver, from the timer maker's download page (the link in the "
                    "\"USB Timy Control\" window).\n\n"
                    "Install the driver before the Timy is plugged in for the first time, and before this "
                    "program is started: the program finds the driver only when it starts.")},
    {QStringLiteral("Page 2"),
     QStringLiteral("Installing the USB driver\n\n"
                    "Download the driver package from the timer maker's page and run its installer "
                    "yourself, from the folder you downloaded it to, as the maker's instructions say. "
                    "Installing a driver usually needs the computer's administrator.\n\n"
                    "This program does not start installers for you.")},
    {QStringLiteral("Page 3"),
     QStringLiteral("Installing the Timy's COM port\n\n"
                    "Some driver packages also install a serial (COM) port for the Timy. Install it as the "
                    "package's instructions say, the same way as the driver.\n\n"
                    "Without the USB driver the Timy can still be used over its serial (RS 232) cable: "
                    "choose the serial connection and the timer \"ALGE TIMY  (default 9600)\".")},
    {QStringLiteral("Page 4"),
     QStringLiteral("Connecting the Timy3\n\n"
                    "  1. Switch the Timy3 on.\n"
                    "  2. Connect it to the computer with the USB cable.\n"
                    "  3. Wait until the computer has finished setting up the device (the first time this "
                    "can take a minute).\n"
                    "  4. Start this program (restart it if it was running while the driver was "
                    "installed).")},
    {QStringLiteral("Page 5"),
     QStringLiteral("Choosing the Timy in the timing set-up\n\n"
                    "  1. Open \"Setup and Test Timing\".\n"
                    "  2. Under \"Timer Connection\" choose USB.\n"
                    "  3. As the USB timer choose \"ALGE Timy\".\n\n"
                    "The status below the list shows \"ALGE Timy Status : not connected\" until the Timy "
                    "is open.")},
    {QStringLiteral("Page 6"),
     QStringLiteral("Opening the connection\n\n"
                    "While USB and the ALGE Timy are chosen, a plugged-in Timy is opened within a second "
                    "and the status reads \"ALGE Timy Status : connected\".\n\n"
                    "\"Timy Control\" opens the USB Timy window: it lists the Timy devices found (Timy1, "
                    "Timy2, ...), opens and closes them and shows the driver's messages. After Close the "
                    "Timy is not opened again by itself until you choose the USB connection again.")},
    {QStringLiteral("Page 7"),
     QStringLiteral("Checking impulses\n\n"
                    "Trigger the start and the finish on the Timy3 (or press its keys). Each impulse "
                    "appears as a row in the queue of \"Setup and Test Timing\", and the Timy's lines are "
                    "shown in the USB Timy window under \"OnUSBInput\".\n\n"
                    "No rows? Check the status, open \"Timy Control\" and look at the messages and "
                    "errors there; check the input mapping (\"Input Mapping\").")},
    {QStringLiteral("Page 8"),
     QStringLiteral("More help\n\n"
                    "Your reseller, the timer maker and the maker's answers to frequent questions:")},
};
}  // namespace

namespace Timy3GuideTexts {
// Shown by RunDriverInstallerClick, the answer to the driver link on "Page 2". Since nothing is
// started, the text has to tell the user where to find the installer and what to do after it.
const QString DriverInstallerNotRun = QStringLiteral(
    "This program does not run the driver installer.\r\r"
    "Download the Timy's USB driver from the timer maker's page (the link in the\r"
    "\"USB Timy Control\" window) and run its installer yourself, as the maker's\r"
    "instructions say. Then connect the Timy and restart this program.");
// Shown by RunComfClick, the answer to the link on "Page 3". It also names the way that works
// without the USB driver, in the same words as that page; keep the two in step.
const QString ComfInstallerNotRun = QStringLiteral(
    "This program does not run the COM port installer.\r\r"
    "Install the Timy's COM port from the driver package yourself, as the maker's\r"
    "instructions say. Without the USB driver, connect the Timy by its serial\r"
    "cable and choose the timer \"ALGE TIMY  (default 9600)\".");
}  // namespace Timy3GuideTexts

TTIMY3GuideForm::TTIMY3GuideForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TIMY3GuideForm"));
    setWindowTitle(QStringLiteral("TIMY3 Quickstart Guide"));
    // Set before the widgets are built, so the accessor already returns this window while
    // buildWindow runs.
    instance = this;
    try {
        buildWindow();
        // The tabs are in the order of the table, so index 0 is the introduction.
        PageControl->setCurrentIndex(0);
    }
    LOG_CATCH(unit, 13351)
}

TTIMY3GuideForm::~TTIMY3GuideForm()
{
    // If another window has been created since, the pointer belongs to that one and is left alone.
    if (instance == this)
        instance = nullptr;
}

// Must run once per window, before anything uses PageControl or the link labels. The labels are
// made inside the loop, each as a child of its page, and connected after it.
void TTIMY3GuideForm::buildWindow()
{
    auto* top = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The stretch of 1 gives the tabs all the spare height, and the Close button keeps its own
    // size below them.
    top->addWidget(PageControl, 1);
    for (const Page& p : pages) {
        auto* page = new QWidget(PageControl);
        auto* l = new QVBoxLayout(page);
        l->addWidget(text(p.body, page));
        // A page whose title matches none of these branches has text and no links, as "Page 1" and
        // "Page 4" do.
        if (p.title == QLatin1String("Introduction")) {
            GuidePdfLabel = link(QStringLiteral("GuidePdfLabel"), QStringLiteral("click here"), page);
            l->addWidget(GuidePdfLabel);
        } else if (p.title == QLatin1String("Page 2")) {
            RunDriverLabel = link(QStringLiteral("RunDriverLabel"),
                                  QStringLiteral("Run TimyUSBDriver.exe to install the driver"), page);
            l->addWidget(RunDriverLabel);
        } else if (p.title == QLatin1String("Page 3")) {
            RunComfLabel = link(QStringLiteral("RunComfLabel"), QStringLiteral("Run comf.exe to install"), page);
            l->addWidget(RunComfLabel);
        } else if (p.title == QLatin1String("Page 8")) {
            // The one page with three links; they stand in the order in which they are added to
            // the layout below.
            ResellerLabel = link(QStringLiteral("ResellerLabel"), QStringLiteral("Your reseller's web site"), page);
            MakerLabel = link(QStringLiteral("MakerLabel"), QStringLiteral("ALGE-TIMING web site"), page);
            FaqLabel = link(QStringLiteral("FaqLabel"), QStringLiteral("ALGE-TIMING FAQ"), page);
            l->addWidget(ResellerLabel);
            l->addWidget(MakerLabel);
            l->addWidget(FaqLabel);
        }
        // Takes up the space left under the text and links, so that a short page does not spread
        // over the full height.
        l->addStretch();
        PageControl->addTab(page, p.title);
    }
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    // Closing with accept hides the window and does not by itself delete it, so it can be shown
    // again.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(close, 0, Qt::AlignRight);

    // These connections rely on the loop having made all six labels, which it does as long as each
    // title tested there occurs in the table. The signal also passes the link's target, which the
    // handlers leave out because it is "#" for each of them.
    connect(GuidePdfLabel, &QLabel::linkActivated, this, [this]() { GuidePdfClick(); });
    connect(ResellerLabel, &QLabel::linkActivated, this, [this]() { ResellerClick(); });
    connect(MakerLabel, &QLabel::linkActivated, this, [this]() { MakerClick(); });
    connect(FaqLabel, &QLabel::linkActivated, this, [this]() { FaqClick(); });
    connect(RunDriverLabel, &QLabel::linkActivated, this, [this]() { RunDriverInstallerClick(); });
    connect(RunComfLabel, &QLabel::linkActivated, this, [this]() { RunComfClick(); });
    resize(640, 420);
}

// The address is worked out at the click and not when the window is built. TimyLinkAddress gets a
// setting and a built-in address, and its result goes straight to OpenTimyWebPage.
void TTIMY3GuideForm::GuidePdfClick()
{
    try {
        OpenTimyWebPage(TimyLinkAddress(TimyWebLinks::GuidePdfSetting, TimyWebLinks::BuiltInGuidePdf));
    }
    // The number differs from method to method in this class, 13351 to 13357, which tells apart
    // where an error was caught. A new handler needs one of its own.
    LOG_CATCH(unit, 13352)
}

// Works as GuidePdfClick does, with the reseller's setting and built-in address; the two arguments
// must belong to the same link.
void TTIMY3GuideForm::ResellerClick()
{
    try {
        OpenTimyWebPage(TimyLinkAddress(TimyWebLinks::ResellerSetting, TimyWebLinks::BuiltInReseller));
    }
    LOG_CATCH(unit, 13353)
}

// The maker's general web site; the questions and answers have a setting of their own in FaqClick.
void TTIMY3GuideForm::MakerClick()
{
    try {
        OpenTimyWebPage(TimyLinkAddress(TimyWebLinks::MakerSetting, TimyWebLinks::BuiltInMaker));
    }
    LOG_CATCH(unit, 13354)
}

// Last of the four handlers that open a web page; the two after it stay inside the program.
void TTIMY3GuideForm::FaqClick()
{
    try {
        OpenTimyWebPage(TimyLinkAddress(TimyWebLinks::FaqSetting, TimyWebLinks::BuiltInFaq));
    }
    LOG_CATCH(unit, 13355)
}

// Despite the link's wording, no program is run: the click just shows the message with the steps
// for the user.
void TTIMY3GuideForm::RunDriverInstallerClick()
{
    try {
        Prompt().Information(Timy3GuideTexts::DriverInstallerNotRun);
    }
    LOG_CATCH(unit, 13356)
}

// As with the driver, the click shows a message and changes nothing on the computer.
void TTIMY3GuideForm::RunComfClick()
{
    try {
        Prompt().Information(Timy3GuideTexts::ComfInstallerNotRun);
    }
    LOG_CATCH(unit, 13357)
}

TTIMY3GuideForm* TIMY3GuideForm() { return instance; }
