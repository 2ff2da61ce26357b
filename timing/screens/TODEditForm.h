#pragma once
// "Time of Day / Intermediate / Speed Trap Edit": the modal time-of-day
// editor on a copy of one competitor (TODComp). The caller remembers the
// competitor's change stamp and writes the copy back only while it is
// unchanged.

#include <QDialog>
#include <optional>

#include "core/RaceRecords.h"

class TTODEditForm : public QDialog {
    Q_OBJECT

public:
    explicit TTODEditForm(QWidget* parent = nullptr);
    ~TTODEditForm() override;

    CompetitorType TODComp;
};

// Creates the editor over parent, shows it modally on a copy and frees it:
// the edited copy on OK, nothing otherwise.
std::optional<CompetitorType> RunTODEditor(const CompetitorType& copy, QWidget* parent);
