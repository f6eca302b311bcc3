// The widget helpers of module mylib: required-text checks, combo fill and
// the command runner.
#include "data/Dm.h"
#include "data/Mylib.h"
#include "data/Schema.h"
#include "support/TestEnv.h"
#include "ui/MylibForms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace tolvi;

// Qt Test runs each private slot as a test function; requireChecks runs once per row that
// requireChecks_data adds, fetching that row's values with QFETCH.
class TestMylibForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requireChecks_data();
    void requireChecks();
    void fillComboFromEmptyAndNullColumns();
    void runCommandShowsTheError();
};

// Text made only of blanks or of tab, CR and LF fails like empty text. Text with surrounding
// blanks passes, and so does a single Chinese character.
void TestMylibForms::requireChecks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("controls") << "\t\r\n" << false;
    QTest::newRow("' a '") << " a " << true;
    QTest::newRow("chinese") << "王" << true;
}

void TestMylibForms::requireChecks() {
    QFETCH(QString, text);
    QFETCH(bool, passes);
    test::TestEnv env;
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    auto* other = new QLineEdit(&window);
    // The window is shown and made active so that setFocus and the checks' focus moves take
    // effect. Focus starts on other, so any move to the checked widget is visible.
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setText(text);
    combo->setEditText(text);
    other->setFocus();
    QCOMPARE(requireEditText(edit, "姓名必须输入！"), passes);
    QCOMPARE(requireComboText(combo, "快递必须输入！"), passes);
    if (passes) {
        QVERIFY(env.platform()->messages.isEmpty());
        // Passing text is not trimmed: " a " stays " a ".
        QCOMPARE(edit->text(), text); // the box is not touched
        QCOMPARE(QApplication::focusWidget(), other);
    } else {
        // Each failing check shows its own warning, in call order. Focus ends on the combo box,
        // the widget of the last failing check.
        QCOMPARE(env.platform()->texts(), (QStringList{"姓名必须输入！", "快递必须输入！"}));
        QCOMPARE(env.platform()->messages[0].kind, test::Message::Warning);
        QCOMPARE(QApplication::focusWidget(), combo);
    }
}

void TestMylibForms::fillComboFromEmptyAndNullColumns() {
    test::TestEnv env;
    Tdmfm dm(mainConnectionString());
    QComboBox box;
    box.setEditable(true);
    box.addItem("old");
    box.setEditText("typed");
    // On an empty table both the old item and the typed edit text are cleared.
    fillComboFromGroupedQuery(dm.ADOQuery1, "d", "data", &box);
    QCOMPARE(box.count(), 0);
    QCOMPARE(box.currentText(), QString());
    // A NULL courier lists as an empty item and no longer stops the command.
    dm.ADOConnection1->exec("insert into data (a,d) values ('x',NULL)");
    dm.ADOConnection1->exec("insert into data (a,d) values ('y','申通快递')");
    fillComboFromGroupedQuery(dm.ADOQuery1, "d", "data", &box);
    // The NULL row groups into an empty item, listed before 申通快递, and after filling no item is
    // selected.
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.itemText(0), QString());
    QCOMPARE(box.itemText(1), QStringLiteral("申通快递"));
    QCOMPARE(box.currentIndex(), -1);
    QCOMPARE(box.currentText(), QString());
}

void TestMylibForms::runCommandShowsTheError() {
    test::TestEnv env;
    Tdmfm dm(mainConnectionString());
    bool after = false;
    // runCommand returns false when the callable fails. The assignment after the failing openQuery
    // never runs, so a failure ends the callable at that point.
    QVERIFY(!runCommand(nullptr, [&] {
        openQuery(dm.ADOQuery1, "select * from nosuchtable");
        after = true;
    }));
    QVERIFY(!after);
    QCOMPARE(env.platform()->messages.size(), 1);
    QCOMPARE(env.platform()->messages[0].kind, test::Message::Error);
    QVERIFY(env.platform()->lastText().contains("nosuchtable"));
    QVERIFY(!dm.ADOQuery1->isOpen()); // a failed query leaves the list closed
}

QTEST_MAIN(TestMylibForms)
#include "tst_mylib.moc"
