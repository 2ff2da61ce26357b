#pragma once
// Small help windows: plain text with an OK button, some with a link to a
// web page; and the list of improvements.

#include <QDialog>
#include <QRect>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Help on the live results logos (long-lived).
class TLogoHelpForm : public QDialog {
    Q_OBJECT

public:
    explicit TLogoHelpForm(QWidget* parent = nullptr);
    ~TLogoHelpForm() override;
    // Opens the live results service's logo upload page.
    void Label2Click();
    QLabel* Label2 = nullptr;
};
TLogoHelpForm* LogoHelpForm();

// Help on the para FIS points list (long-lived).
class TParaPointsListInfoForm : public QDialog {
    Q_OBJECT

public:
    explicit TParaPointsListInfoForm(QWidget* parent = nullptr);
    ~TParaPointsListInfoForm() override;
    // "this page.": opens the federation's para points-list page.
    void Label2Click();
    QLabel* Label2 = nullptr;
};
TParaPointsListInfoForm* ParaPointsListInfoForm();

// Help on the Canadian and FIS points lists (created when opened).
class TCanPointsHelpForm : public QDialog {
    Q_OBJECT

public:
    explicit TCanPointsHelpForm(QWidget* parent = nullptr);
    // Opens the Canadian alpine points web page.
    void Label7Click();
    QLabel* Label7 = nullptr;
};

// Where the list and the OK button of the changes window go for a window
// of the size given.
struct SoftwareUpdatesLayoutType {
    QRect List;
    QPoint OKButton;
    bool operator==(const SoftwareUpdatesLayoutType&) const = default;
};
SoftwareUpdatesLayoutType SoftwareUpdatesLayout(int width, int height);

// The list of improvements, newest first (created when opened).
class TSoftwareUpdatesForm : public QDialog {
    Q_OBJECT

public:
    explicit TSoftwareUpdatesForm(QWidget* parent = nullptr);
    void FormResize();
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The text of the list of improvements.
QString ListOfImprovementsText();
