#pragma once
// The ways a user changes the file list or starts work on it, tried through what the
// window offers: "drop" (a file dragged over the window and dropped), "delete key",
// "remove" (the Remove button and its hidden action), "clear", "convert" (no batch
// may start) or "settings" (the settings dialog may not show). For tests of a list
// that is held: a drag over it is refused.
#include "app/mainwindow.h"
#include "tests/support/named_widget.h"

#include <QApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QtTest>

inline void tryListAction(MainWindow &window, const QString &action, const QString &droppedFile)
{
    const auto invoke = [&window](const char *slot) {
        QVERIFY2(QMetaObject::invokeMethod(&window, slot), slot);
    };
    if (action == QLatin1String("drop")) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(droppedFile)});
        QDragEnterEvent enter(QPoint(20, 120), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(&window, &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(QPointF(20, 120), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
    } else if (action == QLatin1String("delete key")) {
        QTest::keyClick(&window, Qt::Key_Delete);
    } else if (action == QLatin1String("remove")) {
        invoke("on_DelFile_clicked");
        invoke("on_actionRemove_del_triggered");
    } else if (action == QLatin1String("clear")) {
        invoke("on_CleanFile_clicked");
    } else if (action == QLatin1String("convert")) {
        invoke("on_ConvertePushButton_clicked");
        QVERIFY(!namedWidget<QWidget>(window, "StopConvertePushButton")->isEnabled());
    } else if (action == QLatin1String("settings")) {
        bool shown = false;
        QTimer::singleShot(0, &window, [&shown] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("settingDialog") && top->isVisible()) {
                    shown = true;
                    QMetaObject::invokeMethod(top, "reject");
                }
        });
        invoke("on_SettingButton_clicked");
        QVERIFY(!shown);
    } else {
        QFAIL(qPrintable(QStringLiteral("no list action %1").arg(action)));
    }
}
