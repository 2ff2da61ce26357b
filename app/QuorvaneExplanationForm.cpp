/*
 * Builds a modal help dialog from one built-in text: a read-only, scrolling text field above a
 * centred OK button. Everything is set up in the constructor, and the text does not depend on the
 * race or on any setting. OK ends the dialog through accept(); there is nothing to read back
 * afterwards.
 */
#include "app/QuorvaneExplanationForm.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ErrorLog.h"

namespace {
const QString Unit = QStringLiteral("Main");

// One string made of adjacent literals, which the compiler joins without adding anything: each
// piece needs its own trailing blank, or the words on both sides run together. "\n" alone ends a
// line, so the source lines can be broken anywhere. The captions in quotes name controls of other
// windows and have to be changed here by hand when those change.
const char* const Explanation =
    "Quorvane publishes your race on the web while you time it. Anyone, anywhere, can follow the start "
    "list, the times as they come in and the results on the race's page.\n"
    "\n"
    "1. Register the race half\n"
    "On the Live Results tab check the race name, country, state or province, ski area, race type, date "
    "and start time, choose the logos if you want them (\"Load Logos from Quorvane\" fills the lists), "
    "then click \"Register Race\". A user name and password are optional; with them you can later edit "
    "or delete the race listing on the Quorvane site. Each half (men, women) is registered on its own. "
    "Once registered the fields are locked and the tab shows the race's Quorvane ID and its link.\n"
    "\n"
    "2. While timing\n"
    "Nothing more needs to be done. Every start, intermediate, finish, DNF, DSQ and correction on the "
    "timing screens is sent to Quorvane in the background, a few times a second, and the page refreshes "
    "itself. If the connection drops, the changes wait in a queue and go out as soon as it is back.\n"
    "\n"
    "3. Send Data\n"
    "Uncheck \"Send Data\" to stop sending from this computer, for instance when a copy of the race file "
    "is used for system B timing, so only one copy updates the web page.\n"
    "\n"
    "4. Upload All Competitors\n"
    "Sends every competitor as the race file stands now: before the race to publish the start list, and "
    "after it to make sure the page shows every change (such as DQs) in the final results.\n"
    "\n"
    "5. Messages\n"
    "\"Other Options...\" - \"Send A Message\" (or \"Quorvane Message\" on the timing screens) puts a "
    "short message on the race's page: for good, for a number of minutes, or until timing resumes. "
    "Choose \"Clear any Message\" and Send to take it down. It can go to FIS Live as well.\n"
    "\n"
    "6. Attached reports\n"
    "Reports from the report window and PDF files (\"Upload PDF\") can be attached to the race's page. "
    "\"Manage Attached Reports\" lists them, lets you view or print one and delete those no longer "
    "wanted.\n"
    "\n"
    "7. Logos\n"
    "The two logos shown at the top of the race's page are chosen from the logos Quorvane offers, before "
    "the race is registered.\n"
    "\n"
    "8. Un-registering\n"
    "\"Un-Register Race\" deletes the race listing from the web site. The race file itself is kept; the "
    "race can be registered again later as a new listing.";
}  // namespace

TQuorvaneExplanationForm::TQuorvaneExplanationForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QuorvaneExplanationForm"));
    setWindowTitle(QStringLiteral("How to use Quorvane"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Set as plain text, so quotes and signs such as "<" would appear as typed. The literal is
    // read as UTF-8.
    Memo1->setPlainText(QString::fromUtf8(Explanation));
    Memo1->setMinimumSize(520, 380);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // As the default button it also answers the Enter key.
    OKButton->setDefault(true);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    // Constructed with the dialog as parent, this layout becomes the dialog's own; the button row
    // is handed to it by addLayout, so neither needs deleting.
    auto* top = new QVBoxLayout(this);
    // Stretch 1 gives the text all the extra height when the dialog is enlarged, while the button
    // row keeps its size.
    top->addWidget(Memo1, 1);
    top->addLayout(buttons);

    // The exception is caught inside the slot, so that it is logged under this window's own number
    // and does not travel on through Qt's signal code.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        try {
            accept();
        }
        LOG_CATCH(Unit, 8801)
    });
}
