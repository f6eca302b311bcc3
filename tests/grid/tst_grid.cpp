// The data grid over a real dataset: columns, footer sums, selection, the
// current row, row colours, column visibility, titles and the sort mark.
#include "grid/DataGrid.h"
#include "grid/GridFooter.h"
#include "grid/GridHeader.h"
#include "grid/GridView.h"
#include "grid/ListFixture.h"
#include "support/TestEnv.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace tolvi;
using namespace tolvi::grid;

namespace {

// Fixture bundles a test environment, a connection, a dataset bound to that connection and a grid.
// Members are built in declaration order, so the dataset is created after the connection it points
// to and destroyed before it; the grid is destroyed first of all.
struct Fixture {
    test::TestEnv env;
    db::Connection connection;
    db::Dataset dataset{&connection};
    DataGrid grid;

    // Columns are set before the dataset is attached, and the grid is sized and shown before the
    // query opens. That way the first load lays out against a visible 900-pixel grid. Pass false
    // when a test inserts its own rows and needs exact counts or sums.
    explicit Fixture(bool threeRows = true) {
        connection.open(mainConnectionString());
        if (threeRows)
            test::insertThreeShipments(connection);
        grid.setColumns(test::shipmentColumns());
        grid.setDataset(&dataset);
        grid.resize(900, 300);
        grid.show();
        dataset.setSql(QStringLiteral("select * from data"));
        dataset.open();
    }
    // cell reads the display text through the grid's model, so the comparisons see formatted
    // output such as "12.5" or an empty string, not raw field values.
    QString cell(int row, int column) const {
        return grid.model()->index(row, column).data().toString();
    }
    // rowPoint is the centre of the row's first cell in viewport coordinates, the spot click aims
    // at.
    QPoint rowPoint(int row) const {
        return grid.view()->visualRect(grid.model()->index(row, 0)).center();
    }
    // click goes through the viewport's real mouse handling, so selection, modifiers and the
    // dataset cursor react as they would to a user.
    void click(int row, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, mods, rowPoint(row));
    }
};

} // namespace

// Each private slot is one Qt Test case; QTEST_MAIN runs them in declaration order, and every case
// builds its own Fixture.
class TestGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsShowTheDatasetThroughTheColumns();
    void footerSumsFollowEveryChange();
    void selectionRules();
    void currentRowFollowsTheDatasetBothWays();
    void rowColourFollowsTheRow();
    void hidingColumnsKeepsTheWidthFilled();
    void titleClicksAndSortMark();
    void largeListLoads();
    void footerShowsTheWholeValueOrAnElision_data();
    void footerShowsTheWholeValueOrAnElision();
    void elidedCellsShowTheirWholeText();
    void draggedWidthsAreKeptPerGrid();
};

