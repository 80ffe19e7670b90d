/*
 * Keeps a list view's columns and rows in plain vectors and tells an optional observer about each
 * change after it is made, so that a host view can mirror the model. Rows are addressed by
 * position. Every method that takes a row index ignores an index out of range, and the readers
 * then return an empty text, kNoImage or 0. Selection changes go through setSelected, which calls
 * the item-changing handler first and then checks the row again, because the handler may have
 * changed this list. sort reorders the rows by item value and sends the observer a single
 * reordering notice.
 */
#include "platform/list_model.h"

#include <algorithm>

namespace tamblor {

namespace {
// cell() returns this by reference for a missing cell, so it must outlive every caller's
// reference, which a namespace-scope constant does.
const std::string kEmpty;
}

void ListModel::insertColumn(ListColumn column) {
    columns_.push_back(std::move(column));
    // Every existing row grows to the new column count, so each row holds a cell for every index
    // below columns().size().
    for (auto& row : rows_) row.cells.resize(columns_.size());
    if (observer_) observer_->columnsChanged();
}

int ListModel::insertRow(int position, std::string_view firstText, int image, uint32_t itemValue) {
    // The observer and the caller get the clamped position: with 3 rows, position 7 becomes 3 (an
    // append) and -2 becomes 0.
    position = std::clamp(position, 0, rowCount());
    Row row;
    // Always at least one cell, so that the first text has a place even before any column exists.
    row.cells.resize(std::max<size_t>(columns_.size(), 1));
    row.cells[0] = std::string(firstText);
    row.image = image;
    row.itemValue = itemValue;
    rows_.insert(rows_.begin() + position, std::move(row));
    if (observer_) observer_->rowInserted(position);
    return position;
}

void ListModel::deleteRow(int row) {
    if (!valid(row)) return;
    rows_.erase(rows_.begin() + row);
    if (observer_) observer_->rowRemoved(row);
}

void ListModel::deleteAllRows() {
    rows_.clear();
    if (observer_) observer_->allRowsRemoved();
}

void ListModel::setCell(int row, int column, std::string_view text) {
    if (!valid(row) || column < 0) return;
    auto& cells = rows_[row].cells;
    // A column beyond the defined ones grows this row alone, and cell() reads it back afterwards.
    if (static_cast<size_t>(column) >= cells.size()) cells.resize(column + 1);
    cells[column] = std::string(text);
    if (observer_) observer_->rowChanged(row);
}

const std::string& ListModel::cell(int row, int column) const {
    if (!valid(row) || column < 0 || static_cast<size_t>(column) >= rows_[row].cells.size()) return kEmpty;
    return rows_[row].cells[column];
}

int ListModel::image(int row) const { return valid(row) ? rows_[row].image : kNoImage; }

void ListModel::setImage(int row, int image) {
    if (!valid(row)) return;
    rows_[row].image = image;
    if (observer_) observer_->rowChanged(row);
}

uint32_t ListModel::itemValue(int row) const { return valid(row) ? rows_[row].itemValue : 0; }

void ListModel::setItemValue(int row, uint32_t value) {
    // The observer is not told: its rowChanged covers texts and images only.
    if (valid(row)) rows_[row].itemValue = value;
}

void ListModel::numberItemValuesByPosition() {
    // Until rows move, findItemValue(i) returns i.
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i].itemValue = static_cast<uint32_t>(i);
}

int ListModel::findItemValue(uint32_t value) const {
    for (int i = 0; i < rowCount(); ++i)
        if (rows_[i].itemValue == value) return i;
    return -1;
}

bool ListModel::isSelected(int row) const { return valid(row) && rows_[row].selected; }

void ListModel::setSelected(int row, bool selected) {
    if (!valid(row) || rows_[row].selected == selected) return;
    // A handler that changes this very row again while its change is being
    // announced would otherwise announce it forever (two lists clearing
    // each other's selections).
    const bool announcing = std::find(announcing_.begin(), announcing_.end(), row) != announcing_.end();
    // announcing_ works as a stack. A nested call for a row already being announced skips the
    // handler but still applies the change below.
    if (itemChanging_ && !announcing) {
        announcing_.push_back(row);
        itemChanging_(row);
        announcing_.pop_back();
    }
    // The handler may have removed rows of this list in the meantime.
    if (!valid(row) || rows_[row].selected == selected) return;
    rows_[row].selected = selected;
    if (observer_) observer_->selectionChanged(row, selected);
}

int ListModel::selectedCount() const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.selected; }));
}

int ListModel::firstSelected() const {
    for (int i = 0; i < rowCount(); ++i)
        if (rows_[i].selected) return i;
    return -1;
}

std::vector<int> ListModel::selectedRows() const {
    std::vector<int> result;
    for (int i = 0; i < rowCount(); ++i)
        if (rows_[i].selected) result.push_back(i);
    return result;
}

void ListModel::sort(const std::function<int(uint32_t, uint32_t)>& compare) {
    // The comparison may look rows up by item value, so the rows stay where
    // they are until the order is known.
    std::vector<size_t> order(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // stable_sort keeps equal rows in their current order, as the header promises.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return compare(rows_[a].itemValue, rows_[b].itemValue) < 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (size_t i : order) sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
    // A single notice for the whole new order, rather than one per row moved.
    if (observer_) observer_->rowsReordered();
}

}  // namespace tamblor
