/*
 * Asks which of two runs is meant, through a modal dialog with two radio buttons and an OK/Cancel
 * row. AskWhichRun builds the form on the stack, runs it, and reads ItemIndex only after OK, while
 * the form still exists.
 */
#include "app/WhichCourseForm.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "competitors/DialogButtons.h"
#include "core/ErrorLog.h"

TWhichCourseForm::TWhichCourseForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WhichCourseForm"));
    setWindowTitle(QStringLiteral("Which run ?"));
    try {
        auto* layout = new QVBoxLayout(this);
        RunRadioGroup = new QGroupBox(this);
        RunRadioGroup->setObjectName(QStringLiteral("RunRadioGroup"));
        auto* items = new QVBoxLayout(RunRadioGroup);
        Run1Radio = new QRadioButton(QStringLiteral("1st Run"), RunRadioGroup);
        Run1Radio->setObjectName(QStringLiteral("Run1Radio"));
        Run2Radio = new QRadioButton(QStringLiteral("2nd Run"), RunRadioGroup);
        Run2Radio->setObjectName(QStringLiteral("Run2Radio"));
        // One run is checked from the start, so OK cannot be pressed without a choice. Radio
        // buttons under one parent exclude each other, which is why ItemIndex needs to read only
        // Run2Radio.
        Run1Radio->setChecked(true);
        items->addWidget(Run1Radio);
        items->addWidget(Run2Radio);
        layout->addWidget(RunRadioGroup);
        // This fills OKButton and CancelButton, so it must come before the lines that use them.
        AddOkCancelRow(this, layout, QStringLiteral("OKButton"), QStringLiteral("CancelButton"), OKButton,
                       CancelButton);
        OKButton->setDefault(true);
        connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
        connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    }
    LOG_CATCH("WhichCourse", 1)
}

TWhichCourseForm::~TWhichCourseForm() = default;

int TWhichCourseForm::ItemIndex() const { return Run2Radio->isChecked() ? 1 : 0; }

int AskWhichRun(QWidget* parent)
{
    try {
        TWhichCourseForm form(parent);
        if (form.exec() != QDialog::Accepted)
            return 0;
        // The item counts from 0 and the run from 1, so 0 stays free for Cancel and for an error
        // caught below.
        return form.ItemIndex() + 1;
    }
    LOG_CATCH("WhichCourse", 2)
    return 0;
}
