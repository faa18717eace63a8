/*
 * Runs the edit window. A FrameView shows one grabbed frame with the effects, the crop margins and
 * the watermark painted on it. EditDialog builds four tabs from the incoming Request, and every
 * control's change signal goes to a handler that re-derives limits and updates the view or a
 * summary label. The position slider counts tenths of a second and asks the FrameGrabber for a
 * frame, which comes back through frameReady. answer() reads the controls' final values into an
 * Answer.
 */
#include "helpers/tiroMsg/editdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "helpers/tiroMsg/framesource.h"
#include "helpers/tiroMsg/picture.h"

namespace tiromsg {

namespace {

// The smallest picture a crop may leave.
constexpr int minimumSide = 16;
// The trim's upper end for a file whose length is not known (99:59:59).
constexpr int unknownLengthEnd = 359999;

// Hours are not wrapped at 24, so the hour field can grow past two digits. For example, 3725 gives
// "01:02:05" and unknownLengthEnd gives "99:59:59".
QString clock(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The range is set before the value and the value is clamped, so a request value outside the range
// lands on the nearest end.
QSpinBox *spinBox(int min, int max, int value, const QString &suffix = QString())
{
    auto *box = new QSpinBox;
    box->setRange(min, max);
    box->setValue(qBound(min, value, max));
    box->setSuffix(suffix);
    return box;
}

// The rgb strings double as the colour combo's item data, and the watermark's colour is matched
// against them.
const struct
{
    const char *name;
    const char *rgb;
} colours[] = {{"White", "ffffff"}, {"Black", "000000"}, {"Yellow", "ffdd00"},
               {"Red", "e02020"},   {"Blue", "2060e0"},  {"Green", "20b040"}};

} // namespace

FrameView::FrameView(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(320, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize FrameView::sizeHint() const
{
    return QSize(640, 400);
}

void FrameView::setFrame(const QImage &f)
{
    frame = f;
    refresh();
}

void FrameView::setCrop(const Crop &c)
{
    crop = c;
    update();
}

void FrameView::setEffects(const Effects &e)
{
    effects = e;
    refresh();
}

void FrameView::setWatermark(const QImage &w)
{
    watermark = w;
    update();
}

// Effects are applied once per change of frame or effects, not on every repaint. A crop or
// watermark change only repaints.
void FrameView::refresh()
{
    shown = applyEffects(frame, effects);
    update();
}

void FrameView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(32, 32, 32));
    if (shown.isNull()) {
        p.setPen(Qt::lightGray);
        p.drawText(rect(), Qt::AlignCenter, tr("Reading the picture..."));
        return;
    }
    // The picture is scaled to fit while keeping its aspect ratio, and it is centred, so bars may
    // remain on two sides.
    QSize size = shown.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, shown);

    // The crop margins: the parts cut away darkened, the kept picture framed.
    const double sx = double(target.width()) / shown.width();
    // sx and sy turn picture pixels into widget pixels. A 1920-wide frame drawn 960 wide gives sx
    // = 0.5, so a 100 px left crop darkens the first 50 widget pixels of the picture.
    const double sy = double(target.height()) / shown.height();
    const QRectF kept(target.left() + crop.left * sx, target.top() + crop.top * sy,
                      (shown.width() - crop.left - crop.right) * sx,
                      (shown.height() - crop.top - crop.bottom) * sy);
    QPainterPath outside;
    outside.addRect(target);
    QPainterPath inside;
    inside.addRect(kept);
    // Only the area between the whole picture and the kept rectangle is darkened, and the kept
    // part stays at full brightness.
    p.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 150));
    // The dashed frame is drawn only when at least one margin is set.
    if (kept != QRectF(target)) {
        p.setPen(QPen(QColor(255, 210, 0), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(kept);
    }
    // The encoder lays the watermark over the cropped picture brought back to the frame size.
    if (!watermark.isNull())
        p.drawImage(kept, watermark);
}

// The dialog's members are declared with lengthKnown before wholeDuration, so wholeDuration can
// use it. A duration of zero or less means the length is unknown, and the trim's upper end becomes
// 99:59:59.
EditDialog::EditDialog(const Request &request, const QSize &frameSize, double duration, QWidget *parent)
    : QDialog(parent)
    , request(request)
    , frameSize(frameSize)
    , lengthKnown(duration > 0)
    , wholeDuration(lengthKnown ? wholeSeconds(duration) : unknownLengthEnd)
{
    setWindowTitle(tr("Edit - %1").arg(request.sourcePath.section(QLatin1Char('/'), -1)));

    view = new FrameView;
    position = new QSlider(Qt::Horizontal);
    // The slider counts tenths of a second up to the last whole tenth: 12.34 s gives 123 tenths
    // and a maximum of 122. The 1e8 cap keeps the tenths within int. A duration of zero or less
    // leaves the range 0 to 0.
    position->setRange(0, qMax(0, int(qMin(duration, 1e8) * 10) - 1));
    positionLabel = new QLabel;
    auto *positionRow = new QHBoxLayout;
    positionRow->addWidget(new QLabel(tr("Position")));
    positionRow->addWidget(position, 1);
    positionRow->addWidget(positionLabel);

    tabWidget = new QTabWidget;
    // All tabs must exist before the *Changed handlers run below, because those handlers read
    // every control.
    tabWidget->addTab(buildCropTab(), tr("Crop"));
    tabWidget->addTab(buildTrimTab(), tr("Trim"));
    tabWidget->addTab(buildEffectsTab(), tr("Effects"));
    tabWidget->addTab(buildWatermarkTab(), tr("Watermark"));
    tabWidget->setCurrentIndex(int(request.tab));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view, 1);
    layout->addLayout(positionRow);
    layout->addWidget(tabWidget);
    layout->addWidget(buttons);

    // Parenting the grabber to the dialog makes the dialog delete it. It must exist before
    // positionChanged, which sends it requests.
    grabber = new FrameGrabber(request.sourcePath);
    grabber->setParent(this);
    connect(grabber, &FrameGrabber::frameReady, this, [this](const QImage &frame, double) {
        view->setFrame(frame);
    });
    connect(position, &QSlider::valueChanged, this, &EditDialog::positionChanged);

    // Each handler runs once so that limits, labels and the view reflect the request before the
    // dialog is shown.
    cropChanged();
    trimChanged();
    effectsChanged();
    watermarkChanged();
    // Open at the trim start, or a little into the file where the first frame is often black.
    const int startTenths = request.trimStart > 0 ? trimStart->value() * 10 : position->maximum() / 10;
    position->setValue(startTenths);
    // setValue emits nothing when the value does not change, for example when it stays 0. This
    // call makes sure the label is set and a first frame is requested.
    positionChanged(position->value());
}

