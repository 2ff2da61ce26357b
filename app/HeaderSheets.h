#pragma once
// Widgets of the main window's set-up sheets: the radio group (a group box of
// radio buttons whose item index is read and set by number, -1 for none) and
// the registry of the sheets' controls by object name.

#include <QGroupBox>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QWidget;

// A radio group: one radio button per item, ids = item index. The group box
// and its QButtonGroup both carry the group's object name.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ ItemIndex WRITE SetItemIndex NOTIFY ItemIndexChanged)

public:
    TRadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
                QWidget* parent = nullptr);

    // The selected item, -1 when none.
    int ItemIndex() const;
    // Selects an item; an index below -1 is taken as -1 and one past the
    // last item as the last item; -1 clears the selection. Selecting an
    // item runs Click, as a user's click would.
    void SetItemIndex(int index);

    int Count() const;
    QStringList Items() const;
    QString ItemText(int index) const;
    // Replaces the items; the selection is cleared (no Click).
    void SetItems(const QStringList& items);

    QButtonGroup* Buttons() const { return group_; }
    QAbstractButton* Button(int index) const;

signals:
    // Every change of the item index, a cleared selection included.
    void ItemIndexChanged(int index);
    // An item became selected, by the user or by code.
    void Click(int index);

private:
    void ButtonToggled(int id, bool checked);
    void Rebuild(const QStringList& items);
    void NoteIndex();
    QButtonGroup* group_ = nullptr;
    QGridLayout* grid_ = nullptr;
    int columns_ = 1;
    int lastIndex_ = -1;
};

// The sheets' named controls, filled as the sheets are built.
class HeaderSheetControls : public QObject {
    Q_OBJECT

public:
    explicit HeaderSheetControls(QObject* parent) : QObject(parent) {}
    // Registers a widget under its object name.
    void Add(QWidget* widget);
    QWidget* Find(const QString& name) const { return byName_.value(name, nullptr); }
    const QHash<QString, QWidget*>& All() const { return byName_; }

private:
    QHash<QString, QWidget*> byName_;
};