void TestGrid::cellsShowTheDatasetThroughTheColumns() {
    Fixture f;
    QCOMPARE(f.grid.model()->rowCount(), 3);
    // The twelve columns come from test::shipmentColumns; column 11 is overwritten further down
    // with a caption whose field does not exist.
    QCOMPARE(f.grid.model()->columnCount(), 12);
    QCOMPARE(f.cell(0, 0), QStringLiteral("张三"));
    QCOMPARE(f.cell(0, 7), QStringLiteral("2"));
    QCOMPARE(f.cell(0, 8), QStringLiteral("12.5")); // "#.##"
    // The ".5" shows that "#.##" puts no digit before the point when the whole part is zero.
    QCOMPARE(f.cell(1, 8), QStringLiteral(".5"));
    QCOMPARE(f.cell(2, 8), QString()); // 0 shows nothing
    QCOMPARE(f.cell(1, 2), QString()); // NULL shows nothing
    QCOMPARE(f.cell(2, 2), QStringLiteral("上海市浦东新区世纪大道一百号"));
    // Only the horizontal bits are kept, since the alignment role may carry vertical flags as
    // well.
    const auto align = [&](int col) {
        return Qt::Alignment(f.grid.model()->index(0, col).data(Qt::TextAlignmentRole).toInt()) &
               Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(align(0), Qt::AlignLeft);
    QCOMPARE(align(3), Qt::AlignHCenter);
    QCOMPARE(align(8), Qt::AlignRight);
    // A column whose field the dataset lacks shows nothing rather than failing.
    GridColumn missing = GridColumn::fromCaption(QStringLiteral("nosuch"), QStringLiteral("X|Y"));
    // fromCaption splits "X|Y" at the bar: the part before becomes upperTitle and the part after
    // becomes title, as the two checks below show.
    f.grid.setColumn(11, missing);
    QCOMPARE(f.cell(0, 11), QString());
    QCOMPARE(f.grid.column(11).upperTitle, QStringLiteral("X"));
    QCOMPARE(f.grid.column(11).title, QStringLiteral("Y"));
}

void TestGrid::footerSumsFollowEveryChange() {
    Fixture f;
    // Column 1's fixed text is set here, but column 0's "总计" is already present without any call
    // in this test.
    f.grid.setFooterText(1, QStringLiteral("共3条记录"));
    QCOMPARE(f.grid.footerDisplayText(0), QStringLiteral("总计"));
    QCOMPARE(f.grid.footerDisplayText(1), QStringLiteral("共3条记录"));
    // Column 7 sums the quantity field of the three rows to 6.
    QCOMPARE(f.grid.footerDisplayText(7), QStringLiteral("6"));
    QCOMPARE(f.grid.footerDisplayText(8), QStringLiteral("13")); // 12.5 + .5 + 0, "#.##"
    // Column 2 has neither a fixed text nor a sum, so its footer stays empty.
    QCOMPARE(f.grid.footerDisplayText(2), QString());

    // The spy is attached before the edit so that any footerChanged emitted by the post is
    // counted.
    QSignalSpy changed(f.grid.model(), &GridModel::footerChanged);
    f.dataset.moveTo(1);
    f.dataset.edit();
    // Field "1" is the quantity column 7 and field "2" the amount column 8.
    f.dataset.setValue(QStringLiteral("1"), 10);
    f.dataset.setValue(QStringLiteral("2"), 1.25);
    f.dataset.post();
    QVERIFY(!changed.isEmpty());
    // The posted edit is summed without a reload. Quantity goes from 6 to 15, a rise of 9, so row
    // 1's old value was 1. Amount goes to 12.5 + 1.25 + 0 = 13.75.
    QCOMPARE(f.grid.footerDisplayText(7), QStringLiteral("15"));
    QCOMPARE(f.grid.footerDisplayText(8), QStringLiteral("13.75"));

    f.dataset.moveTo(0);
    // Deleting row 0 removes its 2 and its 12.5, leaving 15 − 2 = 13 for quantity and 1.25 + 0 for
    // amount.
    f.dataset.deleteCurrent();
    QCOMPARE(f.grid.model()->rowCount(), 2);
    QCOMPARE(f.grid.footerSum(7), 13.0);
    QCOMPARE(f.grid.footerDisplayText(8), QStringLiteral("1.25"));

    // An appended and posted row enters the model as a third row without reopening, and its
    // quantity 4 raises the sum from 13 to 17.
    f.dataset.append();
    f.dataset.setValue(QStringLiteral("a"), QStringLiteral("赵六"));
    f.dataset.setValue(QStringLiteral("1"), 4);
    f.dataset.post();
    QCOMPARE(f.grid.model()->rowCount(), 3);
    QCOMPARE(f.grid.footerSum(7), 17.0);

    // The new query keeps only the appended row, so quantity sums to 4 and its never-set amount
    // sums to 0, which shows as empty.
    f.dataset.setSql(QStringLiteral("select * from data where a like '%赵%'"));
    f.dataset.open();
    QCOMPARE(f.grid.footerSum(7), 4.0);
    QCOMPARE(f.grid.footerDisplayText(8), QString()); // NULL amount: sum 0 shows nothing
    // Fixed texts stay through reloads; only the owner rewrites them.
    QCOMPARE(f.grid.footerDisplayText(1), QStringLiteral("共3条记录"));

    // Closing empties the model and resets every sum to zero.
    f.dataset.close();
    QCOMPARE(f.grid.model()->rowCount(), 0);
    QCOMPARE(f.grid.footerSum(7), 0.0);
}

void TestGrid::selectionRules() {
    Fixture f;
    // Five extra rows are inserted with only the name set; the dataset sees them only after the
    // reopen below, which brings the count from 3 to 8.
    for (int i = 0; i < 5; ++i)
        test::insertShipment(
            f.connection,
            {QStringLiteral("行%1").arg(i), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
    f.dataset.open();
    QCOMPARE(f.grid.model()->rowCount(), 8);

    f.click(1);
    QCOMPARE(f.grid.selectedRows(), QList<int>({1}));
    // A Ctrl click toggles one row in or out without touching the rest. Row 1 is added here and
    // removed again by the next Ctrl click.
    f.click(3, Qt::ControlModifier);
    QCOMPARE(f.grid.selectedRows(), QList<int>({1, 3}));
    f.click(1, Qt::ControlModifier);
    QCOMPARE(f.grid.selectedRows(), QList<int>({3}));
    // The Shift range is anchored at row 1, the row clicked last even though that Ctrl click
    // removed it, and not at the selected row 3. So rows 1 through 5 are selected.
    f.click(5, Qt::ShiftModifier); // extends from the row clicked last
    QCOMPARE(f.grid.selectedRows(), QList<int>({1, 2, 3, 4, 5}));
    f.click(2);
    QCOMPARE(f.grid.selectedRows(), QList<int>({2}));
    // After a plain click on 2, Shift-clicking 4 selects 2 to 4 and moves the dataset cursor to
    // the clicked row 4.
    f.click(4, Qt::ShiftModifier);
    QCOMPARE(f.grid.selectedRows(), QList<int>({2, 3, 4}));
    QCOMPARE(f.dataset.recNo(), 4);
    // Ctrl adds row 6 on top of the existing Shift range.
    f.click(6, Qt::ControlModifier);
    QCOMPARE(f.grid.selectedRows(), QList<int>({2, 3, 4, 6}));
    // A plain click drops every other selected row.
    f.click(0);
    QCOMPARE(f.grid.selectedRows(), QList<int>({0}));

    f.click(2);
    f.click(4, Qt::ControlModifier);
    // With rows 2 and 4 selected and 4 current, the Down arrow moves to row 5, collapses the
    // selection to that row and moves the dataset cursor with it.
    QTest::keyClick(f.grid.view(), Qt::Key_Down);
    QCOMPARE(f.grid.selectedRows(), QList<int>({5}));
    QCOMPARE(f.dataset.recNo(), 5);
    QTest::keyClick(f.grid.view(), Qt::Key_Up);
    QCOMPARE(f.grid.selectedRows(), QList<int>({4}));
}

void TestGrid::currentRowFollowsTheDatasetBothWays() {
    Fixture f;
    QCOMPARE(f.grid.currentRow(), 0); // opening puts the cursor on the first row
    // Moving the dataset moves the grid's current row and makes it the only selected row.
    f.dataset.last();
    QCOMPARE(f.grid.currentRow(), 2);
    QCOMPARE(f.grid.selectedRows(), QList<int>({2}));
    // The click moves the dataset cursor, so field "a" now reads row 1's name.
    f.click(1);
    QCOMPARE(f.dataset.recNo(), 1);
    QCOMPARE(f.dataset.fieldByName(QStringLiteral("a")).asString(), QStringLiteral("李四"));

    QSignalSpy doubled(&f.grid, &DataGrid::rowDoubleClicked);
    f.click(2);
    // The double click lands on row 2, which the single click just made current; the signal
    // carries that row as its first argument, and the dataset stays on it.
    QTest::mouseDClick(f.grid.view()->viewport(), Qt::LeftButton, {}, f.rowPoint(2));
    QCOMPARE(doubled.size(), 1);
    QCOMPARE(doubled.at(0).at(0).toInt(), 2);
    QCOMPARE(f.dataset.recNo(), 2);

    // Deleting the current row leaves grid and dataset on the same row.
    f.dataset.moveTo(1);
    // After deleting row 1, the former row 2 ("王五") moves into index 1, and grid and dataset both
    // stay on it.
    f.dataset.deleteCurrent();
    QCOMPARE(f.dataset.recNo(), 1);
    QCOMPARE(f.grid.currentRow(), 1);
    QCOMPARE(f.dataset.fieldByName(QStringLiteral("a")).asString(), QStringLiteral("王五"));
    // Index 1 no longer exists once the second delete leaves one row, so both cursors fall back to
    // row 0.
    f.dataset.deleteCurrent();
    QCOMPARE(f.dataset.recNo(), 0);
    QCOMPARE(f.grid.currentRow(), 0);

    // Sorting reorders the rows; the check only requires that the grid's current row and the
    // dataset's record number still agree.
    f.dataset.sort(QStringLiteral("a DESC"));
    QCOMPARE(f.grid.currentRow(), f.dataset.recNo());
    f.dataset.close();
    // A closed dataset gives a current row of -1 and no selection.
    QCOMPARE(f.grid.currentRow(), -1);
    QVERIFY(f.grid.selectedRows().isEmpty());
}

void TestGrid::rowColourFollowsTheRow() {
    Fixture f;
    // The field index is looked up once; the colour callback captures it by reference together
    // with the fixture.
    const int g = f.dataset.fieldIndex(QStringLiteral("g"));
    // setRowColor takes a callback from row number to colour. An invalid QColor means the default
    // foreground, as row 1 shows.
    f.grid.setRowColor([&](int row) {
        return f.dataset.value(row, g).toString() == QStringLiteral("已打印") ? QColor(Qt::red)
                                                                              : QColor();
    });
    auto colour = [&](int row, int col) {
        return f.grid.model()->index(row, col).data(Qt::ForegroundRole).value<QColor>();
    };
    // The row's colour applies to every column, checked here at the first and the last.
    QCOMPARE(colour(0, 0), QColor(Qt::red));
    QCOMPARE(colour(0, 11), QColor(Qt::red));
    QVERIFY(!colour(1, 0).isValid());

    // The edit below changes field g of row 0. The last dataChanged must start at that row so the
    // view repaints it with the colour recomputed.
    QSignalSpy changed(f.grid.model(), &QAbstractItemModel::dataChanged);
    f.dataset.moveTo(0);
    f.dataset.edit();
    f.dataset.setValue(QStringLiteral("g"), QStringLiteral("未打印"));
    f.dataset.post();
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).value<QModelIndex>().row(), 0);
    QVERIFY(!colour(0, 0).isValid());
}

void TestGrid::hidingColumnsKeepsTheWidthFilled() {
    Fixture f;
    GridView* view = f.grid.view();
    // totalWidth adds only visible columns, since a hidden column keeps its width value but takes
    // no room.
    auto totalWidth = [&] {
        int w = 0;
        for (int c = 0; c < 12; ++c)
            if (!view->isColumnHidden(c))
                w += view->columnWidth(c);
        return w;
    };
    // The columns fill the viewport exactly: no gap on the right and no horizontal scroll.
    QCOMPARE(totalWidth(), view->viewport()->width());
    // The designed ratios hold: the address column (240) is six times "数量" (40).
    QVERIFY(qAbs(view->columnWidth(2) - 6 * view->columnWidth(7)) <= 6);
    // ...and survive reloads, which rebuild the header's sections, also
    // while the grid is hidden.
    f.dataset.open();
    // Reopening while the grid is hidden rebuilds the header sections too. Showing it again must
    // restore the designed ratios.
    f.grid.hide();
    f.dataset.open();
    f.grid.show();
    // qWait(0) lets queued layout work run before anything is measured.
    QTest::qWait(0);
    // The tolerance of 6 pixels allows for rounding when the viewport width is shared out by
    // ratio.
    QVERIFY(qAbs(view->columnWidth(2) - 6 * view->columnWidth(7)) <= 6);
    QCOMPARE(totalWidth(), view->viewport()->width());

    // Columns 5 to 11 are hidden; the five that remain must stretch to fill the whole width.
    for (int c = 5; c < 12; ++c)
        f.grid.setColumnVisible(c, false);
    for (int c = 5; c < 12; ++c)
        QVERIFY(view->isColumnHidden(c));
    QVERIFY(!f.grid.isColumnVisible(6));
    QCOMPARE(totalWidth(), view->viewport()->width());
    for (int c = 5; c < 12; ++c)
        f.grid.setColumnVisible(c, true);
    // Showing the columns again restores them and widths are shared out anew.
    QVERIFY(!view->isColumnHidden(8));
    QCOMPARE(totalWidth(), view->viewport()->width());

    // A hidden middle column takes no room at all: its neighbours meet, and
    // the titles and footer (placed by the header) leave no strip between.
    f.grid.setColumnVisible(3, false);
    QHeaderView* header = view->horizontalHeader();
    // Column 4 starts exactly where column 2 ends, so the hidden column 3 leaves no strip.
    QCOMPARE(header->sectionPosition(4), header->sectionPosition(2) + header->sectionSize(2));
    QCOMPARE(header->length(), view->viewport()->width());
    f.grid.setColumnVisible(3, true);
    QCOMPARE(header->length(), view->viewport()->width());

    // A column the user widens keeps its width; the others make room.
    view->horizontalHeader()->resizeSection(2, 400);
    // resizeSection acts like a user drag; the widened column keeps exactly 400 pixels while the
    // others shrink to keep the total.
    QCOMPARE(view->columnWidth(2), 400);
    QCOMPARE(totalWidth(), view->viewport()->width());
    // After widening the grid to 1200 pixels, the extra room is shared out so the total again
    // equals the viewport width.
    f.grid.resize(1200, 300);
    QTest::qWait(0);
    QCOMPARE(totalWidth(), view->viewport()->width());

    // Two title levels of 18 pixels, row height settable.
    QCOMPARE(f.grid.header()->height(), 36);
    // Row height is set in pixels and applies to existing rows at once.
    f.grid.setRowHeight(22);
    QCOMPARE(view->rowHeight(0), 22);
}

void TestGrid::titleClicksAndSortMark() {
    Fixture f;
    QSignalSpy clicked(&f.grid, &DataGrid::titleClicked);
    GridHeader* header = f.grid.header();
    // x is the middle of section 7 in header viewport coordinates.
    const int x = header->sectionViewportPosition(7) + header->sectionSize(7) / 2;
    // With two 18-pixel title levels, y = 27 falls in the lower level. The signal carries the
    // field name "1" and the column 7.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 27)); // lower title
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("1"));
    QCOMPARE(clicked.at(0).at(1).toInt(), 7);
    // y = 8 hits the upper level, which this column shares with others, so no titleClicked is
    // emitted and the count stays 1.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 8)); // shared upper title
    QCOMPARE(clicked.size(), 1);

    QCOMPARE(f.grid.sortMarker(7), SortMarker::None);
    // Sorting by field "1" descending marks column 7 Down and leaves column 8 unmarked. 王五's row,
    // holding the largest quantity, comes first.
    f.dataset.sort(QStringLiteral("1 DESC"));
    QCOMPARE(f.grid.sortMarker(7), SortMarker::Down);
    QCOMPARE(f.grid.sortMarker(8), SortMarker::None);
    QCOMPARE(f.cell(0, 0), QStringLiteral("王五"));
    // A bracketed field name with no direction sorts ascending and marks Up, putting 李四's smallest
    // quantity first.
    f.dataset.sort(QStringLiteral("[1]"));
    QCOMPARE(f.grid.sortMarker(7), SortMarker::Up);
    QCOMPARE(f.cell(0, 0), QStringLiteral("李四"));
    f.dataset.open(); // a new query brings back the stored order
    QCOMPARE(f.grid.sortMarker(7), SortMarker::None);

    // Only when TOLVI_GRID_SNAPSHOT is set, a footer text, a sort and row colours are applied, and
    // the grid image is saved to the path it names.
    if (qEnvironmentVariableIsSet("TOLVI_GRID_SNAPSHOT")) {
        f.grid.setFooterText(1, QStringLiteral("共3条记录"));
        f.dataset.sort(QStringLiteral("2 DESC"));
        f.grid.setRowColor([&](int row) {
            return f.dataset.value(row, f.dataset.fieldIndex(QStringLiteral("g"))).toString() ==
                           QStringLiteral("已打印")
                       ? QColor(Qt::red)
                       : QColor();
        });
        f.grid.grab().save(qEnvironmentVariable("TOLVI_GRID_SNAPSHOT"));
    }
}