EditDialog::~EditDialog() = default;

QWidget *EditDialog::buildCropTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    const Crop &c = request.crop;
    // Each margin starts with the whole frame less minimumSide as its limit. cropChanged then
    // narrows each limit by the opposite margin.
    cropLeft = spinBox(0, frameSize.width() - minimumSide, c.left, tr(" px"));
    cropRight = spinBox(0, frameSize.width() - minimumSide, c.right, tr(" px"));
    cropTop = spinBox(0, frameSize.height() - minimumSide, c.top, tr(" px"));
    cropBottom = spinBox(0, frameSize.height() - minimumSide, c.bottom, tr(" px"));
    grid->addWidget(new QLabel(tr("Top")), 0, 2, Qt::AlignRight);
    grid->addWidget(cropTop, 0, 3);
    grid->addWidget(new QLabel(tr("Left")), 1, 0, Qt::AlignRight);
    grid->addWidget(cropLeft, 1, 1);
    grid->addWidget(new QLabel(tr("Right")), 1, 4, Qt::AlignRight);
    grid->addWidget(cropRight, 1, 5);
    grid->addWidget(new QLabel(tr("Bottom")), 2, 2, Qt::AlignRight);
    grid->addWidget(cropBottom, 2, 3);
    cropResult = new QLabel;
    auto *reset = new QPushButton(tr("No crop"));
    grid->addWidget(cropResult, 3, 0, 1, 4);
    grid->addWidget(reset, 3, 5);
    for (QSpinBox *box : {cropLeft, cropTop, cropRight, cropBottom})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &EditDialog::cropChanged);
    // Each setValue fires cropChanged, which keeps loosening the opposite limits as margins go to
    // zero.
    connect(reset, &QPushButton::clicked, this, [this] {
        for (QSpinBox *box : {cropLeft, cropTop, cropRight, cropBottom})
            box->setValue(0);
    });
    return tab;
}

