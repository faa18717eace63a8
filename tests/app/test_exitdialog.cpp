/*
 * Checks exitDialog: OK, Cancel, the close button, each found by object name, and the Escape key
 * close the shown dialog, and only OK gives Accepted. It also checks the fixed 280 by 150
 * frameless look and the question's text.
 */
#include "app/exitdialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

class TestExitDialog final : public QObject
{
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "OKpushButton" << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "CancelpushButton" << int(QDialog::Rejected);
        QTest::newRow("close button") << "closeButton" << int(QDialog::Rejected);
        QTest::newRow("Escape") << "" << int(QDialog::Rejected);
    }
    void answers()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        exitDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // -1 is no QDialog result, so the comparison below shows that the click or key set the
        // result.
        dialog.setResult(-1);
        if (how.isEmpty()) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            auto *button = dialog.findChild<QAbstractButton *>(how);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(dialog.result(), result);
        QVERIFY(!dialog.isVisible());
    }

    void lookAndText()
    {
        exitDialog dialog;
        QCOMPARE(dialog.size(), QSize(280, 150));
        QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        auto *question = dialog.findChild<QLabel *>(QStringLiteral("label"));
        QVERIFY(question);
        QTextDocument document;
        // The label holds rich text; loading it into a QTextDocument compares the words shown, not
        // the markup.
        document.setHtml(question->text());
        QCOMPARE(document.toPlainText(), QStringLiteral("Are you sure you want to \nexit Zedirer?"));
    }
};

QTEST_MAIN(TestExitDialog)
#include "test_exitdialog.moc"
