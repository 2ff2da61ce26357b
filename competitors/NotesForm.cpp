/*
 * Shows the note pages of one race half in a floating tab window and copies them to and from the
 * race record. NotesToForm fills the memos and FormToNotes reads them back, converting line breaks
 * on the way. Typing changes only the memos, so FormToNotes has to run before NotesToForm loads
 * other notes, or the edits are lost. Both reach the one shared window through NotesForm, and
 * SetHeaders brings the captions and the focus in line with the current sex and tab.
 */
#include "competitors/NotesForm.h"

#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/RaceStore.h"

namespace {
const QString NotesUnit = QStringLiteral("Notes.pas");
// The transfer between the window and the race half belongs to the race
// library.
const QString TransferUnit = QStringLiteral("DORODaz");
// Pages count from 1 but tabs from 0, so page n sits on tab n - 1 and the FAQ tab follows at index
// 5. Memo has one case per page and must grow along with this number.
constexpr int PageCount = 5;

// The memo's text without the changes QPlainTextEdit::toPlainText makes
// (no-break spaces turned into blanks); paragraph and line separators become
// LF.
QString memoRawText(const QPlainTextEdit* memo)
{
    QString text = memo->document()->toRawText();
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    return text;
}
}  // namespace

QString NotesPageToMemoText(const QString& page)
{
    QString text = page;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The order of the replacements matters. All breaks are first reduced to LF, so a CR LF already in
// the text does not end up as CR CR LF; only then does each LF become CR LF. A text with CR LF, a
// lone CR and a lone LF comes out with three CR LF pairs.
QString MemoTextToNotesPage(const QString& memoText)
{
    QString text = memoText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

const QStringList& NotesFAQLines()
{
    static const QStringList lines = {
        QStringLiteral("                               Notes FAQ"),
        QString(),
        QStringLiteral("What is this for?"),
        QStringLiteral("     It can be for anything you want. For a to-do "),
        QStringLiteral("     list, timing notes, a reminder, a message to "),
        QStringLiteral("     go with the file to the RA, anything..."),
        QString(),
        QStringLiteral("The notes screen seems to stay on top?"),
        QStringLiteral("     Yes, it's a special type of screen that's always"),
        QStringLiteral("     on top of other screens. And, you can use other"),
        QStringLiteral("     screens while this is still visible. If it's in"),
        QStringLiteral("     the way just move it or close it."),
        QString(),
        QStringLiteral("Does it stay with the file?"),
        QStringLiteral("     Yes. There's different notes for Men and for"),
        QStringLiteral("     Ladies. It will automatically change when you"),
        QStringLiteral("     change sex. If you close it and reopen it will"),
        QStringLiteral("     be on the same tab and location as you left."),
        QString(),
        QStringLiteral("How many notes can I have?"),
        QStringLiteral("     There are 5 tabs of notes available for each"),
        QStringLiteral("     gender. Each can hold as much text as you"),
        QStringLiteral("     want."),
        QString(),
        QStringLiteral("Where can I access it?"),
        QStringLiteral("     From the main screens via the menu or by"),
        QStringLiteral("     hitting Ctrl-N. There's a button on the timing"),
        QStringLiteral("     screens and Ctrl-N will work from these"),
        QStringLiteral("     screens too."),
    };
    return lines;
}

QString NotesCaption(int sex) { return sex == 1 ? QStringLiteral("Notes - Men") : QStringLiteral("Notes - Women"); }

// With activeIndex 1, tab 1 gives "Page 2" and tab 0 gives "   1".
QString NotesTabCaption(int tabIndex, int activeIndex)
{
    const QString n = QString::number(tabIndex + 1);
    return tabIndex == activeIndex ? QStringLiteral("Page ") + n : QStringLiteral("   ") + n;
}

TNotesForm::TNotesForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    try {
        setObjectName(QStringLiteral("NotesForm"));
        setWindowTitle(QStringLiteral("Notes"));
        PageControl1 = new QTabWidget(this);
        PageControl1->setObjectName(QStringLiteral("PageControl1"));
        // Pointers to the member pointers let the loop below fill TabSheet1 to TabSheet5 and Memo1
        // to Memo5 by index.
        QWidget** sheets[PageCount] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5};
        QPlainTextEdit** memos[PageCount] = {&Memo1, &Memo2, &Memo3, &Memo4, &Memo5};
        const auto addSheet = [this](const QString& sheetName, const QString& memoName, const QString& caption) {
            auto* sheet = new QWidget(PageControl1);
            sheet->setObjectName(sheetName);
            auto* memo = new QPlainTextEdit(sheet);
            memo->setObjectName(memoName);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            auto* sheetLayout = new QVBoxLayout(sheet);
            sheetLayout->setContentsMargins(0, 0, 0, 0);
            sheetLayout->addWidget(memo);
            PageControl1->addTab(sheet, caption);
            return std::pair{sheet, memo};
        };
        for (int i = 0; i < PageCount; ++i)
            std::tie(*sheets[i], *memos[i]) = addSheet(QStringLiteral("TabSheet%1").arg(i + 1),
                                                       QStringLiteral("Memo%1").arg(i + 1), NotesTabCaption(i, 0));
        std::tie(TabSheetFAQ, Memo6) =
            addSheet(QStringLiteral("TabSheetFAQ"), QStringLiteral("Memo6"), QStringLiteral("FAQ"));
        Memo6->setPlainText(NotesFAQLines().join(QLatin1Char('\n')));
        Memo6->setReadOnly(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(PageControl1);
        resize(520, 400);
        // The first tab, at the top left of the screen.
        PageControl1->setCurrentIndex(0);
        move(1, 1);
        // Connected last, because adding the first tab already changes the current index; an
        // earlier connection would run SetHeaders while the memos are still being created.
        connect(PageControl1, &QTabWidget::currentChanged, this, &TNotesForm::PageControl1Change);
    }
    LOG_CATCH(NotesUnit, 101)
}

// CurrentSex may have changed while the window was hidden, so the captions are set anew at each
// show.
void TNotesForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    try {
        SetHeaders();
    }
    LOG_CATCH(NotesUnit, 107)
}

