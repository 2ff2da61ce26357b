#pragma once
// An editor launcher for tests: says which editors exist, records which one
// opened on which competitor, and while an editor is "open" runs what the
// test gives (a finish arriving, say) before it answers with the copy the
// test's edit made, or with nothing for Cancel.

#include <QStringList>
#include <functional>
#include <optional>

#include "timing/screens/logic/TimingSeams.h"

class FakeEditors : public TimingEditorLauncher {
public:
    bool competitor = false, timeOfDay = false, impulseFix = false;
    // Runs while an editor is open.
    std::function<void()> whileOpen;
    // The user's edit of the copy; nullptr is Cancel.
    std::function<void(CompetitorType&)> edit;
    bool wantTODEdit = false;
    // "competitor 3", "tod 3", "fix 3 run 2" (the copy's bib).
    QStringList opened;

    bool Available(TimingEditor editor) const override
    {
        switch (editor) {
        case TimingEditor::Competitor: return competitor;
        case TimingEditor::TimeOfDay: return timeOfDay;
        case TimingEditor::ImpulseFix: return impulseFix;
        }
        return false;
    }
    std::optional<CompetitorType> EditCompetitor(const CompetitorType& copy, int, bool& want) override
    {
        opened << QStringLiteral("competitor ") + copy.Bib;
        want = wantTODEdit;
        return Answer(copy);
    }
    std::optional<CompetitorType> EditTimeOfDay(const CompetitorType& copy) override
    {
        opened << QStringLiteral("tod ") + copy.Bib;
        return Answer(copy);
    }
    std::optional<CompetitorType> FixImpulse(const CompetitorType& copy, int, int run) override
    {
        opened << QStringLiteral("fix %1 run %2").arg(copy.Bib).arg(run);
        return Answer(copy);
    }

private:
    std::optional<CompetitorType> Answer(const CompetitorType& copy)
    {
        if (whileOpen)
            whileOpen();
        if (!edit)
            return std::nullopt;
        CompetitorType edited = copy;
        edit(edited);
        return edited;
    }
};
