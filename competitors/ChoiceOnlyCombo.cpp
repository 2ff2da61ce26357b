/*
 * Makes a combo box editable so that it can show any text, then locks its line edit and filters
 * out its keys, leaving the list as the user's way to change it.
 */
#include "competitors/ChoiceOnlyCombo.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace {

class KeySwallower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    }
};

}  // namespace

void MakeChoiceOnly(QComboBox* combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // lineEdit() is null until setEditable(true).
    combo->lineEdit()->setReadOnly(true);
    auto* swallower = new KeySwallower(combo);
    combo->installEventFilter(swallower);
    combo->lineEdit()->installEventFilter(swallower);
}
