#pragma once
// The notes window: five note pages of the current half of the race, one
// memo per page in a tab control, and a tab with help on the window. A tool
// window that stays on top of the others and is not modal; it keeps its tab
// and place when closed and shown again.

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

#include "core/RaceRecords.h"

class TNotesForm : public QWidget {
    Q_OBJECT

public:
    // Placed at (1, 1) of the screen, on the first tab.
    explicit TNotesForm(QWidget* parent = nullptr);

    // Caption "Notes - Men" or "Notes - Women" by the current sex; page tab
    // captions "Page n" on the active tab and "   n" on the others, the
    // active page's memo focused; the FAQ tab keeps its caption.
    void SetHeaders();

    // Memo of page 1..5 (ERangeError otherwise).
    QPlainTextEdit* Memo(int page) const;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    QWidget* TabSheetFAQ = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QPlainTextEdit* Memo4 = nullptr;
    QPlainTextEdit* Memo5 = nullptr;
    // The FAQ text, read-only.
    QPlainTextEdit* Memo6 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void PageControl1Change(int index);
};

// The notes window, created on first use.
TNotesForm* NotesForm();

// Pages 1..5 into the memos, caret of the first memo to its end, tab
// CurrentPage selected (the first for an index no tab has), captions set.
void NotesToForm(const NotesType& notes);
// The memo texts into pages 1..5 and the selected tab into CurrentPage.
void FormToNotes(NotesType& notes);

// Line-break conversions between a page (CR LF) and a memo (LF).
QString NotesPageToMemoText(const QString& page);
QString MemoTextToNotesPage(const QString& memoText);

// The FAQ tab's text, one entry a line.
const QStringList& NotesFAQLines();

// Window caption for a sex (1 men, otherwise women).
QString NotesCaption(int sex);
// Caption of tab tabIndex (0-based) while tab activeIndex is selected.
QString NotesTabCaption(int tabIndex, int activeIndex);
