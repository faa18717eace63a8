#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>

#include "helpers/tiroMsg/editrequest.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace tiromsg {

class FrameGrabber;

// Shows a frame of the source with the crop margins, the picture effects and the
// watermark applied, and under it a position slider.
class FrameView : public QWidget
{
    Q_OBJECT
public:
    explicit FrameView(QWidget *parent = nullptr);
    void setFrame(const QImage &frame);
    void setCrop(const Crop &crop);
    void setEffects(const Effects &effects);
    void setWatermark(const QImage &watermark);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    QImage frame;
    QImage shown;
    QImage watermark;
    Crop crop;
    Effects effects;
};

// The editor: the frame with a position slider above four tabs (crop, trim,
// effects, watermark) and OK / Cancel.
class EditDialog : public QDialog
{
    Q_OBJECT
public:
    EditDialog(const Request &request, const QSize &frameSize, double duration,
               QWidget *parent = nullptr);
    ~EditDialog() override;
    Answer answer() const;
    // For tests and screenshots: the tab shown.
    QTabWidget *tabs() const { return tabWidget; }

private:
    QWidget *buildCropTab();
    QWidget *buildTrimTab();
    QWidget *buildEffectsTab();
    QWidget *buildWatermarkTab();
    void positionChanged(int tenths);
    void cropChanged();
    void trimChanged();
    void effectsChanged();
    void watermarkChanged();
    Watermark currentWatermark() const;

    const Request request;
    const QSize frameSize;
    const bool lengthKnown;
    const int wholeDuration;  // the file's length in whole seconds; the trim's upper end
    FrameGrabber *grabber = nullptr;
    FrameView *view = nullptr;
    QSlider *position = nullptr;
    QLabel *positionLabel = nullptr;
    QTabWidget *tabWidget = nullptr;
    QSpinBox *cropLeft = nullptr, *cropTop = nullptr, *cropRight = nullptr, *cropBottom = nullptr;
    QLabel *cropResult = nullptr;
    QSpinBox *trimStart = nullptr, *trimEnd = nullptr;
    QLabel *trimResult = nullptr;
    QSlider *saturation = nullptr, *brightness = nullptr, *contrast = nullptr;
    QLineEdit *watermarkText = nullptr;
    QComboBox *watermarkCorner = nullptr;
    QSpinBox *watermarkSize = nullptr;
    QComboBox *watermarkColour = nullptr;
    QSpinBox *watermarkOpacity = nullptr;
};

} // namespace tiromsg
