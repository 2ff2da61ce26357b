#pragma once
// The age-classes window while the main window's "&Classes" command shows
// it; nullptr otherwise.

class TEditClassesForm;
TEditClassesForm* EditClassesForm();
