/*
 * Builds the small window for a disqualification's judge and note and makes it reachable through
 * DSQJudgeAndNoteForm(). The constructor registers the window and creates the labels and fields
 * empty; the caller fills them before showing it and reads them after accept.
 */
#include "competitors/DSQJudgeAndNoteForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "competitors/DialogButtons.h"
#include "core/ErrorLog.h"

namespace {
TDSQJudgeAndNoteForm* instance = nullptr;
const QString Unit = QStringLiteral("DSQEditJudgeAndNote");
}  // namespace

TDSQJudgeAndNoteForm::TDSQJudgeAndNoteForm(QWidget* parent) : QDialog(parent)
{
    // Registered before anything is built, so the accessor finds the window even if a later step
    // throws.
    instance = this;
    try {
        setObjectName(QStringLiteral("DSQJudgeAndNoteForm"));
        setWindowTitle(QStringLiteral("Edit Judge and Note"));
        setModal(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(
            QStringLiteral("This is used to set the extra fields used on the Referee Report for DSQs."), this));
        layout->addWidget(new QLabel(
            QStringLiteral("This information may also be set when the Regeree Report is being generated."), this));
        auto* grid = new QGridLayout;
        // Makes an empty label for a value that the caller fills in; the captions beside them are
        // fixed texts.
        auto label = [this](const char* name) {
            auto* l = new QLabel(this);
            l->setObjectName(QLatin1String(name));
            return l;
        };
        BibLabel = label("BibLabel");
        NameLabel = label("NameLabel");
        ResultLabel = label("ResultLabel");
        JudgeEdit = new QLineEdit(this);
        JudgeEdit->setObjectName(QStringLiteral("JudgeEdit"));
        NoteEdit = new QLineEdit(this);
        NoteEdit->setObjectName(QStringLiteral("NoteEdit"));
        grid->addWidget(new QLabel(QStringLiteral("Bib: "), this), 0, 0);
        grid->addWidget(BibLabel, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Name:"), this), 1, 0);
        grid->addWidget(NameLabel, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Result:"), this), 2, 0);
        grid->addWidget(ResultLabel, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("Judge:"), this), 3, 0);
        grid->addWidget(JudgeEdit, 3, 1);
        grid->addWidget(new QLabel(QStringLiteral("Note:"), this), 4, 0);
        grid->addWidget(NoteEdit, 4, 1);
        layout->addLayout(grid);
        // The connections below need both buttons, so this row has to be added first.
        AddOkCancelRow(this, layout, QStringLiteral("OKButton"), QStringLiteral("CancelButton"), OKButton,
                       CancelButton);
        connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
        connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    }
    LOG_CATCH(Unit, 1)
}

TDSQJudgeAndNoteForm::~TDSQJudgeAndNoteForm()
{
    // Clears the pointer only if it is still this window's, so destroying an older window does not
    // unregister a newer one.
    if (instance == this)
        instance = nullptr;
}

void TDSQJudgeAndNoteForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        // The window is reused, so the cursor is put in the judge field at each showing rather
        // than where it was left.
        JudgeEdit->setFocus();
    }
    LOG_CATCH(Unit, 2)
}

TDSQJudgeAndNoteForm* DSQJudgeAndNoteForm() { return instance; }
