// The data the build lays out in the program folder: folders and files of the start-up
// check, the pictures with their sizes and shapes, and the style sheet as the program
// loads it (lines joined without separators).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTextStream>
#include <QToolButton>
#include <QtTest>

namespace {

// The test runs with this folder as its current directory, so every relative path below resolves
// there.
const QString programDir = QStringLiteral(ZV_PROGRAM_DIR);

// Reads a text file line by line and joins the lines with no separator, so "a {" followed by "}"
// becomes "a {}". A file that cannot be opened gives an empty string.
QString joinedLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream stream(&file);
    QString joined;
    while (!stream.atEnd())
        joined += stream.readLine();
    return joined;
}

QString skinPicture(const QString &name)
{
    return QStringLiteral("skins/default/") + name;
}

// Opaque pixels of the picture that the rendered widget does not show.
int mismatchedPixels(const QImage &rendered, const QImage &picture)
{
    // Each colour channel may differ by up to 3. Want (100,100,100) with got (103,97,100) passes,
    // but 104 in any channel counts the pixel. The rendered image must be at least as large as the
    // picture.
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb want = picture.pixel(x, y);
            // Pixels that are not fully opaque are skipped.
            if (qAlpha(want) < 255)
                continue;
            const QRgb got = rendered.pixel(x, y);
            if (qAbs(qRed(got) - qRed(want)) > 3 || qAbs(qGreen(got) - qGreen(want)) > 3
                || qAbs(qBlue(got) - qBlue(want)) > 3)
                ++wrong;
        }
    return wrong;
}

} // namespace

