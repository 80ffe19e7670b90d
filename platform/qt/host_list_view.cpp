/*
 * Adapts a ListModel to Qt's item views and keeps a QTreeView's selection matched to the model's
 * selected flags. ListTableModel registers itself as the model's observer and turns each model
 * notice into the matching Qt model signal. It keeps row and column counts in its own fields, so
 * Qt sees a change only between the begin and end calls. Every notice that moves rows is wrapped
 * in rowsRearranging and rowsRearranged: HostListView sets copying_ on the first, ignores the
 * selection changes Qt makes meanwhile, and on the second copies the whole selection from the
 * model. User selections flow the other way, into ListModel::setSelected.
 */
#include "platform/qt/host_list_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <set>

#include "platform/qt/qt_images.h"
#include "platform/qt/qt_text.h"

namespace tamblor {

namespace {

// Left and any value not listed fall through to left alignment; every case is vertically centred.
Qt::Alignment ToQt(ColumnAlignment alignment) {
    switch (alignment) {
    case ColumnAlignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Flattens the selection's ranges into distinct row numbers, so a row covered by several ranges is
// reported once.
std::set<int> RowsOf(const QItemSelection& selection) {
    std::set<int> rows;
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row) rows.insert(row);
    return rows;
}

}  // namespace

// Starts with the model's present row and column counts and loads the two status icons once, then
// registers as the model's observer. The destructor unregisters, so the model must outlive the
// adapter.
ListTableModel::ListTableModel(ListModel& model, QObject* parent)
    : QAbstractTableModel(parent),
      model_(model),
      shownRows_(model.rowCount()),
      shownColumns_(static_cast<int>(model.columns().size())),
      statusImages_{StatusImage(0), StatusImage(1)} {
    model_.setObserver(this);
}

ListTableModel::~ListTableModel() { model_.setObserver(nullptr); }

int ListTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int ListTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownColumns_; }

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the model itself, not shownRows_: the model changes before the
    // observer hears of it, so Qt may ask for a row that is already gone, which yields an empty
    // value.
    if (!index.isValid() || index.row() >= model_.rowCount()) return {};
    switch (role) {
    case Qt::DisplayRole: return ToQString(model_.cell(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        return static_cast<int>(ToQt(model_.columns()[static_cast<size_t>(index.column())].alignment));
    case Qt::DecorationRole: {
        const int image = model_.image(index.row());
        // Only column 0 carries the status image, and only for image 0 or 1; -1 or any other
        // number shows none.
        if (index.column() == 0 && image >= 0 && image < static_cast<int>(statusImages_.size()))
            return statusImages_[static_cast<size_t>(image)];
        return {};
    }
    default: return {};
    }
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(model_.columns().size()))
        return {};
    const ListColumn& column = model_.columns()[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) return ToQString(column.heading);
    if (role == Qt::TextAlignmentRole) return static_cast<int>(ToQt(column.alignment));
    return {};
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Column changes reset the whole model. rowsRearranging comes first so the selection clearing done
// by the reset is not written back to the model. columnsReset lets the view reapply the widths,
// and rowsRearranged then restores the selection from the model.
void ListTableModel::columnsChanged() {
    emit rowsRearranging();
    beginResetModel();
    shownRows_ = model_.rowCount();
    shownColumns_ = static_cast<int>(model_.columns().size());
    endResetModel();
    emit columnsReset();
    emit rowsRearranged();
}

void ListTableModel::rowInserted(int row) {
    emit rowsRearranging();
    // The model already holds the new row, so only the shown count is raised between the begin and
    // end calls; inserting at 2 in a 5-row list makes Qt renumber old rows 2 to 4 as 3 to 5.
    beginInsertRows({}, row, row);
    ++shownRows_;
    endInsertRows();
    // A row inserted inside a selected range would be taken into it.
    emit rowsRearranged();
}

void ListTableModel::rowRemoved(int row) {
    // Qt drops the removed row's selection and may report it; by then the
    // model's row of that number is another one.
    emit rowsRearranging();
    beginRemoveRows({}, row, row);
    --shownRows_;
    endRemoveRows();
    emit rowsRearranged();
}

void ListTableModel::allRowsRemoved() {
    emit rowsRearranging();
    beginResetModel();
    shownRows_ = 0;
    endResetModel();
    emit rowsRearranged();
}

void ListTableModel::rowChanged(int row) {
    // Repaints every column of the row; with no columns there is no valid index range, so nothing
    // is sent.
    if (shownColumns_ > 0) emit dataChanged(index(row, 0), index(row, shownColumns_ - 1));
}

void ListTableModel::rowsReordered() {
    emit rowsRearranging();
    // The row count is unchanged, so an empty layout change is enough to make Qt re-read every
    // cell; the selection is then copied anew because rows now hold other items.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
    emit rowsRearranged();
}

void ListTableModel::selectionChanged(int row, bool selected) { emit rowSelectionChanged(row, selected); }

// Set up as a flat, read-only table that selects whole rows and allows several at once; heading
// clicks go out as headingClicked.
HostListView::HostListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);  // the logic sorts, on heading clicks
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &HostListView::headingClicked);
}

