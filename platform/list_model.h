#pragma once
// A report-style list view without a toolkit: rows of cell texts with an
// image, a 32-bit item value and a selected flag. The engine drives it as a
// list view control; the Qt host mirrors it through ListModelObserver.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tamblor {

enum class ColumnAlignment { Left, Center, Right };

struct ListColumn {
    std::string heading;
    ColumnAlignment alignment = ColumnAlignment::Left;
    int width = 100;  // pixels
};

class ListModelObserver {
public:
    virtual ~ListModelObserver() = default;
    virtual void columnsChanged() = 0;
    virtual void rowInserted(int row) = 0;
    virtual void rowRemoved(int row) = 0;
    virtual void allRowsRemoved() = 0;
    virtual void rowChanged(int row) = 0;  // texts or image
    virtual void rowsReordered() = 0;
    virtual void selectionChanged(int row, bool selected) = 0;
};

class ListModel {
public:
    static constexpr int kNoImage = -1;

    // Called before a row's selected state changes; the handler may change
    // other lists' selections but never vetoes the change.
    using ItemChangingHandler = std::function<void(int row)>;

    void insertColumn(ListColumn column);
    [[nodiscard]] const std::vector<ListColumn>& columns() const { return columns_; }

    [[nodiscard]] int rowCount() const { return static_cast<int>(rows_.size()); }
    // Inserts at `position` (clamped to the end), renumbering the rows after it.
    int insertRow(int position, std::string_view firstText, int image, uint32_t itemValue);
    void deleteRow(int row);
    void deleteAllRows();

    void setCell(int row, int column, std::string_view text);
    [[nodiscard]] const std::string& cell(int row, int column) const;
    [[nodiscard]] int image(int row) const;
    void setImage(int row, int image);
    [[nodiscard]] uint32_t itemValue(int row) const;
    void setItemValue(int row, uint32_t value);
    // Gives every row its position as item value.
    void numberItemValuesByPosition();
    [[nodiscard]] int findItemValue(uint32_t value) const;  // -1 if none

    [[nodiscard]] bool isSelected(int row) const;
    void setSelected(int row, bool selected);
    [[nodiscard]] int selectedCount() const;
    [[nodiscard]] int firstSelected() const;  // -1 if none
    [[nodiscard]] std::vector<int> selectedRows() const;  // ascending

    // Orders rows by a comparison of their item values (<0, 0, >0); equal
    // rows keep their order.
    void sort(const std::function<int(uint32_t, uint32_t)>& compare);

    void setItemChangingHandler(ItemChangingHandler handler) { itemChanging_ = std::move(handler); }
    void setObserver(ListModelObserver* observer) { observer_ = observer; }

private:
    struct Row {
        std::vector<std::string> cells;
        int image = kNoImage;
        uint32_t itemValue = 0;
        bool selected = false;
    };
    [[nodiscard]] bool valid(int row) const { return row >= 0 && row < rowCount(); }

    std::vector<ListColumn> columns_;
    std::vector<Row> rows_;
    ItemChangingHandler itemChanging_;
    std::vector<int> announcing_;  // rows whose change is being announced
    ListModelObserver* observer_ = nullptr;
};

}  // namespace tamblor
