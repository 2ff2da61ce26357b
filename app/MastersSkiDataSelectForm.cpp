/*
 * Asks for one of two sexes and reports the answer through the dialog's result code, so the caller
 * needs no getter. Each button ends the modal loop with its own code. The constructor also records
 * the window in a file-level pointer, which the accessor returns and the destructor clears.
 */
#include "app/MastersSkiDataSelectForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
TMastersSkiDataSelectForm* instance = nullptr;
}

TMastersSkiDataSelectForm::TMastersSkiDataSelectForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MastersSkiDataSelectForm"));
    setWindowTitle(QStringLiteral("Masters - Select Gender"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(
        QStringLiteral("For Masters each gender is created and sent one at a time. Please select which to create:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = new QLabel(QStringLiteral("NOTE : Both genders will need to be sent. So after sending one, be sure to "
                                       "come back to this page and send the other!"),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    // Has no parent until addLayout below hands it to the outer layout.
    auto* row = new QHBoxLayout;
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    MaleButton = new QPushButton(QStringLiteral("Male"), this);
    MaleButton->setObjectName(QStringLiteral("MaleButton"));
    FemaleButton = new QPushButton(QStringLiteral("Female"), this);
    FemaleButton->setObjectName(QStringLiteral("FemaleButton"));
    row->addWidget(CancelButton);
    row->addStretch();
    row->addWidget(MaleButton);
    row->addWidget(FemaleButton);
    layout->addLayout(row);
    // Escape also goes through reject, so it gives the same result as Cancel.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // done() closes with a code of its own; accept() would give 1 for both buttons and lose the
    // choice.
    connect(MaleButton, &QPushButton::clicked, this, [this] { done(MaleResult); });
    connect(FemaleButton, &QPushButton::clicked, this, [this] { done(FemaleResult); });
    instance = this;
}

TMastersSkiDataSelectForm::~TMastersSkiDataSelectForm()
{
    // Keeps the pointer intact when a later window has already replaced this one.
    if (instance == this)
        instance = nullptr;
}

TMastersSkiDataSelectForm* MastersSkiDataSelectForm() { return instance; }