class TestProgramData final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(programDir));
    }

    void checkedItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        // Six folders and three files must exist in the program folder.
        for (const char *folder : {"skins", "imageformats", "plugins", "profile", "x264", "images"})
            QTest::newRow(folder) << QString::fromLatin1(folder) << true;
        for (const char *file : {"HEADER.avs", "skin.qss", "skin2.qss"})
            QTest::newRow(file) << QString::fromLatin1(file) << false;
    }
    void checkedItems()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        const QFileInfo info(name);
        QVERIFY2(folder ? info.isDir() : info.isFile(), qPrintable(info.absoluteFilePath()));
    }

    void scriptFiles()
    {
        // The files are sorted by name with case ignored. Exactly two are expected, and the first
        // must have the avsi suffix.
        const QFileInfoList plugins = QDir(QStringLiteral("plugins"))
                                          .entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        QCOMPARE(plugins.size(), 2);
        QCOMPARE(plugins.first().suffix(), QStringLiteral("avsi")); // the imported script first
        QFile preset(QStringLiteral("x264/libx264-veryfast.ffpreset"));
        QVERIFY(preset.open(QIODevice::ReadOnly));
        QCOMPARE(preset.readAll().trimmed(), QByteArray("preset=veryfast"));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // Window backgrounds are also checked for their shape; every other picture is checked for
        // its size only.
        QTest::addColumn<bool>("windowShape"); // hard alpha, corners cut, inside opaque
        const struct {
            const char *name;
            QSize size;
        } windows[] = {{"background.png", {860, 600}}, {"loading.png", {415, 260}},
                       {"tixe.png", {280, 150}},       {"register.png", {400, 287}},
                       {"config.png", {541, 411}},     {"videoinfo.png", {400, 330}},
                       {"settingsback.png", {490, 270}}, {"Progress.png", {400, 150}},
                       {"Progress.PNG", {400, 150}},   {"errorBackground.png", {500, 300}}};
        for (const auto &w : windows)
            QTest::newRow(w.name) << skinPicture(w.name) << w.size << true;
        const struct {
            QStringList names;
            QSize size;
        } groups[] = {
            {{"tixe_atten.png"}, {32, 28}},
            {{"convert1.bmp", "convert2.bmp", "convert3.bmp"}, {120, 55}},
            {{"status_finished.png", "status_err.png", "status_stoped.png"}, {16, 16}},
            {{"checkbox_indeterminate.png", "checkbox_indeterminate_d.png", "checkbox_unchecked.png",
              "checkbox_unchecked_h.png", "checkbox_unchecked_p.png", "checkbox_unchecked_d.png",
              "checkbox_checked.png", "checkbox_checked_h.png", "checkbox_checked_p.png",
              "checkbox_checked_d.png"},
             {14, 14}},
            {{"combobox.png", "combo_pressed_c.png", "combo_hover_c.png", "combobox_h.png",
              "combo_disabled_c.png", "combobox_p.png", "combobox_d.png"},
             {60, 22}},
            {{"combobox_arrow_c.png", "combobox_arrow_h.png", "combobox_arrow_p.png",
              "combobox_arrow_d.png", "combobox_arrow.png"},
             {10, 6}},
        };
        for (const auto &group : groups)
            for (const QString &name : group.names)
                QTest::newRow(qPrintable(name)) << skinPicture(name) << group.size << false;
        for (const char *device :
             {"default.png", "audio.png", "Apple_Ipad.PNG", "Apple_IPhone.png", "Apple_IPod_classic.png",
              "Apple_IPod_Nano.png", "Apple_IPod_touch.png", "macpro.PNG", "xbox.png", "PSP_SonyPSP.png",
              "PS3.PNG", "wii.png", "Mobile Phone.png", "Android.png", "Android Pad.png",
              "windows phone.png"})
            QTest::newRow(device) << QStringLiteral("images/") + device << QSize(90, 90) << false;
    }
    void pictures()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(bool, windowShape);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path)); // exact name, case included
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
        if (!windowShape)
            return;
        // Converting to ARGB32 lets qAlpha read the real alpha, whatever format the file was
        // stored in.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x) {
                const int alpha = qAlpha(argb.pixel(x, y));
                // Any alpha from 1 to 254 fails, naming the value and the pixel.
                if (alpha != 0 && alpha != 255)
                    QFAIL(qPrintable(QStringLiteral("soft alpha %1 at %2,%3").arg(alpha).arg(x).arg(y)));
            }
        // The top-left and bottom-right corners are transparent, and the centre is opaque.
        QCOMPARE(qAlpha(argb.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(argb.pixel(size.width() - 1, size.height() - 1)), 0);
        QCOMPARE(qAlpha(argb.pixel(size.width() / 2, size.height() / 2)), 255);
        QCOMPARE(qAlpha(argb.pixel(size.width() / 2, 0)), 255); // the caption reaches the top edge
    }

    void progressSpellingsMatch()
    {
        QFile lower(skinPicture("Progress.png")), upper(skinPicture("Progress.PNG"));
        QVERIFY(lower.open(QIODevice::ReadOnly) && upper.open(QIODevice::ReadOnly));
        QCOMPARE(lower.readAll(), upper.readAll());
    }

    // Joining the lines must not merge two rules or two words: every line holds whole
    // rules or a whole comment, and every picture a sheet names exists.
    void styleSheetLines_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::newRow("skin.qss") << QStringLiteral("skin.qss");
        QTest::newRow("skin2.qss") << QStringLiteral("skin2.qss");
    }
    void styleSheetLines()
    {
        QFETCH(QString, sheet);
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            ++lineNumber;
            if (line.isEmpty())
                continue;
            const bool comment = line.startsWith(QLatin1String("/*")) && line.endsWith(QLatin1String("*/"));
            // A rules line ends with "}" and has as many "{" as "}". "a { b: c; } d { e: f; }" has
            // two of each and passes; a line holding only "a {" fails.
            const bool rules = line.endsWith(QLatin1Char('}')) && line.count(QLatin1Char('{')) == line.count(QLatin1Char('}'));
            QVERIFY2(comment || rules, qPrintable(QStringLiteral("line %1: %2").arg(lineNumber).arg(line)));
        }
        // Takes what is inside each url(...) in the joined sheet and checks it as a file path
        // relative to the program folder.
        const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
        for (auto it = url.globalMatch(joinedLines(sheet)); it.hasNext();) {
            const QString picture = it.next().captured(1);
            QVERIFY2(QFileInfo(picture).isFile(), qPrintable(picture));
        }
    }

    // Every button without text shows its picture for each state, through the style
    // sheet as start-up applies it.
    void buttonPictures_data()
    {
        QTest::addColumn<bool>("pushButton");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("stem");
        const struct {
            bool push;
            const char *name;
            const char *stem;
        } buttons[] = {
            {false, "sysInfo", "caption_menu"},     {false, "minimaziAll", "caption_min"},
            {false, "closeAll", "caption_close"},   {false, "closeButton", "caption_close"},
            {false, "AddFile", "add"},              {true, "DeleteButton", "remove"},
            {true, "DeleteAllButton", "clear"},     {false, "editVideo", "crop"},
            {false, "editVideo_Trim", "trim"},      {false, "editVideo_Effect", "effect"},
            {true, "ConvertePushButton", "convert"}, {true, "PausePushButton", "pause"},
            {true, "PauseContinue", "resume"},      {true, "StopConvertePushButton", "stop"},
            {false, "PlayButton", "play"},          {false, "PauseButton", "playpause"},
            {false, "StopButton", "playstop"},      {false, "PreviousButton", "previous"},
            {false, "NextButton", "next"},          {false, "captureButton", "capture"},
            {false, "setCaptureButton", "capturemenu"}, {false, "MuteButton", "mute"},
            {false, "unMuteButton", "unmute"},
        };
        for (const auto &b : buttons)
            QTest::newRow(b.name) << b.push << QString::fromLatin1(b.name) << QString::fromLatin1(b.stem);
    }
    void buttonPictures()
    {
        QFETCH(bool, pushButton);
        QFETCH(QString, objectName);
        QFETCH(QString, stem);
        // A fixed style, so the rendering compared does not depend on the platform's default
        // style.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        qApp->setStyleSheet(joinedLines(QStringLiteral("skin.qss")));
        // The four states: _d disables the button, _p holds it down, and _h puts the mouse over
        // it.
        for (const char *state : {"_n", "_h", "_p", "_d"}) {
            const QImage picture = QImage(skinPicture(stem + state + ".png")).convertToFormat(QImage::Format_ARGB32);
            QVERIFY(!picture.isNull());
            QWidget parent;
            // Each test row says whether the button is a push button or a tool button. The parent
            // owns it.
            QAbstractButton *button = pushButton ? static_cast<QAbstractButton *>(new QPushButton(&parent))
                                                 : new QToolButton(&parent);
            button->setObjectName(objectName);
            // The button's size equals its picture's size, so the pixels compare one to one.
            button->setFixedSize(picture.size());
            button->setEnabled(qstrcmp(state, "_d") != 0);
            button->setDown(qstrcmp(state, "_p") == 0);
            // The 20-pixel margin leaves room to park the mouse off the button, at (picture width
            // + 10, 5), for every state except _h.
            parent.resize(picture.size() + QSize(20, 20));
            parent.show();
            QVERIFY(QTest::qWaitForWindowExposed(&parent));
            QTest::mouseMove(qstrcmp(state, "_h") == 0 ? static_cast<QWidget *>(button) : &parent,
                             qstrcmp(state, "_h") == 0 ? button->rect().center() : QPoint(picture.width() + 10, 5));
            const QImage rendered = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(mismatchedPixels(rendered, picture) == 0, state);
        }
        // The sheet is cleared so it does not stay applied after this test.
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(TestProgramData)
#include "test_program_data.moc"
