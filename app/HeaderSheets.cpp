/*
 * Builds a radio group from a QButtonGroup and a grid of radio buttons, and keeps the sheets'
 * controls in a hash by object name. A check made by the user or by SetItemIndex arrives in
 * ButtonToggled, which has NoteIndex signal a changed index and then emits Click for the button
 * that became checked. New items pass through Rebuild, which clears the selection before it
 * relabels the buttons.
 */
#include "app/HeaderSheets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "core/ErrorLog.h"

namespace {
const char* const unit = "Main";
}

TRadioGroup::TRadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(caption, parent), columns_(columns < 1 ? 1 : columns)
{
    setObjectName(name);
    group_ = new QButtonGroup(this);
    group_->setObjectName(name);
    group_->setExclusive(true);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(6, 4, 6, 4);
    grid_->setVerticalSpacing(2);
    connect(group_, &QButtonGroup::idToggled, this, &TRadioGroup::ButtonToggled);
    Rebuild(items);
}

// Asks the buttons themselves, since lastIndex_ lags behind until NoteIndex has run.
int TRadioGroup::ItemIndex() const
{
    for (QAbstractButton* b : group_->buttons())
        if (b->isChecked())
            return group_->id(b);
    return -1;
}

void TRadioGroup::SetItemIndex(int index)
{
    try {
        const int count = Count();
        if (index < -1)
            index = -1;
        // With 3 items, 7 becomes 2. With no items every index ends as -1, the cleared selection.
        if (index >= count)
            index = count - 1;
        if (index == ItemIndex())
            return;
        if (index < 0) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted while clearing.
            group_->setExclusive(false);
            for (QAbstractButton* b : group_->buttons())
                b->setChecked(false);
            group_->setExclusive(true);
            NoteIndex();
            return;
        }
        if (QAbstractButton* b = group_->button(index))
            b->setChecked(true);
    }
    LOG_CATCH(unit, 12381)
}

int TRadioGroup::Count() const { return static_cast<int>(group_->buttons().size()); }

QStringList TRadioGroup::Items() const
{
    QStringList out;
    for (int i = 0; i < Count(); ++i)
        out << ItemText(i);
    return out;
}

QString TRadioGroup::ItemText(int index) const
{
    if (QAbstractButton* b = group_->button(index))
        return b->text();
    return QString();
}

QAbstractButton* TRadioGroup::Button(int index) const { return group_->button(index); }

void TRadioGroup::SetItems(const QStringList& items)
{
    try {
        Rebuild(items);
    }
    LOG_CATCH(unit, 12382)
}

void TRadioGroup::Rebuild(const QStringList& items)
{
    // The selection goes first, so that no button of the new items starts
    // checked.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons())
        b->setChecked(false);
    group_->setExclusive(true);

    // Buttons are kept and reused: a rebuild may come from a handler of one
    // of them.
    QList<QRadioButton*> pool = findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (QAbstractButton* b : group_->buttons())
        group_->removeButton(b);
    const int n = static_cast<int>(items.size());
    // Rounded up: 5 items in 2 columns give 3 rows, so item 3 lands in row 0 of column 1. Without
    // items rows is 0, but the division by it below is then not reached.
    const int rows = n == 0 ? 0 : (n + columns_ - 1) / columns_;
    for (int i = 0; i < pool.size() || i < n; ++i) {
        QRadioButton* b = nullptr;
        if (i < pool.size()) {
            b = pool[i];
        } else {
            b = new QRadioButton(this);
            pool << b;
        }
        grid_->removeWidget(b);
        if (i < n) {
            b->setText(items[i]);
            group_->addButton(b, i);
            // Filled column by column.
            grid_->addWidget(b, i % rows, i / rows);
            b->setVisible(true);
        } else {
            // Surplus buttons stay as hidden children outside the group, ready for a longer list
            // later.
            b->setVisible(false);
        }
    }
    NoteIndex();
}

void TRadioGroup::ButtonToggled(int id, bool checked)
{
    try {
        NoteIndex();
        if (checked)
            emit Click(id);
    }
    LOG_CATCH(unit, 12383)
}

void TRadioGroup::NoteIndex()
{
    const int index = ItemIndex();
    if (index == lastIndex_)
        return;
    // Stored before the signal, so a handler that changes the selection again is compared with the
    // new index.
    lastIndex_ = index;
    emit ItemIndexChanged(index);
}

// The name must be set before this call; a second widget of the same name replaces the first in
// the hash.
void HeaderSheetControls::Add(QWidget* widget)
{
    if (widget && !widget->objectName().isEmpty())
        byName_.insert(widget->objectName(), widget);
}
