#pragma once
// The notes window: five note pages of the current half of the race, one
// memo per page in a tab control.

#include <QPlainTextEdit>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include "core/RaceRecords.h"

class TNotesForm : public QWidget {
    Q_OBJECT

public:
    explicit TNotesForm(QWidget* parent = nullptr);

    // Caption "Notes - Men" or "Notes - Women" by the current sex; tab
    // captions "Page n" on the active tab and "   n" on the others.
    void SetHeaders();

    // Memo of page 1..5 (ERangeError otherwise).
    QPlainTextEdit* Memo(int page) const;

    QTabWidget* PageControl1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QPlainTextEdit* Memo4 = nullptr;
    QPlainTextEdit* Memo5 = nullptr;

private slots:
    void PageControl1Change(int index);
};

// The notes window, created on first use.
TNotesForm* NotesForm();

// Pages 1..5 into the memos, caret of the first memo to its end, page
// CurrentPage selected, captions set.
void NotesToScreen(const NotesType& notes);
// The memo texts into pages 1..5 and the selected page into CurrentPage.
void ScreenToNotes(NotesType& notes);

// Line-break conversions between a page (CR LF) and a memo (LF).
QString NotesPageToMemoText(const QString& page);
QString MemoTextToNotesPage(const QString& memoText);

// Window caption for a sex (1 men, otherwise women).
QString NotesCaption(int sex);
// Caption of tab tabIndex (0-based) while tab activeIndex is selected.
QString NotesTabCaption(int tabIndex, int activeIndex);
