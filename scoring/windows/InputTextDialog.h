#pragma once
// A modal box that asks for one line of text of a limited length, laid out
// in dialog units of its font (the report preview asks with it for the name
// under which a report is attached to the live results).

#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QString>

// The average width of a character of the font (the advance of the 52
// letters "A".."Z", "a".."z", divided by 52, integer division) and the height
// of its text.
QSize AverageCharWidth(const QFontMetrics& canvas);

// Where the dialog's parts go, in client pixels.
struct InputTextDialogLayout {
    int ClientWidth = 0;
    int ClientHeight = 0;
    QRect Prompt;
    QRect Edit;
    QRect OKButton;
    QRect CancelButton;
    bool operator==(const InputTextDialogLayout&) const = default;
};

// The greatest width the prompt wraps at: 164 horizontal dialog units.
int InputTextPromptWidth(QSize charSize);

// The layout for a font of the average character size charSize (see
// AverageCharWidth), a prompt that wraps to promptSize (at most
// InputTextPromptWidth wide) and an edit box of editHeight. Horizontal dialog
// units are a quarter, vertical ones an eighth of the character size: client
// width 180; prompt at 8, 8; the edit box 5 pixels under the prompt, 164
// wide; buttons 50 x 14, 15 pixels under the edit box, "OK" at 38 and
// "Cancel" at 92; the client ends 13 pixels under the buttons.
InputTextDialogLayout LayoutInputTextDialog(QSize charSize, QSize promptSize, int editHeight);

// Shows the box modally, centred on the screen, with the caption, the
// word-wrapped prompt and an edit box holding text, all of it selected, that
// takes at most maxLength characters (no limit when maxLength is 0 or less).
// On "OK" text becomes the edited text and the result is true; on "Cancel",
// Escape or closing the window text stays as it was and the result is false,
// as after a fault (logged, unit "DORODaz").
bool InputTextDialog(const QString& caption, const QString& prompt, QString& text, int maxLength);
