// The waybill numbers through the assembled program's list pop-up: a filtered
// and sorted list is numbered in the order it shows, and the ship-confirmation
// file holds exactly the numbered orders.
#include "app/MainForm.h"
#include "app/ProgramFixture.h"
#include "shipments/QuickQueryPanel.h"
#include "shipments/ShipmentList.h"
#include "waybill/FillWaybillNumbers.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tolvi;

class TestWaybillNumbersInProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The four rows exercise both filters: 乙 is the only 圆通速递 row, so the courier filter drops it,
    // and 丁 has an empty j, so it is numbered but left out of the export. Column [2] gives the
    // sort amounts.
    void listedRecordsAreNumberedInListOrderAndShipped() {
        test::Program p;
        for (const char* row : {"'甲','申通快递','3001','2'", "'乙','圆通速递','3002','9'",
                                "'丙','申通快递','3003','5'", "'丁','申通快递','','1'"})
            p.dm->ADOConnection1->exec(QStringLiteral("insert into data (a,d,j,[2]) values (%1)")
                                           .arg(QString::fromUtf8(row)));
        p.main->showAllRecords();
        // Only 申通, by amount descending: 丙 (5), 甲 (2), 丁 (1).
        QuickQueryPanel* q = p.main->findChild<QuickQueryPanel*>();
        QVERIFY(q);
        // Setting the edit text alone does not refilter the list. Emitting conditionChanged by
        // hand applies the filter, so the list shows 甲, 丙 and 丁.
        q->courierBox()->setEditText(QStringLiteral("申通"));
        Q_EMIT q->conditionChanged();
        p.main->findChild<ShipmentList*>()->sortByTitle(QStringLiteral("2"));

        // The timer is queued before the trigger because the dialog is modal. The trigger blocks
        // until the dialog closes, and the zero-delay timer fires inside the dialog's own event
        // loop.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<FillWaybillNumbersDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE(d->recordCount(), 3);
            d->firstNumberEdit()->setText(QStringLiteral("773000000098"));
            // Numbers follow the list order, one apart from the first: 丙 gets …098, 甲 gets …099
            // and 丁 gets …100.
            QTest::keyClick(d->firstNumberEdit(), Qt::Key_Return);
            d->saveButton()->click();
        });
        QAction* fill = p.main->findChild<QAction*>(QStringLiteral("popupFillWaybillNumbers"));
        QVERIFY(fill);
        QVERIFY(p.main->listMenu()->actions().contains(fill));
        fill->trigger();
        // 乙 was never numbered, so its empty ydh sorts ahead of the three numbers.
        const auto numbered = p.rows(QStringLiteral("select a, ydh from data order by ydh")).rows;
        QStringList got;
        for (const auto& r : numbered)
            got << r.values.at(0).toString() + '=' + r.values.at(1).toString();
        QCOMPARE(got,
                 (QStringList{"乙=", "丙=773000000098", "甲=773000000099", "丁=773000000100"}));

        const QString file = p.env.path(QStringLiteral("发货单.csv"));
        // The queued name answers the platform's file-name prompt, so no dialog opens.
        p.env.platform()->fileNames.enqueue(file);
        p.main->findChild<QAction*>(QStringLiteral("popupExportShipConfirmation"))->trigger();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray csv = f.readAll();
        QVERIFY2(csv.contains("773000000098") && csv.contains("773000000099"), csv.constData());
        QVERIFY2(!csv.contains("773000000100"), "丁 has no order number");
        // 3002 is 乙's j value. Its absence shows that the filtered-out row stays out of the file.
        QVERIFY(!csv.contains("3002"));
    }
};

QTEST_MAIN(TestWaybillNumbersInProgram)
#include "tst_waybillnumbers.moc"
