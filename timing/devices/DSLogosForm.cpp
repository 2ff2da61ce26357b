/*
 * Runs the logo slideshow: a timer asks slideshow_ for the next file, the picture is read and
 * handed to Image1, which scales it while painting. Showing the window places it, shows a logo at
 * once and starts the timer; hiding it stops the timer. The position lives in slideshow_ and
 * outlasts hiding, so the show goes on from there.
 */
#include "timing/devices/DSLogosForm.h"

#include <QHideEvent>
#include <QImageReader>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Nations.h"
#include "timing/devices/DSBoardParts.h"

namespace {
const QString unit = QStringLiteral("DSLogos");
TDSLogosForm* instance = nullptr;

constexpr QSize ClientSize(1904, 1041);
}  // namespace

TLogoImage::TLogoImage(QWidget* parent) : QWidget(parent) {}

void TLogoImage::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void TLogoImage::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fits the picture inside the widget without distortion. An 800 by 600 picture in 1904 by 1041
    // becomes 1388 by 1041, and the line below places it at x = (1904 - 1388) / 2 = 258, y = 0.
    const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, picture_);
}

TDSLogosForm::TDSLogosForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSLogosForm"));
    setWindowTitle(LogosCaption);
    // Replaces the dialog flags, making this an ordinary top-level window.
    setWindowFlags(Qt::Window);
    resize(ClientSize);
    setMinimumSize(1880, 1040);
    setMaximumSize(1960, 1120);
    PaintBackground(*this, Qt::black);

    Image1 = new TLogoImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(PeripheralSettings().DSLogoInterval);
    connect(Timer1, &QTimer::timeout, this, &TDSLogosForm::Timer1Timer);
    instance = this;
}

TDSLogosForm::~TDSLogosForm()
{
    if (instance == this)
        instance = nullptr;
}

void TDSLogosForm::ShowNextLogo()
{
    try {
        const QString folder = DigitalScoreboardLogosFolder();
        const LogoSlideshowState::Step step = slideshow_.Next(folder);
        // No file to show: only the caption changes, and Image1 keeps the picture it had.
        if (step.File.isEmpty()) {
            setWindowTitle(step.Caption);
            return;
        }
        QImageReader reader(step.File);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            // Tells the slideshow state which file failed and why, then leaves before the picture
            // or caption is touched.
            slideshow_.LoadFailed(step.File, reader.errorString());
            return;
        }
        Image1->SetPicture(picture);
        setWindowTitle(step.Caption);
    }
    LOG_CATCH(unit, 2)
}

void TDSLogosForm::Timer1Timer()
{
    try {
        if (!isVisible())
            return;
        ApplyDisplayTime();
        ShowNextLogo();
    }
    LOG_CATCH(unit, 3)
}

void TDSLogosForm::ApplyDisplayTime()
{
    // Stored as whole seconds of at least one.
    const int interval = std::max(1000, PeripheralSettings().DSLogoInterval);
    // Setting the interval of a running timer restarts its wait, so an unchanged value is left
    // alone.
    if (Timer1->interval() != interval)
        Timer1->setInterval(interval);
}

void TDSLogosForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window must not move it or skip to another logo.
    if (event->spontaneous())
        return;
    try {
        PlaceBesideMainWindow(*this);
        ApplyDisplayTime();
        ShowNextLogo();
        Timer1->start();
    }
    LOG_CATCH(unit, 4)
}

void TDSLogosForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    try {
        Timer1->stop();
        // Undoes any resizing by the user, so the next opening starts at the standard size.
        resize(ClientSize);
    }
    LOG_CATCH(unit, 5)
}

TDSLogosForm* DSLogosForm() { return instance; }