QWidget *EditDialog::buildTrimTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    // A negative trimEnd means up to the file's end. Any other value is clamped to 1 up to
    // wholeDuration, and the start is kept at least one second below the end. For example, start
    // 50 and end 30 in a 100 s file become 29 and 30.
    const int end = request.trimEnd < 0 ? wholeDuration : qBound(1, request.trimEnd, wholeDuration);
    trimStart = spinBox(0, wholeDuration - 1, qMin(request.trimStart, end - 1), tr(" s"));
    trimEnd = spinBox(1, wholeDuration, end, tr(" s"));
    auto *startHere = new QPushButton(tr("Start at the position"));
    auto *endHere = new QPushButton(tr("End at the position"));
    auto *whole = new QPushButton(tr("Whole file"));
    trimResult = new QLabel;
    grid->addWidget(new QLabel(tr("Start")), 0, 0);
    grid->addWidget(trimStart, 0, 1);
    grid->addWidget(startHere, 0, 2);
    grid->addWidget(new QLabel(tr("End")), 1, 0);
    grid->addWidget(trimEnd, 1, 1);
    grid->addWidget(endHere, 1, 2);
    grid->addWidget(trimResult, 2, 0, 1, 2);
    grid->addWidget(whole, 2, 2);
    grid->setColumnStretch(3, 1);
    connect(trimStart, QOverload<int>::of(&QSpinBox::valueChanged), this, &EditDialog::trimChanged);
    connect(trimEnd, QOverload<int>::of(&QSpinBox::valueChanged), this, &EditDialog::trimChanged);
    // The start rounds the position down and the end rounds it up, so the kept range covers the
    // frame shown. At 12.3 s, the start becomes 12 and the end becomes 13.
    connect(startHere, &QPushButton::clicked, this, [this] { trimStart->setValue(position->value() / 10); });
    connect(endHere, &QPushButton::clicked, this,
            [this] { trimEnd->setValue((position->value() + 9) / 10); });
    connect(whole, &QPushButton::clicked, this, [this] {
        // The start is set first so trimChanged lowers the end's minimum before the end moves.
        trimStart->setValue(0);
        trimEnd->setValue(wholeDuration);
    });
    return tab;
}

QWidget *EditDialog::buildEffectsTab()
{
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    // Builds one slider and spin box pair for a value from -100 to 100 and returns the slider,
    // which is the source of truth. Each control mirrors the other. Setting an equal value emits
    // no signal, so the pair does not loop. Only the slider triggers effectsChanged, and spin box
    // edits reach it through the slider.
    auto row = [&](const QString &label, int value) {
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setRange(-100, 100);
        slider->setValue(value);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(50);
        auto *box = spinBox(-100, 100, value, tr(" %"));
        connect(slider, &QSlider::valueChanged, box, &QSpinBox::setValue);
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QSlider::setValue);
        connect(slider, &QSlider::valueChanged, this, &EditDialog::effectsChanged);
        auto *line = new QHBoxLayout;
        line->addWidget(slider, 1);
        line->addWidget(box);
        form->addRow(label, line);
        return slider;
    };
    saturation = row(tr("Saturation"), request.effects.saturation);
    brightness = row(tr("Brightness"), request.effects.brightness);
    contrast = row(tr("Contrast"), request.effects.contrast);
    auto *reset = new QPushButton(tr("Unchanged"));
    connect(reset, &QPushButton::clicked, this, [this] {
        for (QSlider *s : {saturation, brightness, contrast})
            s->setValue(0);
    });
    form->addRow(QString(), reset);
    return tab;
}

QWidget *EditDialog::buildWatermarkTab()
{
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    const Watermark &w = request.watermark;
    watermarkText = new QLineEdit(w.text);
    watermarkText->setMaxLength(longestWatermarkText);
    watermarkText->setPlaceholderText(tr("No watermark"));
    watermarkText->setClearButtonEnabled(true);
    watermarkCorner = new QComboBox;
    // Each item stores its Corner as int data, which currentWatermark turns back into a Corner.
    // When no corner matches, the first item stays current.
    const QList<QPair<QString, Corner>> corners = {{tr("Top left"), Corner::TopLeft},
                                                   {tr("Top right"), Corner::TopRight},
                                                   {tr("Bottom left"), Corner::BottomLeft},
                                                   {tr("Bottom right"), Corner::BottomRight},
                                                   {tr("Centre"), Corner::Centre}};
    for (const auto &c : corners) {
        watermarkCorner->addItem(c.first, int(c.second));
        if (c.second == w.corner)
            watermarkCorner->setCurrentIndex(watermarkCorner->count() - 1);
    }
    watermarkSize = spinBox(2, 50, w.sizePercent, tr(" % of the height"));
    watermarkColour = new QComboBox;
    for (const auto &c : colours) {
        QPixmap swatch(14, 14);
        swatch.fill(QColor(QLatin1Char('#') + QLatin1String(c.rgb)));
        watermarkColour->addItem(QIcon(swatch), tr(c.name), QLatin1String(c.rgb));
    }
    // A colour that is not among the named ones gets its own "#rrggbb" entry. The incoming colour
    // is then kept as it is and not replaced by the first entry.
    const int colourIndex = watermarkColour->findData(w.colour);
    if (colourIndex >= 0) {
        watermarkColour->setCurrentIndex(colourIndex);
    } else {
        QPixmap swatch(14, 14);
        swatch.fill(QColor(QLatin1Char('#') + w.colour));
        watermarkColour->addItem(QIcon(swatch), QLatin1Char('#') + w.colour, w.colour);
        watermarkColour->setCurrentIndex(watermarkColour->count() - 1);
    }
    watermarkOpacity = spinBox(10, 100, w.opacityPercent, tr(" %"));
    form->addRow(tr("Text"), watermarkText);
    form->addRow(tr("Position"), watermarkCorner);
    form->addRow(tr("Size"), watermarkSize);
    form->addRow(tr("Colour"), watermarkColour);
    form->addRow(tr("Opacity"), watermarkOpacity);
    connect(watermarkText, &QLineEdit::textChanged, this, &EditDialog::watermarkChanged);
    connect(watermarkCorner, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &EditDialog::watermarkChanged);
    connect(watermarkSize, QOverload<int>::of(&QSpinBox::valueChanged), this, &EditDialog::watermarkChanged);
    connect(watermarkColour, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &EditDialog::watermarkChanged);
    connect(watermarkOpacity, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &EditDialog::watermarkChanged);
    return tab;
}

