/*
 * Lets the user choose the team scoring options and copies the checked item numbers to the
 * caller's TeamScoringChoices. The constructor registers the window twice, in the file's instance
 * pointer and as the function behind ShowTeamScoringOptions(), and the destructor withdraws both.
 * A report that calls that function lands in Execute, which runs the dialog modally and writes the
 * choices only after "Continue".
 */
#include "reports/windows/TeamScoringForm.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/windows/DialogGroups.h"

namespace {
TTeamScoringForm* instance = nullptr;

// Converted with fromLatin1 in the constructor, so the text must stay within Latin-1 characters.
const char* const Explanation =
    "Participation-based: every competitor scores its place in the results (ties share a place); a competitor "
    "that did not finish scores the number of finishers plus one. A team's total is the sum of its best "
    "members' places and the lowest total wins. A team with fewer members than the number that count gets "
    "no team score and is listed after the others.\n\n"
    "Performance-based (Championship): the finishers placed 30th or better score World Cup points (100, 80, "
    "60, 50, 45, ... 2, 1 for 30th); everyone else scores nothing. A team's total is the sum of its best "
    "members' points and the highest total wins.\n\n"
    "In both formats teams with equal totals are separated by their best member, then the next; teams equal "
    "in all of these share a rank.";
}  // namespace

TTeamScoringForm::TTeamScoringForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeamScoringForm"));
    setWindowTitle(QStringLiteral("Team Scoring"));
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    // The order of the captions matters in all three groups, because Execute passes on the checked
    // id, not the caption: "4 Competitors" is item 1, not 4.
    BasedOnRadioGroup =
        RadioGroup(this, "BasedOnRadioGroup", QStringLiteral("Based on"),
                   {QStringLiteral("3 Competitors"), QStringLiteral("4 Competitors"), QStringLiteral("5 Competitors")},
                   BasedOnItems);
    groups->addWidget(BasedOnRadioGroup);
    TeamFieldRadioGroup =
        RadioGroup(this, "TeamFieldRadioGroup", QString(),
                   {QStringLiteral("Team/Area/Nation"), QStringLiteral("Club/Quota")}, TeamFieldItems);
    groups->addWidget(TeamFieldRadioGroup);
    FormatRadioGroup = RadioGroup(
        this, "FormatRadioGroup", QStringLiteral("Format"),
        {QStringLiteral("Participation-based"), QStringLiteral("Performance-based (Championship)")}, FormatItems);
    groups->addWidget(FormatRadioGroup);
    layout->addLayout(groups);
    ExplanationMemo = new QPlainTextEdit(QString::fromLatin1(Explanation), this);
    ExplanationMemo->setObjectName(QStringLiteral("ExplanationMemo"));
    ExplanationMemo->setReadOnly(true);
    layout->addWidget(ExplanationMemo);
    auto* buttons = new QDialogButtonBox(this);
    // The accept role makes a click emit the box's accepted() signal, which is connected to
    // accept() below.
    OKButton = buttons->addButton(QStringLiteral("Continue"), QDialogButtonBox::AcceptRole);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    instance = this;
    // The function holds a bare pointer to this form, so it must not outlive it; the destructor
    // clears it.
    ShowTeamScoringOptions() = [this](TeamScoringChoices& choices) { return Execute(choices); };
}

TTeamScoringForm::~TTeamScoringForm()
{
    // If a newer form has registered itself since, both registrations belong to that one and are
    // left alone.
    if (instance == this) {
        instance = nullptr;
        ShowTeamScoringOptions() = nullptr;
    }
}

bool TTeamScoringForm::Execute(TeamScoringChoices& choices)
{
    // Centres the dialog on its parent at each showing: with the parent's centre at (500, 400) and
    // a dialog of 400 x 300, whose own centre is (199, 149), the top left corner goes to (301,
    // 251).
    if (QWidget* main = parentWidget())
        move(main->geometry().center() - rect().center());
    if (exec() != QDialog::Accepted)
        return false;
    choices.BasedOn = BasedOnItems->checkedId();
    choices.TeamField = TeamFieldItems->checkedId();
    choices.Format = FormatItems->checkedId();
    return true;
}

TTeamScoringForm* TeamScoringForm() { return instance; }