void TestGrid::largeListLoads() {
    // No sample rows are inserted, so the counts and sums below come from the generated rows
    // alone.
    Fixture f(false);
    f.connection.exec(QStringLiteral("select 1")); // connection is live
    // The recursive query inserts 100000 rows named r1 to r100000, each with quantity 1 and amount
    // 0.5.
    f.connection.execBound(
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE "
                       "x<100000) INSERT INTO data (a,\"1\",\"2\") SELECT 'r'||x, 1, 0.5 FROM n"),
        {});
    f.dataset.open();
    QCOMPARE(f.grid.model()->rowCount(), 100000);
    QCOMPARE(f.grid.footerSum(7), 100000.0);
    // 100000 × 0.5 = 50000, shown with no decimals under "#.##".
    QCOMPARE(f.grid.footerDisplayText(8), QStringLiteral("50000"));
    f.dataset.last();
    // last moves the grid to index 99999, whose name is r100000 because x counts from 1.
    QCOMPARE(f.grid.currentRow(), 99999);
    QCOMPARE(f.cell(99999, 0), QStringLiteral("r100000"));
}

namespace {

// footerOf returns the first GridFooter found among the grid's descendants.
GridFooter* footerOf(DataGrid& grid) {
    return grid.findChild<GridFooter*>();
}

// The footer cell's centre in footer coordinates.
QPoint footerCell(DataGrid& grid, int column) {
    GridFooter* footer = footerOf(grid);
    const QHeaderView* header = grid.view()->horizontalHeader();
    // left is the viewport's x offset measured from the footer's left edge. It turns header
    // section positions, given in viewport coordinates, into footer coordinates.
    const int left = grid.view()->mapTo(&grid, grid.view()->viewport()->pos()).x() - footer->x();
    return {left + header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            footer->height() / 2};
}

// Any earlier tooltip is hidden first so a stale one is not read back. The ToolTip help event is
// delivered synchronously, and an empty string means the widget showed nothing.
QString toolTipAfterHover(QWidget* widget, const QPoint& pos) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

// 1040 pixels leaves room for every footer text; at 360 pixels the long values must be cut.
void TestGrid::footerShowsTheWholeValueOrAnElision_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("main window") << 1040; // the footer texts widen their columns
    QTest::newRow("narrow") << 360;       // no room: elided, whole value in the tooltip
}