HostListView::~HostListView() { unbind(); }

// Any earlier adapter is dropped first. The selection model exists only after setModel, so its
// connection follows that call; widths and the selection are copied from the model last.
void HostListView::bind(ListModel& model) {
    unbind();
    adapter_ = std::make_unique<ListTableModel>(model);
    setModel(adapter_.get());
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &HostListView::viewSelectionChanged);
    connect(adapter_.get(), &ListTableModel::rowSelectionChanged, this, &HostListView::modelSelectionChanged);
    // Set here and cleared only in finishRearranging, so every view selection change in between is
    // ignored.
    connect(adapter_.get(), &ListTableModel::rowsRearranging, this, [this] { copying_ = true; });
    connect(adapter_.get(), &ListTableModel::rowsRearranged, this, &HostListView::finishRearranging);
    connect(adapter_.get(), &ListTableModel::columnsReset, this, &HostListView::applyColumnWidths);
    applyColumnWidths();
    copySelectionFromModel();
}

// setModel does not delete the old selection model, so it is deleted here, before the adapter it
// refers to.
void HostListView::unbind() {
    if (!adapter_) return;
    QItemSelectionModel* old = selectionModel();
    setModel(nullptr);
    delete old;
    adapter_.reset();
}

void HostListView::applyColumnWidths() {
    if (!adapter_) return;
    const auto& columns = adapter_->source().columns();
    for (size_t i = 0; i < columns.size(); ++i) header()->resizeSection(static_cast<int>(i), columns[i].width);
}

void HostListView::copySelectionFromModel() {
    if (!adapter_) return;
    // Held while selecting so the view's own selectionChanged signal is not written back into the
    // model; the rollback restores the previous value on return.
    const QScopedValueRollback guard(copying_, true);
    const int columns = adapter_->columnCount();
    QItemSelection selection;
    if (columns > 0)
        for (int row : adapter_->source().selectedRows())
            selection.select(adapter_->index(row, 0), adapter_->index(row, columns - 1));
    // ClearAndSelect with an empty selection clears the view, so rows the model no longer marks
    // are deselected as well.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void HostListView::finishRearranging() {
    // The rollback inside copySelectionFromModel leaves copying_ true as rowsRearranging set it,
    // so it is cleared only after the copy.
    copySelectionFromModel();
    copying_ = false;
}

// Each reported row is checked again against the current view selection before the model is told.
// Afterwards, any row where model and view still differ makes the view take the model's whole
// selection.
void HostListView::viewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (copying_ || !adapter_) return;
    // The model's item-changing handler may change this list and others
    // while the change is applied; only what the view still shows counts.
    ListModel& model = adapter_->source();
    for (int row : RowsOf(deselected))
        if (!selectionModel()->isRowSelected(row)) model.setSelected(row, false);
    for (int row : RowsOf(selected))
        if (selectionModel()->isRowSelected(row)) model.setSelected(row, true);
    // Bounded by both counts, because the model may hold more or fewer rows than Qt has been told
    // of.
    for (int row = 0; row < model.rowCount() && row < adapter_->rowCount(); ++row) {
        if (model.isSelected(row) != selectionModel()->isRowSelected(row)) {
            copySelectionFromModel();
            break;
        }
    }
}

void HostListView::modelSelectionChanged(int row, bool selected) {
    // Notices for rows Qt has not been shown, or with no columns to select, are dropped. A row
    // already in the wanted state is left alone, so nothing is echoed back.
    if (!adapter_ || row < 0 || row >= adapter_->rowCount() || adapter_->columnCount() == 0) return;
    if (selectionModel()->isRowSelected(row) == selected) return;
    const QScopedValueRollback guard(copying_, true);
    selectionModel()->select(adapter_->index(row, 0), (selected ? QItemSelectionModel::Select
                                                                : QItemSelectionModel::Deselect) |
                                                          QItemSelectionModel::Rows);
}

void HostListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // A double click delivers one more release after it; that release is swallowed so the second
    // click does not also emit rowClicked.
    if (releaseEndsDoubleClick_) {
        releaseEndsDoubleClick_ = false;
        return;
    }
    // indexAt gives an invalid index over empty space, whose row is -1.
    emit rowClicked(indexAt(event->position().toPoint()).row());
}

void HostListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    releaseEndsDoubleClick_ = true;
    emit rowDoubleClicked(indexAt(event->position().toPoint()).row());
}

}  // namespace tamblor