// The label shows whole seconds, then the tenth, then the length. For example, 1234 tenths reads
// "00:02:03.4". The grabber is asked for the frame at tenths / 10 seconds.
void EditDialog::positionChanged(int tenths)
{
    positionLabel->setText(QStringLiteral("%1.%2 / %3")
                               .arg(clock(tenths / 10))
                               .arg(tenths % 10)
                               .arg(lengthKnown ? clock(wholeDuration) : QStringLiteral("--:--:--")));
    grabber->request(tenths / 10.0);
}

// Each maximum is the frame side less minimumSide less the opposite margin. In a 1920-wide frame
// with a right margin of 100, the left margin may go up to 1804, leaving 16 px.
void EditDialog::cropChanged()
{
    // Opposite margins together always leave a picture of at least the minimum size.
    cropLeft->setMaximum(frameSize.width() - minimumSide - cropRight->value());
    cropRight->setMaximum(frameSize.width() - minimumSide - cropLeft->value());
    cropTop->setMaximum(frameSize.height() - minimumSide - cropBottom->value());
    cropBottom->setMaximum(frameSize.height() - minimumSide - cropTop->value());
    const Crop crop{cropLeft->value(), cropTop->value(), cropRight->value(), cropBottom->value()};
    cropResult->setText(tr("Picture %1 x %2 of %3 x %4")
                            .arg(frameSize.width() - crop.left - crop.right)
                            .arg(frameSize.height() - crop.top - crop.bottom)
                            .arg(frameSize.width())
                            .arg(frameSize.height()));
    view->setCrop(crop);
}

void EditDialog::trimChanged()
{
    // Start stays at most end - 1 and end at least start + 1, so the trim always keeps one second
    // or more.
    trimStart->setMaximum(trimEnd->value() - 1);
    trimEnd->setMinimum(trimStart->value() + 1);
    if (trimStart->value() == 0 && trimEnd->value() == wholeDuration)
        trimResult->setText(tr("The whole file"));
    else
        trimResult->setText(lengthKnown ? tr("Length %1 of %2").arg(clock(trimEnd->value() - trimStart->value()),
                                                                    clock(wholeDuration))
                                        : tr("Length %1").arg(clock(trimEnd->value() - trimStart->value())));
}

void EditDialog::effectsChanged()
{
    view->setEffects({saturation->value(), brightness->value(), contrast->value()});
}

// The text is taken as typed, blanks included. answer() decides whether it counts as a watermark.
Watermark EditDialog::currentWatermark() const
{
    Watermark w;
    w.text = watermarkText->text();
    w.corner = Corner(watermarkCorner->currentData().toInt());
    w.sizePercent = watermarkSize->value();
    w.colour = watermarkColour->currentData().toString();
    w.opacityPercent = watermarkOpacity->value();
    return w;
}

void EditDialog::watermarkChanged()
{
    const Watermark w = currentWatermark();
    // With empty text the view gets a null image and draws no watermark. Otherwise the picture is
    // rendered at the frame size, and FrameView stretches it over the kept area.
    view->setWatermark(w.text.isEmpty() ? QImage() : renderWatermark(w, frameSize));
}

Answer EditDialog::answer() const
{
    Answer a;
    a.trimStart = trimStart->value();
    // This is never below 1, because trimChanged keeps the end above the start.
    a.trimLength = trimEnd->value() - trimStart->value();
    // From the start to the file's own end cuts nothing, whatever the length.
    a.wholeFile = a.trimStart == 0 && trimEnd->value() == wholeDuration;
    a.crop = {cropLeft->value(), cropTop->value(), cropRight->value(), cropBottom->value()};
    a.effects = {saturation->value(), brightness->value(), contrast->value()};
    a.watermark = currentWatermark();
    // A text of only blanks counts as no watermark, and the whole watermark is reset to its
    // defaults.
    if (a.watermark.text.trimmed().isEmpty())
        a.watermark = Watermark();
    return a;
}

} // namespace tiromsg
