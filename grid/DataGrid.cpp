/*
 * Builds a read-only grid widget from a GridModel, a GridView, a RowIndicator used as the view's
 * vertical header, and a GridFooter, and wires them together with signals. The current row follows
 * both ways: the dataset's currentChanged drives followDataset, and the view's currentRowChanged
 * drives followView. The syncing_ and modelChanging_ flags stop a move on one side from being
 * handed back to the other. Hidden columns, header height and column fitting are reapplied through
 * applyVisibility when the columns or the model change. Column widths can be kept in the settings
 * under a name and are restored after each setColumns.
 */
#include "grid/DataGrid.h"

#include "grid/GridFooter.h"
#include "grid/GridHeader.h"
#include "grid/GridView.h"
#include "grid/RowIndicator.h"
#include "platform/SettingsStore.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace tolvi::grid {

// The members are built in their declaration order (model_, view_, indicator_, footer_), and this
// list relies on that order: the indicator needs the view, and the footer needs both the view and
// the model.
DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), model_(new GridModel(this)), view_(new GridView(this)),
      indicator_(new RowIndicator(view_)), footer_(new GridFooter(view_, model_, this)) {
    view_->setVerticalHeader(indicator_);
    view_->setGridModel(model_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_, 1);
    layout->addWidget(footer_);

    QPalette pal = view_->palette();
    const QColor grey(238, 238, 238);
    pal.setColor(QPalette::Base, grey);
    pal.setColor(QPalette::Window, grey);
    pal.setColor(QPalette::Button, grey);
    view_->setPalette(pal);

    // setGridFont sets the row height from the font's height, and setTitleRowHeight then fixes the
    // header at 18 pixels per title level, so two levels give 36.
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(14);
    setGridFont(font);
    setTitleRowHeight(18);

    // The header's index is checked against the column list, so a click that is not on a column
    // emits nothing.
    connect(header(), &GridHeader::titleClicked, this, [this](int logical) {
        if (logical >= 0 && logical < columnCount())
            Q_EMIT titleClicked(column(logical).fieldName, logical);
    });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT rowDoubleClicked(index.row());
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { followView(current); });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DataGrid::selectionChanged);
    connect(model_, &GridModel::sortChanged, this, &DataGrid::refreshHeader);
    // A footer text that grows (a larger sum, a longer count) widens its column.
    view_->setMinimumWidths(
        [this](int logical) { return footer_->isHidden() ? 0 : footer_->requiredWidth(logical); });
    connect(model_, &GridModel::footerChanged, this, &DataGrid::scheduleFit);
    connect(view_, &GridView::columnsResizedByUser, this, &DataGrid::saveWidths);

    // While the dataset removes or resets rows the view moves its own current
    // index; that move must not be handed back to the dataset's cursor.
    auto changing = [this] { modelChanging_ = true; };
    // After rows are inserted or removed, the view's index is put back on the dataset's record,
    // because the view may have moved it on its own while the flag was set.
    auto done = [this] {
        modelChanging_ = false;
        if (db::Dataset* d = dataset())
            followDataset(d->recNo());
    };
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, changing);
    // A reset ends without followDataset; only hidden columns, header height and column fitting
    // are reapplied.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        modelChanging_ = false;
        applyVisibility();
    });
    connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this, changing);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, done);
    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this, changing);
    connect(model_, &QAbstractItemModel::rowsInserted, this, done);
}

DataGrid::~DataGrid() = default;

GridHeader* DataGrid::header() const {
    return static_cast<GridHeader*>(view_->horizontalHeader());
}

void DataGrid::setDataset(db::Dataset* dataset) {
    // All connections from the old dataset to this grid are dropped, so its cursor no longer moves
    // this grid's row.
    if (db::Dataset* old = model_->dataset())
        old->disconnect(this);
    model_->setDataset(dataset);
    if (dataset) {
        connect(dataset, &db::Dataset::currentChanged, this, &DataGrid::followDataset);
        followDataset(dataset->recNo());
    }
}

db::Dataset* DataGrid::dataset() const {
    return model_->dataset();
}

void DataGrid::setColumns(const QList<GridColumn>& columns) {
    // The widths as given are kept for resetColumnWidths before restoreWidths can replace them
    // with stored ones.
    designedWidths_.clear();
    for (const GridColumn& c : columns)
        designedWidths_.append(c.width);
    model_->setColumns(columns);
    restoreWidths();
    applyVisibility();
    if (db::Dataset* d = dataset())
        followDataset(d->recNo());
}

const QList<GridColumn>& DataGrid::columns() const {
    return model_->columns();
}

int DataGrid::columnCount() const {
    return model_->columnCount();
}

