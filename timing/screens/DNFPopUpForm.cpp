/*
 * Builds the five entries of the pop-up and fills them from a DNFPopUpEntries. The lambda given to
 * an entry only stores a number in puAction; nothing is carried out here. The constructor creates
 * the labels before it calls SetEntries, which writes to them through their pointers and can be
 * called again later to show other entries.
 */
#include "timing/screens/DNFPopUpForm.h"

#include <QVBoxLayout>

#include "core/ErrorLog.h"

namespace {
const char* const unit = "DNFPopUp";
}

TDNFPopUpForm::TDNFPopUpForm(const DNFPopUpEntries& entries, QWidget* parent) : TPopUpList(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("DNFPopUpForm"));
    try {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->setSpacing(0);
        UndoDNFLabel = AddEntry("UndoDNFLabel", [this] { puAction = 1; });
        EditLabel = AddEntry("EditLabel", [this] { puAction = 2; });
        TODEditLabel = AddEntry("TODEditLabel", [this] { puAction = 9; });
        TODFixLabel = AddEntry("TODFixLabel", [this] { puAction = 10; });
        CancelLabel = AddCancelEntry();
        // The entries stand from top to bottom in the order of this list.
        for (TPopUpEntryLabel* e : {UndoDNFLabel, EditLabel, TODEditLabel, TODFixLabel, CancelLabel})
            layout->addWidget(e);
        UndoDNFLabel->setText(QStringLiteral("&Undo DNF (put back on course)"));
        EditLabel->setText(QStringLiteral("&Edit"));
        TODEditLabel->setText(QStringLiteral("&TOD Edit"));
        TODFixLabel->setText(QStringLiteral("TOD &Fix"));
        SetEntries(entries);
    }
    LOG_CATCH(unit, 1)
}

void TDNFPopUpForm::SetEntries(const DNFPopUpEntries& entries)
{
    try {
        // A window title is never read as a mnemonic or rich text.
        setWindowTitle(entries.Caption);
        UndoDNFLabel->Apply(entries.UndoDNF);
        EditLabel->Apply(entries.Edit);
        TODEditLabel->Apply(entries.TODEdit);
        TODFixLabel->Apply(entries.TODFix);
        CancelLabel->Apply(entries.Cancel);
        // Fitted after the entries, whose new contents decide the size the window needs.
        adjustSize();
    }
    LOG_CATCH(unit, 2)
}
