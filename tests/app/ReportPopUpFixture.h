#pragma once
// The main window with the report windows over a small national race half
// of six competitors, for the tests of the Report pop-up's commands.

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <memory>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "core/DataFolder.h"
#include "reports/PrintReport.h"
#include "reports/windows/PrintForm.h"
#include "tests/app/PopUpChoice.h"
#include "tests/support/HalfFixture.h"

class ReportPopUpTest : public HalfTest {
protected:
    ReportPopUpTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
        H().RaceName = QStringLiteral("Fixture Cup");
        H().LGB = QStringLiteral("USSA");
        H().RaceLevel = QLatin1Char('U');
        for (int i = 0; i < 6; ++i) {
            CompetitorType& c = Comp(Add());
            c.Name = QStringLiteral("Racer%1, Ann").arg(i + 1);
            c.StartNumber = QString::number(6 - i);
        }
        form = std::make_unique<TMainForm>();
        preview = std::make_unique<TPrintForm>();
        RefreshCompetitorGrid(Half());
    }
    void TearDown() override
    {
        preview.reset();
        form.reset();
        TheReportEngine().ClearPreview();
        HalfTest::TearDown();
    }
    QAction* Item(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
    // Chooses a pop-up item; the print preview, when it shows, is read and
    // closed.
    void Choose(const char* name) { shownPreview = ChoosePopUpItem(*form, *preview, QLatin1String(name)); }
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TPrintForm> preview;
    QString shownPreview;
};