const GridColumn& DataGrid::column(int index) const {
    return model_->columns().at(index);
}

void DataGrid::setColumn(int index, const GridColumn& column) {
    // An index outside the columns is ignored; columnChanged lets the model announce the change to
    // its views.
    if (index < 0 || index >= columnCount())
        return;
    model_->column(index) = column;
    model_->columnChanged(index);
    applyVisibility();
}

int DataGrid::columnOfField(const QString& field) const {
    return model_->columnOfField(field);
}

void DataGrid::setColumnVisible(int index, bool visible) {
    // Nothing is done when the visibility already matches, which spares a refit of the columns.
    if (index < 0 || index >= columnCount() || column(index).visible == visible)
        return;
    model_->column(index).visible = visible;
    applyVisibility();
}

bool DataGrid::isColumnVisible(int index) const {
    return index >= 0 && index < columnCount() && column(index).visible;
}

void DataGrid::applyVisibility() {
    for (int c = 0; c < columnCount(); ++c)
        view_->setColumnHidden(c, !column(c).visible);
    header()->setFixedHeight(header()->levelHeight() * header()->levels());
    view_->fitColumns();
    header()->viewport()->update();
    footer_->update();
}

void DataGrid::refreshHeader() {
    header()->viewport()->update();
}

void DataGrid::setFooterText(int column, const QString& text) {
    if (column < 0 || column >= columnCount())
        return;
    model_->column(column).footerText = text;
    footer_->update();
}

QString DataGrid::footerText(int column) const {
    return column >= 0 && column < columnCount() ? this->column(column).footerText : QString();
}

void DataGrid::setFooterSum(int column, bool sum) {
    if (column < 0 || column >= columnCount())
        return;
    model_->column(column).footerSum = sum;
    model_->columnChanged(column);
}

void DataGrid::setFooterAlignment(int column, Qt::Alignment alignment) {
    if (column < 0 || column >= columnCount())
        return;
    model_->column(column).footerAlignment = alignment;
    footer_->update();
}

void DataGrid::setFooterColor(const QColor& color) {
    footer_->setColor(color);
}

QColor DataGrid::footerColor() const {
    return footer_->color();
}

void DataGrid::setFooterVisible(bool visible) {
    footer_->setVisible(visible);
}

bool DataGrid::isFooterVisible() const {
    return !footer_->isHidden();
}

QString DataGrid::footerDisplayText(int column) const {
    return model_->footerDisplayText(column);
}

double DataGrid::footerSum(int column) const {
    return model_->footerSum(column);
}

SortMarker DataGrid::sortMarker(int column) const {
    return model_->sortMarker(column);
}

void DataGrid::setRowColor(GridModel::RowColor color) {
    model_->setRowColor(std::move(color));
}

QList<int> DataGrid::selectedRows() const {
    // Overlapping selection ranges can name a row twice, and the set keeps it once; sorting then
    // gives ascending order. Ranges 2–4 and 3–5 yield 2, 3, 4, 5.
    QSet<int> rows;
    const QItemSelection selection = view_->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection)
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.insert(r);
    QList<int> out(rows.begin(), rows.end());
    std::sort(out.begin(), out.end());
    return out;
}

