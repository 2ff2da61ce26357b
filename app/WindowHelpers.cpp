#include "app/WindowHelpers.h"

#include <QLabel>

QLabel* LinkLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setCursor(Qt::PointingHandCursor);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #1a4fa0;"));
    return label;
}