void TestGrid::footerShowsTheWholeValueOrAnElision() {
    QFETCH(int, width);
    // The two rows give a quantity sum of 10010 + 0 = 10010 and an amount sum of 2522000.29 +
    // 347.0 = 2522347.29.
    Fixture f(false);
    test::insertShipment(
        f.connection,
        {QStringLiteral("甲"), {}, {}, {}, {}, {}, {}, 10010, 2522000.29, {}, {}, {}});
    test::insertShipment(f.connection,
                         {QStringLiteral("乙"), {}, {}, {}, {}, {}, {}, 0, 347.0, {}, {}, {}});
    f.dataset.open();
    f.grid.setFooterText(1, QStringLiteral("共10010条记录"));
    f.grid.resize(width, 300);
    QTest::qWait(0);
    GridFooter* footer = footerOf(f.grid);
    const QFontMetrics metrics = footer->fontMetrics();
    // Column 1 has a fixed text; columns 7 and 8 show sums.
    for (int column : {1, 7, 8}) {
        const QString whole = f.grid.footerDisplayText(column);
        const QString shown = footer->shownText(column);
        // room is the column width less 5 pixels. Shown text must fit in it, unless the column is
        // so narrow that only the ellipsis remains.
        const int room = f.grid.view()->columnWidth(column) - 5;
        // U+2026 is the single-character horizontal ellipsis that marks a cut text.
        const QString mark(QChar(0x2026));
        QVERIFY2(metrics.horizontalAdvance(shown) <= room || shown == mark, qPrintable(shown));
        // At full width every text is shown whole. When narrow, a text is either whole or cut with
        // the ellipsis at its end.
        if (width >= 1040) {
            QCOMPARE(shown, whole);
        } else {
            QVERIFY2(shown.endsWith(mark) || shown == whole, qPrintable(shown));
        }
        const QString tip = toolTipAfterHover(footer, footerCell(f.grid, column));
        // A tooltip appears only for a cut text, and then it carries the whole value.
        QCOMPARE(tip, shown == whole ? QString() : whole);
    }
    QCOMPARE(f.grid.footerDisplayText(8), QStringLiteral("2522347.29"));
    // At 360 pixels the amount sum is always cut.
    if (width < 1040)
        QVERIFY(footer->shownText(8) != QStringLiteral("2522347.29"));
    // the columns still fill the width exactly
    int total = 0;
    for (int c = 0; c < 12; ++c)
        total += f.grid.view()->columnWidth(c);
    // The footer widening its columns must not break the rule that all twelve widths add up to the
    // viewport width.
    QCOMPARE(total, f.grid.view()->viewport()->width());
}