void DataGrid::selectRow(int row, bool add) {
    if (row < 0 || row >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(row, 0);
    // With add, the existing selection stays and this row joins it; otherwise only this row is
    // selected. Setting the current index also reaches followView, which moves the dataset.
    auto flags = QItemSelectionModel::Rows |
                 (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    view_->selectionModel()->setCurrentIndex(index, flags);
}

int DataGrid::currentRow() const {
    const QModelIndex current = view_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::setFieldKind(const QString& field, FieldKind kind) {
    // Field names are stored lowercased, so fieldKind finds them whatever their case; a field
    // never set reads as Auto.
    fieldKinds_.insert(field.toLower(), kind);
}

FieldKind DataGrid::fieldKind(const QString& field) const {
    return fieldKinds_.value(field.toLower(), FieldKind::Auto);
}

void DataGrid::setGridFont(const QFont& font) {
    setFont(font);
    view_->setFont(font);
    header()->setFont(font);
    indicator_->setFont(font);
    footer_->setFont(font);
    // The row height is the font's height plus 4, so a font 16 pixels high gives rows of 20.
    const int row = QFontMetrics(font).height() + 4;
    setRowHeight(row);
}

void DataGrid::setRowHeight(int pixels) {
    // The smallest section size is the row height but never more than 8: rows of 20 may shrink to
    // 8, and rows of 6 to 6.
    indicator_->setMinimumSectionSize(std::min(pixels, 8));
    indicator_->setDefaultSectionSize(pixels);
    footer_->setRowHeight(pixels);
}

int DataGrid::rowHeight() const {
    return indicator_->defaultSectionSize();
}

void DataGrid::setTitleRowHeight(int pixels) {
    header()->setLevelHeight(pixels);
    header()->setFixedHeight(pixels * header()->levels());
}

void DataGrid::setHint(const QString& text) {
    setToolTip(text);
    view_->setToolTip(text);
    view_->viewport()->setToolTip(text);
}

void DataGrid::scheduleFit() {
    // Sums change with every row; one fit after the burst is enough.
    if (fitPending_)
        return;
    // The zero-time timer runs once control returns to the event loop, so every footer change up
    // to then shares one fit. The flag is cleared before fitting, so a later change schedules a
    // new fit.
    fitPending_ = true;
    QTimer::singleShot(0, this, [this] {
        fitPending_ = false;
        view_->fitColumns();
        footer_->update();
    });
}

namespace {
const QString kWidthsKey = QStringLiteral("\\Software\\brimvale\\grids");
}

void DataGrid::setWidthsSettingName(const QString& name) {
    widthsName_ = name;
    restoreWidths();
}

// Stored as "field:width" pairs, so a changed column set takes only what
// still matches.
void DataGrid::saveWidths() const {
    // Without a name nothing is kept. Pairs look like "name:80,qty:40" and are taken from the
    // model's current widths.
    if (widthsName_.isEmpty())
        return;
    QStringList pairs;
    for (const GridColumn& c : columns())
        pairs.append(c.fieldName + QLatin1Char(':') + QString::number(c.width));
    SettingsStore::write(kWidthsKey, widthsName_, pairs.join(QLatin1Char(',')));
}

void DataGrid::restoreWidths() {
    if (widthsName_.isEmpty())
        return;
    const QString stored = SettingsStore::read(kWidthsKey, widthsName_);
    if (stored.isEmpty())
        return;
    QHash<QString, int> widths;
    // The width is read after the last colon, so a field name that holds a colon still parses. A
    // pair is skipped when it has no colon (colon -1), an empty name (colon 0), a non-number, or a
    // width of 0 or less. "qty:40" gives colon 3 and width 40.
    for (const QString& pair : stored.split(QLatin1Char(','))) {
        const qsizetype colon = pair.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const int w = pair.mid(colon + 1).toInt(&ok);
        if (colon > 0 && ok && w > 0)
            widths.insert(pair.left(colon).toLower(), w);
    }
    // Names match without regard to case. A column with no stored pair keeps its width, and a
    // stored pair with no column is ignored.
    for (int c = 0; c < columnCount(); ++c) {
        const auto it = widths.constFind(column(c).fieldName.toLower());
        if (it != widths.constEnd())
            model_->column(c).width = *it;
    }
    view_->fitColumns();
    footer_->update();
}

void DataGrid::resetColumnWidths() {
    // Only columns that have a designed width are reset. Writing an empty string makes the next
    // restoreWidths return at once, so nothing stored overrides these widths.
    for (int c = 0; c < columnCount() && c < designedWidths_.size(); ++c)
        model_->column(c).width = designedWidths_.at(c);
    if (!widthsName_.isEmpty())
        SettingsStore::write(kWidthsKey, widthsName_, QString());
    view_->fitColumns();
    footer_->update();
}

void DataGrid::followDataset(int row) {
    // Re-entry is blocked here. setCurrentIndex below emits currentRowChanged, and while syncing_
    // is set, followView only updates the indicator and does not move the dataset back.
    if (syncing_ || modelChanging_)
        return;
    syncing_ = true;
    indicator_->setCurrentRow(row);
    // A row outside the model, such as -1 when the dataset has no current record, clears the
    // selection instead of pointing at a row.
    if (row < 0 || row >= model_->rowCount()) {
        view_->selectionModel()->clear();
    } else {
        const QModelIndex index = model_->index(row, 0);
        view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        view_->scrollTo(index);
    }
    syncing_ = false;
}

void DataGrid::followView(const QModelIndex& current) {
    // The indicator is updated before the guards, so its mark moves even while syncing or when
    // there is no current index (-1).
    indicator_->setCurrentRow(current.isValid() ? current.row() : -1);
    if (syncing_ || modelChanging_ || !current.isValid())
        return;
    db::Dataset* d = dataset();
    // The cursor moves only when it differs from the view's row. Setting syncing_ around moveTo
    // makes the dataset's resulting currentChanged return early in followDataset.
    if (!d || d->recNo() == current.row())
        return;
    syncing_ = true;
    d->moveTo(current.row());
    syncing_ = false;
}

} // namespace tolvi::grid
