#pragma once
// A ListModel shown in a QTreeView: the table adapter, and the view that
// keeps its selection and the model's selected flags in step both ways.
#include <QAbstractTableModel>
#include <QIcon>
#include <QTreeView>
#include <array>
#include <memory>

#include "platform/list_model.h"

class QItemSelection;

namespace tamblor {

class ListTableModel final : public QAbstractTableModel, public ListModelObserver {
    Q_OBJECT
public:
    explicit ListTableModel(ListModel& model, QObject* parent = nullptr);
    ~ListTableModel() override;

    [[nodiscard]] ListModel& source() const { return model_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void columnsReset();
    void rowSelectionChanged(int row, bool selected);
    // Rows come, go or move: until rowsRearranged the view's own selection
    // changes are the view's bookkeeping, not the user's; then the view
    // copies the whole selection from the model.
    void rowsRearranging();
    void rowsRearranged();

private:
    void columnsChanged() override;
    void rowInserted(int row) override;
    void rowRemoved(int row) override;
    void allRowsRemoved() override;
    void rowChanged(int row) override;
    void rowsReordered() override;
    void selectionChanged(int row, bool selected) override;

    ListModel& model_;
    // What the Qt side has been told: the model has already changed when
    // its observer hears of it.
    int shownRows_ = 0;
    int shownColumns_ = 0;
    std::array<QIcon, 2> statusImages_;
};

class HostListView final : public QTreeView {
    Q_OBJECT
public:
    explicit HostListView(QWidget* parent = nullptr);
    ~HostListView() override;

    void bind(ListModel& model);
    void unbind();
    [[nodiscard]] ListTableModel* adapter() const { return adapter_.get(); }

signals:
    void rowClicked(int row);  // -1: no row under the mouse
    void rowDoubleClicked(int row);
    void headingClicked(int column);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyColumnWidths();
    void copySelectionFromModel();
    void finishRearranging();
    void viewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void modelSelectionChanged(int row, bool selected);

    std::unique_ptr<ListTableModel> adapter_;
    bool copying_ = false;
    bool releaseEndsDoubleClick_ = false;
};

}  // namespace tamblor
