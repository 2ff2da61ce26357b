#pragma once
// A combo box that takes no typed input: only its listed choices can be
// picked, yet it can show a text that is not among them (a stored value of
// an older list). Every key on it is swallowed.

class QComboBox;

void MakeChoiceOnly(QComboBox* combo);
