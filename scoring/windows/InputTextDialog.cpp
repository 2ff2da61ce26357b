/*
 * Measures the prompt and the font, computes every rectangle from those sizes, and then runs a
 * modal box with one edit field. The layout step works on plain sizes without any widget, so the
 * same input gives the same rectangles. InputTextDialog supplies the measured sizes, applies the
 * result and hands the text back after OK.
 */
#include "scoring/windows/InputTextDialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <memory>

#include "core/ErrorLog.h"

namespace {
const QString Unit = QStringLiteral("DORODaz");

// Multiplying before dividing keeps the fraction: 50 units at a character width of 6 give 300 / 4
// = 75, whereas 6 / 4 first would give 50.
int HorizontalUnits(int units, QSize charSize) { return units * charSize.width() / 4; }
int VerticalUnits(int units, QSize charSize) { return units * charSize.height() / 8; }
}  // namespace

QSize AverageCharWidth(const QFontMetrics& canvas)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The divisor is the number of letters in the string above; the two must change together.
    return QSize(canvas.horizontalAdvance(letters) / 52, canvas.height());
}

// Used both to wrap the prompt and to size the edit box, so their widths agree.
int InputTextPromptWidth(QSize charSize) { return HorizontalUnits(164, charSize); }

// Each part is placed from the one above it. For characters of 6 x 13, a prompt 13 high and an
// edit box 20 high, the prompt is at 12, 13, the edit box at 31, the buttons at 31 + 20 + 15 = 66
// with a height of 22, and the client is 270 x 101.
InputTextDialogLayout LayoutInputTextDialog(QSize charSize, QSize promptSize, int editHeight)
{
    InputTextDialogLayout layout;
    layout.ClientWidth = HorizontalUnits(180, charSize);
    const int left = HorizontalUnits(8, charSize);
    layout.Prompt = QRect(left, VerticalUnits(8, charSize), promptSize.width(), promptSize.height());
    layout.Edit =
        QRect(left, layout.Prompt.top() + promptSize.height() + 5, InputTextPromptWidth(charSize), editHeight);
    const int buttonTop = layout.Edit.top() + editHeight + 15;
    const int buttonWidth = HorizontalUnits(50, charSize);
    const int buttonHeight = VerticalUnits(14, charSize);
    layout.OKButton = QRect(HorizontalUnits(38, charSize), buttonTop, buttonWidth, buttonHeight);
    layout.CancelButton = QRect(HorizontalUnits(92, charSize), buttonTop, buttonWidth, buttonHeight);
    layout.ClientHeight = buttonTop + buttonHeight + 13;
    return layout;
}

bool InputTextDialog(const QString& caption, const QString& prompt, QString& text, int maxLength)
{
    try {
        // The pointer owns the dialog and, through it, the child widgets, so every way out of the
        // function frees them.
        auto dialog = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        dialog->setObjectName(QStringLiteral("InputTextDialog"));
        dialog->setWindowTitle(caption);
        const QFontMetrics metrics(dialog->font());
        const QSize charSize = AverageCharWidth(metrics);

        auto* promptLabel = new QLabel(prompt, dialog.get());
        promptLabel->setObjectName(QStringLiteral("Prompt"));
        promptLabel->setWordWrap(true);
        // The huge height leaves the width as the one limit, so a long prompt grows downwards and
        // is measured in full.
        const QRect wrapped =
            metrics.boundingRect(QRect(0, 0, InputTextPromptWidth(charSize), 1 << 20), Qt::TextWordWrap, prompt);

        auto* edit = new QLineEdit(dialog.get());
        edit->setObjectName(QStringLiteral("Edit"));
        // The limit is set before the text, so a starting text that is too long is cut to it.
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        edit->setText(text);
        edit->selectAll();

        auto* ok = new QPushButton(QStringLiteral("OK"), dialog.get());
        ok->setObjectName(QStringLiteral("OKButton"));
        ok->setDefault(true);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog.get());
        cancel->setObjectName(QStringLiteral("CancelButton"));
        QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
        QObject::connect(cancel, &QPushButton::clicked, dialog.get(), &QDialog::reject);

        const InputTextDialogLayout layout = LayoutInputTextDialog(charSize, wrapped.size(), edit->sizeHint().height());
        promptLabel->setGeometry(layout.Prompt);
        edit->setGeometry(layout.Edit);
        ok->setGeometry(layout.OKButton);
        cancel->setGeometry(layout.CancelButton);
        dialog->setFixedSize(layout.ClientWidth, layout.ClientHeight);
        // Without a primary screen the box is not moved, and the window system chooses its place.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(0, 0), dialog->size());
            frame.moveCenter(screen->availableGeometry().center());
            dialog->move(frame.topLeft());
        }
        edit->setFocus();

        if (dialog->exec() != QDialog::Accepted)
            return false;
        // The caller's text is first touched here, after acceptance.
        text = edit->text();
        return true;
    }
    LOG_CATCH(Unit, 7221)
    return false;
}