QPlainTextEdit* TNotesForm::Memo(int page) const
{
    switch (page) {
    case 1: return Memo1;
    case 2: return Memo2;
    case 3: return Memo3;
    case 4: return Memo4;
    case 5: return Memo5;
    default: throw ERangeError(QStringLiteral("Notes page %1 out of range").arg(page));
    }
}

void TNotesForm::SetHeaders()
{
    try {
        setWindowTitle(NotesCaption(Race().CurrentSex));
        const int active = PageControl1->currentIndex();
        for (int i = 0; i < PageCount; ++i)
            PageControl1->setTabText(i, NotesTabCaption(i, active));
        // On the FAQ tab active is 5, and it is -1 when no tab is current; Memo would throw for
        // either.
        if (active >= 0 && active < PageCount)
            Memo(active + 1)->setFocus();
    }
    LOG_CATCH(NotesUnit, 102)
}

void TNotesForm::PageControl1Change(int)
{
    try {
        SetHeaders();
    }
    LOG_CATCH(NotesUnit, 103)
}

// The QPointer becomes null when the window is deleted, so the next call builds a new one instead
// of returning a dangling pointer. The result is null if creating the window throws, which is why
// the transfer functions test it.
TNotesForm* NotesForm()
{
    static QPointer<TNotesForm> instance;
    try {
        if (!instance)
            instance = new TNotesForm();
    }
    LOG_CATCH(NotesUnit, 104)
    return instance.data();
}

void NotesToForm(const NotesType& notes)
{
    try {
        TNotesForm* form = NotesForm();
        if (!form)
            return;
        // setPlainText also clears each memo's undo history, so undo can't bring back text from
        // the notes shown before.
        for (int page = 1; page <= PageCount; ++page)
            form->Memo(page)->setPlainText(NotesPageToMemoText(notes.Page[page]));
        QTextCursor cursor = form->Memo1->textCursor();
        cursor.movePosition(QTextCursor::End);
        form->Memo1->setTextCursor(cursor);
        // A tab index that no tab has (a damaged race file) shows the first
        // page rather than keeping the page of the race shown before.
        const int count = form->PageControl1->count();
        // With six tabs, 0 to 5 are accepted, so a remembered FAQ tab is restored too; -1 or 6
        // selects tab 0.
        const int index = notes.CurrentPage >= 0 && notes.CurrentPage < count ? notes.CurrentPage : 0;
        form->PageControl1->setCurrentIndex(index);
        // Needed even after setCurrentIndex, which emits no signal when the index stays the same,
        // although the sex shown in the caption may differ.
        form->SetHeaders();
    }
    LOG_CATCH(TransferUnit, 105)
}

void FormToNotes(NotesType& notes)
{
    try {
        TNotesForm* form = NotesForm();
        if (!form)
            return;
        // Reading goes into a copy, so an exception halfway leaves notes as it was rather than
        // with a mix of old and new pages. Starting from notes also keeps whatever else the record
        // holds.
        NotesType taken = notes;
        for (int page = 1; page <= PageCount; ++page)
            taken.Page[page] = MemoTextToNotesPage(memoRawText(form->Memo(page)));
        taken.CurrentPage = form->PageControl1->currentIndex();
        notes = taken;
    }
    LOG_CATCH(TransferUnit, 106)
}
