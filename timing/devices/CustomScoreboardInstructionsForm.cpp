/*
 * Shows the help on the scoreboard template language in a dialog with one memo and an OK button.
 * The whole text is a single string constant; InstructionText turns it into a QString, and the
 * constructor passes that to the memo. The constructor also registers the window in a file-wide
 * pointer, which the accessor at the end hands out and the destructor clears. Nothing here works
 * out a template, so a change to the template language has to be carried into this text by hand.
 */
#include "timing/devices/CustomScoreboardInstructionsForm.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "timing/devices/HelpTextMemo.h"

namespace {
// Does not own the window: the constructor sets it and the destructor clears it, so callers of the
// accessor must allow for nullptr.
TCustomScoreboardInstructionsForm* instance = nullptr;

// Line breaks, quotes and backslashes go into this raw string as typed, and the columns are made
// with blanks. A closing bracket directly followed by a double quote would end it early, so the
// text must not contain that pair. The examples should stay true when edited: in ['Hello
// World',L,4,2] start 2 drops one character, leaving "ello World", and length 4 cuts that to
// "ello"; in '1' + '2' ++ '3' the join gives 12 first, then 3 is added.
const char* const instructions = R"(CUSTOM SCOREBOARD TEMPLATES

Each field on the Custom Scoreboard page holds one line, a template. When
the scoreboard output needs a text, the template is worked out for one
competitor and the result goes to the serial port and/or as one UDP
datagram.

  Elapsed / Time to Scoreboard   sent when a competitor finishes, and once
                                 a second while the competitor is on course
  Clear Scoreboard               sent when the scoreboard is blanked
  Start of output                the beginning of a leader board page
  Data for each competitor       one row per leader on the page
  Alternate for each competitor  a row where there is no leader to show
  End of output                  the end of a leader board page

LITERALS
  Text between apostrophes goes out as it is:  'Bib '
  An apostrophe always starts or ends a literal, so a literal cannot
  hold one.

KEYWORDS (capitals or small letters, written without blanks)
  BIB  CLASS  TEAM  FULLNAME  FIRSTNAME  LASTNAME  HEADER1 (the race name)
  TIME            the time being shown, right-aligned in 10 characters
  RESULT1  RESULT2  RESULTTOTAL     run 1, run 2, the total as texts
  RANK1  RANK2  RANKTOTAL           the rank (empty without a rank)
  (RANK)1 ... (RANK)9  (RANKTOTAL)  the rank in brackets, e.g. (3)
  RANKTEXT1 ... RANKTEXT9  RANKTOTALTEXT   the rank as 1st, 2nd, 3rd ...
  RESULTFINAL, RANKFINAL ... are the same as the TOTAL keywords.
  The digit may also be written L1 or R1 (RESULTL1 is RESULT1).
  Names, teams and other data always go out as typed, whatever
  characters they hold.

JOINING AND ADDING
  a + b     the texts of a and b one after the other:  'Bib ' + BIB
  a ++ b    the whole numbers in a and b added: '5' ++ '7' gives 12
            (a text that is not a whole number counts 0).
  ++ is worked out after +, so  '1' + '2' ++ '3'  gives 15.

FIELDS  [stuff,align,length]  or  [stuff,align,length,start]
  stuff   any template: literals, keywords, + and ++, other fields
  align   L (left), R (right) or C (centre), in capitals or small letters
  length  the width of the field, 1 to 200 characters; longer texts are
          cut to it, shorter ones filled with blanks
  start   when above 1, that many characters less one are dropped from
          the front before aligning
  [stuff,]            stuff as it is, not aligned
  ['',L,25]           25 blanks
  [LASTNAME,L,12]     the last name in 12 characters
  [TIME,R,16]         the time right-aligned in 16 characters
  ['Hello World',L,4,2]   gives ello
  A + or a comma inside a literal or inside brackets belongs to it.

CHARACTER CODES
  Characters a keyboard cannot type are written as codes in a literal:
  #dd.   a decimal code of one to three digits and a point: '#13.' is a
         carriage return, '#2.' is STX
  $hh.   a hexadecimal code of one to three digits and a point: '$0D.' is
         a carriage return, '$1B.' is ESC
  Codes go from 0 to 255. A # or $ not followed that way goes out as it
  is; a code that is not a number (such as '#ab.') or is above 255 stops
  the text from being sent, and the fault is written to the error log.
  Codes are read only in the template's own literals: a team called
  "#1." is sent as typed.

EXAMPLE
  '#2.' + [BIB,R,3] + ' ' + [LASTNAME,L,12] + [TIME,R,10] + '#13.'
  STX, the bib in 3, a blank, the last name in 12, the time in 10, CR.

MISTAKES
  A template with a mistake shows a message naming it, and from then on
  nothing is sent from any template until one of the template fields is
  changed. Use the "Send Test Data" buttons to try a template: the time
  template is sent for the first competitor with the time 1:23:45.678.
)";
}  // namespace

TCustomScoreboardInstructionsForm::TCustomScoreboardInstructionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustomScoreboardInstructionsForm"));
    setWindowTitle(QStringLiteral("Custom Scoreboard Instructions"));
    instance = this;
    auto* layout = new QVBoxLayout(this);
    // The memo gets its text once, here; the window does not read it again when it is shown.
    Memo1 = NewHelpTextMemo(InstructionText(), this);
    layout->addWidget(Memo1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // OK is the only button, and accept() hides the dialog rather than deleting it, so the same
    // object can be shown again.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(640, 600);
}

TCustomScoreboardInstructionsForm::~TCustomScoreboardInstructionsForm()
{
    // Clears the pointer only if it still names this object, so destroying an older window leaves
    // a newer one registered.
    if (instance == this)
        instance = nullptr;
}

// Static, so the text can be had without a window; each call builds a new string from the
// constant.
QString TCustomScoreboardInstructionsForm::InstructionText() { return QString::fromUtf8(instructions); }

TCustomScoreboardInstructionsForm* CustomScoreboardInstructionsForm() { return instance; }
