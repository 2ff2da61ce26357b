#pragma once
// What the race library sees of the main window: the grid refresh and the
// status-bar count, the set-up sheets, the chosen discipline and event, and
// the EET menu captions.

#include <QAction>
#include <QPointer>

#include "app/CompetitorGrid.h"

class MainFormViews : public MainFormGridViews {
public:
    explicit MainFormViews(TMainForm& form) : MainFormGridViews(form) {}
    void HeaderToScreen(NonCompType& nonComp) override;
    QString SportItemText() const override;
    QString RaceKindItemText() const override;
    void SetEETMenuCaption(int n, const QString& caption) override;
    void LoadPointsLists() override;

private:
    bool eetItemsFound_ = false;
    QPointer<QAction> eetItems_[10];
};

// The layout input of the current half as the main window shows it.
struct MainWindowLayoutInput;
MainWindowLayoutInput LayoutInputOf(const TMainForm& form, const RaceType& race);
// Applies a layout to the window's controls and menu items by object name;
// names the window does not have are passed over.
struct MainWindowLayout;
void ApplyLayout(TMainForm& form, const MainWindowLayout& layout);