void TestGrid::elidedCellsShowTheirWholeText() {
    Fixture f(false);
    // The phone, courier name and time values are long enough that, in a 700-pixel grid, columns
    // 1, 3 and 5 are narrower than their text.
    test::insertShipment(f.connection, {QStringLiteral("张三"),
                                        QStringLiteral("13800000001"),
                                        QStringLiteral("北京"),
                                        QStringLiteral("EMS邮政快递"),
                                        {},
                                        QStringLiteral("2024-05-01 12:34:56"),
                                        {},
                                        1,
                                        5,
                                        {},
                                        {},
                                        {}});
    f.dataset.open();
    f.grid.resize(700, 300);
    QTest::qWait(0);
    GridView* view = f.grid.view();
    for (int column : {1, 3, 5}) {
        const QModelIndex index = f.grid.model()->index(0, column);
        const QString whole = index.data().toString();
        // This precondition makes sure the text really overflows, so the tooltip check exercises a
        // cut cell.
        QVERIFY(QFontMetrics(view->font()).horizontalAdvance(whole) > view->columnWidth(column));
        QCOMPARE(toolTipAfterHover(view->viewport(), view->visualRect(index).center()), whole);
    }
    // a text that fits has no tooltip of its own
    const QModelIndex fits = f.grid.model()->index(0, 0);
    // cellToolTip is asked directly: a name that fits gets no tooltip.
    QCOMPARE(view->cellToolTip(fits), QString());
}

