#include "competitors/NotesForm.h"

#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/RaceStore.h"

namespace {
const QString NotesUnit = QStringLiteral("Notes");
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

QString MemoTextToNotesPage(const QString& memoText)
{
    QString text = memoText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString NotesCaption(int sex)
{
    return sex == 1 ? QStringLiteral("Notes - Men") : QStringLiteral("Notes - Women");
}

QString NotesTabCaption(int tabIndex, int activeIndex)
{
    const QString n = QString::number(tabIndex + 1);
    return tabIndex == activeIndex ? QStringLiteral("Page ") + n : QStringLiteral("   ") + n;
}

TNotesForm::TNotesForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    try {
        setObjectName(QStringLiteral("NotesForm"));
        setWindowTitle(QStringLiteral("Notes"));
        PageControl1 = new QTabWidget(this);
        PageControl1->setObjectName(QStringLiteral("PageControl1"));
        QPlainTextEdit** memos[PageCount] = {&Memo1, &Memo2, &Memo3, &Memo4, &Memo5};
        for (int i = 0; i < PageCount; ++i) {
            auto* memo = new QPlainTextEdit(PageControl1);
            memo->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
            *memos[i] = memo;
            PageControl1->addTab(memo, NotesTabCaption(i, 0));
        }
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(PageControl1);
        resize(520, 400);
        connect(PageControl1, &QTabWidget::currentChanged, this, &TNotesForm::PageControl1Change);
    }
    LOG_CATCH(NotesUnit, 101)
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
        for (int i = 0; i < PageControl1->count(); ++i)
            PageControl1->setTabText(i, NotesTabCaption(i, active));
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

void NotesToScreen(const NotesType& notes)
{
    try {
        TNotesForm* form = NotesForm();
        if (!form)
            return;
        for (int page = 1; page <= PageCount; ++page)
            form->Memo(page)->setPlainText(NotesPageToMemoText(notes.Page[page]));
        QTextCursor cursor = form->Memo1->textCursor();
        cursor.movePosition(QTextCursor::End);
        form->Memo1->setTextCursor(cursor);
        // A page index that no tab has (a damaged race file) shows the first
        // page rather than keeping the page of the race shown before.
        const int index = notes.CurrentPage >= 0 && notes.CurrentPage < PageCount ? notes.CurrentPage : 0;
        form->PageControl1->setCurrentIndex(index);
        form->SetHeaders();
    }
    LOG_CATCH(NotesUnit, 105)
}

void ScreenToNotes(NotesType& notes)
{
    try {
        TNotesForm* form = NotesForm();
        if (!form)
            return;
        NotesType taken = notes;
        for (int page = 1; page <= PageCount; ++page)
            taken.Page[page] = MemoTextToNotesPage(memoRawText(form->Memo(page)));
        taken.CurrentPage = form->PageControl1->currentIndex();
        notes = taken;
    }
    LOG_CATCH(NotesUnit, 106)
}
