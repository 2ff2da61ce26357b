/*
 * Keeps a progress window painted while the caller works on the same thread. Showing it resets the
 * lines to the first step, SetShown changes one line or tick at a time, and Finish closes it. Each
 * of these runs the event loop briefly, because the window could not repaint until the caller
 * returned otherwise. The constructor registers the window in instance, through which callers find
 * it.
 */
#include "reports/windows/GraphicsReportProgressForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QThread>
#include <QVBoxLayout>

#include "core/ErrorLog.h"

namespace {
TGraphicsReportProgressForm* instance = nullptr;

// The green tick in a box.
QPixmap tickPicture()
{
    QPixmap pm(26, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    // The half-pixel offsets keep the one-pixel border sharp under antialiasing: a line centred on
    // 4.5 covers exactly 4 to 5.
    p.drawRect(QRectF(4.5, 1.5, 19, 19));
    QPen tick(QColor(0x10, 0xA0, 0x30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(tick);
    p.drawPolyline(QPolygonF({QPointF(8, 11), QPointF(12, 16), QPointF(21, 5)}));
    return pm;
}

// Handles all waiting events, not just repaints, so other handlers, including those for user
// input, can run before it returns.
void processEvents() { QCoreApplication::processEvents(); }
}  // namespace

TGraphicsReportProgressForm::TGraphicsReportProgressForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GraphicsReportProgressForm"));
    setWindowTitle(QStringLiteral("Report Progress"));
    setWindowFlag(Qt::Tool);
    setModal(false);
    setFixedSize(310, 161);

    ProgressPanel = new QFrame(this);
    ProgressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    // Without this the panel would not paint the white background set in its palette below.
    ProgressPanel->setAutoFillBackground(true);
    QPalette pal = ProgressPanel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    ProgressPanel->setPalette(pal);
    ProgressPanel->hide();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ProgressPanel);

    auto* grid = new QGridLayout(ProgressPanel);
    auto* title = new QLabel(QStringLiteral("Progress:"), ProgressPanel);
    GeneratingReportLabel = new QLabel(QStringLiteral("Generating Report"), ProgressPanel);
    GeneratingReportLabel->setObjectName(QStringLiteral("GeneratingReportLabel"));
    GeneratingReportDone = new QLabel(ProgressPanel);
    GeneratingReportDone->setObjectName(QStringLiteral("GeneratingReportDone"));
    UploadingLabel = new QLabel(QStringLiteral("Uploading to Quorvane"), ProgressPanel);
    UploadingLabel->setObjectName(QStringLiteral("UploadingLabel"));
    UploadingDone = new QLabel(ProgressPanel);
    UploadingDone->setObjectName(QStringLiteral("UploadingDone"));
    const QPixmap tick = tickPicture();
    GeneratingReportDone->setPixmap(tick);
    UploadingDone->setPixmap(tick);
    auto* wait = new QLabel(QStringLiteral("Please wait . . . "), ProgressPanel);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(GeneratingReportLabel, 1, 0);
    grid->addWidget(GeneratingReportDone, 1, 1);
    grid->addWidget(UploadingLabel, 2, 0);
    grid->addWidget(UploadingDone, 2, 1);
    grid->addWidget(wait, 3, 0, 1, 2);
    // Set last, so the window can be found only once its labels exist.
    instance = this;
}

TGraphicsReportProgressForm::~TGraphicsReportProgressForm()
{
    // If a newer window has registered itself, destroying an older one must leave that entry
    // alone.
    if (instance == this)
        instance = nullptr;
}

void TGraphicsReportProgressForm::showEvent(QShowEvent* event)
{
    try {
        // The same window serves one report after another, so ticks left from the previous one are
        // cleared at each show.
        GeneratingReportDone->hide();
        UploadingDone->hide();
        UploadingLabel->hide();
        GeneratingReportLabel->show();
        ProgressPanel->show();
        QDialog::showEvent(event);
        processEvents();
    }
    LOG_CATCH(QStringLiteral("GraphicsReportProgress"), 1)
}

void TGraphicsReportProgressForm::SetShown(QWidget* widget, bool shown)
{
    try {
        // A null widget is accepted; the call then only processes events.
        if (widget)
            widget->setVisible(shown);
        processEvents();
    }
    LOG_CATCH(QStringLiteral("GraphicsReportProgress"), 2)
}

void TGraphicsReportProgressForm::Finish(bool uploaded)
{
    try {
        if (uploaded) {
            QElapsedTimer t;
            t.start();
            // Waits in short steps so the final tick is painted and stays visible. Each turn
            // sleeps at least 10 ms, so there are at most about 75 turns; one long sleep would
            // freeze the window.
            while (t.elapsed() < 750) {
                processEvents();
                QThread::msleep(10);
            }
        }
        // The constructor does not ask for deletion on close, so closing hides the window and it
        // can be shown again.
        close();
        processEvents();
    }
    LOG_CATCH(QStringLiteral("GraphicsReportProgress"), 3)
}

TGraphicsReportProgressForm* GraphicsReportProgressForm() { return instance; }