void TestGrid::draggedWidthsAreKeptPerGrid() {
    Fixture f;
    // The setting name is given before the drag, so the dragged width is stored under "list".
    f.grid.setWidthsSettingName(QStringLiteral("list"));
    GridView* view = f.grid.view();
    const int designed = view->columnWidth(2);
    view->horizontalHeader()->resizeSection(2, 400);
    QCOMPARE(view->columnWidth(2), 400);

    // freshGrid builds a second grid over the same dataset with the same columns, the given
    // setting name and the same size, then lets its layout settle.
    auto freshGrid = [&](const QString& name, DataGrid& grid) {
        grid.setColumns(test::shipmentColumns());
        grid.setWidthsSettingName(name);
        grid.setDataset(&f.dataset);
        grid.resize(f.grid.size());
        grid.show();
        QTest::qWait(0);
    };
    {
        DataGrid again;
        freshGrid(QStringLiteral("list"), again);
        // The same name "list" restores the stored width of 400, within 2 pixels of rounding.
        QVERIFY(qAbs(again.view()->columnWidth(2) - 400) <= 2);
    }
    {
        DataGrid other; // another grid keeps its own widths
        freshGrid(QStringLiteral("detail"), other);
        QVERIFY(qAbs(other.view()->columnWidth(2) - designed) <= 2);
    }
    // Resetting restores the designed width and forgets the stored one, so a later "list" grid
    // also starts from the design.
    f.grid.resetColumnWidths();
    QVERIFY(qAbs(view->columnWidth(2) - designed) <= 2);
    {
        DataGrid afterReset;
        freshGrid(QStringLiteral("list"), afterReset);
        QVERIFY(qAbs(afterReset.view()->columnWidth(2) - designed) <= 2);
    }
}

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
