#include "app/MainForm.h"

#include <QStatusBar>
#include <QWidget>

namespace {
TMainForm* mainFormInstance = nullptr;
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tindrel"));
    setCentralWidget(new QWidget(this));
    statusBar();
    resize(1024, 700);
    mainFormInstance = this;
}

TMainForm::~TMainForm()
{
    if (mainFormInstance == this)
        mainFormInstance = nullptr;
}

TMainForm* MainForm() { return mainFormInstance; }
