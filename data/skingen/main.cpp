// Draws every skin and device picture into a program folder.
// Usage: zv-skingen <program folder> <stamp file>
// A picture is rewritten only when its bytes change, so the folder's files keep
// their times across builds; the stamp file is touched after every run.
// Usage: zv-skingen --action-icons <folder>
// Draws the action icons (compiled into the program as resources) into a folder.
#include "pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {

QByteArray encode(const skingen::Picture &picture)
{
    const QString suffix = QFileInfo(picture.path).suffix().toLower();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage image = suffix == QLatin1String("bmp")
                             ? picture.image.convertToFormat(QImage::Format_RGB888)
                             : picture.image;
    if (!image.save(&buffer, suffix == QLatin1String("bmp") ? "BMP" : "PNG"))
        return {};
    return bytes;
}

bool writeIfChanged(const QString &path, const QByteArray &bytes)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc == 3 && QByteArray(argv[1]) == "--action-icons") {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        for (const skingen::Picture &picture : skingen::actionIcons()) {
            QFile file(folder + QLatin1Char('/') + picture.path);
            QDir().mkpath(QFileInfo(file).absolutePath());
            const QByteArray bytes = encode(picture);
            if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || file.write(bytes) != bytes.size()) {
                err << "zv-skingen: cannot write " << picture.path << "\n";
                return 1;
            }
        }
        return 0;
    }
    if (argc != 3) {
        err << "usage: zv-skingen <program folder> <stamp file>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QVector<skingen::Picture> pictures = skingen::windowSkins();
    pictures += skingen::buttonPictures();
    pictures += skingen::controlPictures();
    pictures += skingen::devicePictures();
    for (const skingen::Picture &picture : pictures) {
        const QByteArray bytes = encode(picture);
        if (bytes.isEmpty() || !writeIfChanged(folder + QLatin1Char('/') + picture.path, bytes)) {
            err << "zv-skingen: cannot write " << picture.path << "\n";
            return 1;
        }
    }
    QFile stamp(QString::fromLocal8Bit(argv[2]));
    if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        err << "zv-skingen: cannot write the stamp file\n";
        return 1;
    }
    stamp.write(QByteArray::number(pictures.size()) + " pictures\n");
    return 0;
}
