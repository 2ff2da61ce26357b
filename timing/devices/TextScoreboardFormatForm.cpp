/*
 * Builds a read-only help dialog around one static text: the constructor puts the text of HelpText
 * into a memo, adds an OK button below it and wires that button to the dialog's accept. Nothing is
 * computed from the real output code, so the text has to be kept in step with the formats by hand.
 * The window holds no state beyond its widgets, which are children of the dialog and go with it.
 */
#include "timing/devices/TextScoreboardFormatForm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "timing/devices/HelpTextMemo.h"

// The try block lets a failure while building be logged instead of leaving the constructor, so
// Memo1 can still be nullptr if the failure came before it was assigned.
TTextScoreboardFormatForm::TTextScoreboardFormatForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextScoreboardFormatForm"));
    setWindowTitle(QStringLiteral("Scoreboard Text Formats"));
    try {
        auto* layout = new QVBoxLayout(this);
        Memo1 = NewHelpTextMemo(HelpText(), this);
        // Stretch 1 here against 0 for the button gives the text the extra height when the window
        // is enlarged.
        layout->addWidget(Memo1, 1);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("OKButton"));
        // As the default button it also answers the Enter key.
        ok->setDefault(true);
        layout->addWidget(ok, 0, Qt::AlignRight);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        resize(720, 640);
    }
    LOG_CATCH("TimingTest", 1920)
}

// Static, so the text can be had without opening a window. The column ranges follow from the
// widths: in Text Output 1 they add up to 96, the last column named, and without the 5 of the club
// to 91; in Text Output 2 they add up to 79. Changing one width shifts each range after it. The
// tables are aligned with blanks and line breaks inside the literals.
QString TTextScoreboardFormatForm::HelpText()
{
    return QStringLiteral(
        "The text outputs send one line of fixed columns, ended by a carriage\n"
        "return (CR), to a text board or to a program that shows it. While a\n"
        "competitor is on course the line with the running time goes out once a\n"
        "second; a finish result is held for the freeze time; a blank board is\n"
        "98 blanks and CR, also repeated once a second. Text is left aligned,\n"
        "numbers right aligned, every field filled with blanks to its width.\n"
        "\n"
        "Text Output 1 (ALGE RTNM): 96 characters and CR\n"
        "\n"
        "  Columns  Width  Field\n"
        "   1 -  4     4   bib\n"
        "   5 - 24    20   name\n"
        "  25 - 27     3   team (nation)\n"
        "  28 - 38    11   time: the result, or the running time in whole\n"
        "                  seconds followed by \".  \"\n"
        "  39 - 46     8   difference to the leader: \"-\" when faster, \"+\"\n"
        "                  when slower, \"0.00\" when equal (blank while running)\n"
        "  47 - 56    10   blank\n"
        "  57 - 76    20   leader's name\n"
        "  77 - 87    11   leader's time (the time to beat)\n"
        "  88 - 91     4   rank (blank while running)\n"
        "  92 - 96     5   club; a finish of the 2nd run or the total leaves\n"
        "                  it out, so that line has 91 characters and CR\n"
        "\n"
        "  Without a time or without a leader, columns 39 to 87 are blank.\n"
        "  In the 2nd run the running time and the result are the total of\n"
        "  both runs.\n"
        "\n"
        "Text Output 2 (ALGE RTNM): 79 characters and CR\n"
        "\n"
        "  Columns  Width  Field\n"
        "   1 -  4     4   bib\n"
        "   5 - 24    20   name\n"
        "  25 - 29     5   team\n"
        "  30 - 34     5   class\n"
        "  35 - 44    10   1st run: time (the running time while it runs)\n"
        "  45 - 49     5   1st run: rank\n"
        "  50 - 59    10   2nd run: time (the running time while it runs)\n"
        "  60 - 64     5   2nd run: rank\n"
        "  65 - 74    10   total time\n"
        "  75 - 79     5   total rank\n"
        "\n"
        "  A run or total without a time is blank.\n"
        "\n"
        "The scoreboard test sends a sample line of each format, with the time\n"
        "of day in its time column, once a second.\n");
}
