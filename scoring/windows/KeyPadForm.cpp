#include "scoring/windows/KeyPadForm.h"

namespace {
TKeyPadForm* instance = nullptr;
}

KeyPadScoresModel::KeyPadScoresModel(const KeyPadScoring& scoring, QObject* parent)
    : QAbstractTableModel(parent), scoring_(scoring)
{
}

int KeyPadScoresModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }
int KeyPadScoresModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : KeyPadGridColumns; }
QVariant KeyPadScoresModel::data(const QModelIndex&, int) const { return {}; }
QVariant KeyPadScoresModel::headerData(int, Qt::Orientation, int) const { return {}; }
void KeyPadScoresModel::Refresh() {}

TKeyPadForm::TKeyPadForm(QWidget* parent) : QDialog(parent), scoring_(std::make_unique<KeyPadScoring>())
{
    instance = this;
}

TKeyPadForm::~TKeyPadForm()
{
    if (instance == this)
        instance = nullptr;
}

bool TKeyPadForm::ReadyForOK(int) const { return false; }
void TKeyPadForm::Timer1Timer() {}
void TKeyPadForm::ScoresGridClick(int, int) {}
void TKeyPadForm::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void TKeyPadForm::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }
void TKeyPadForm::reject() { QDialog::reject(); }
void TKeyPadForm::ShowLines() {}
void TKeyPadForm::ShowLeaders() {}

TKeyPadForm* KeyPadForm() { return instance; }
