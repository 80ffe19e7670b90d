#pragma once
// The IPv4 address control: four fields of 0 to 255 in one frame, one tab
// stop. '.' or a blank moves to the next field, as does a third digit.
#include <QFrame>
#include <array>
#include <cstdint>

class QLineEdit;

namespace tamblor {

class Ipv4AddressEdit final : public QFrame {
    Q_OBJECT
public:
    explicit Ipv4AddressEdit(QWidget* parent = nullptr);

    // Host order, first field in the highest byte; empty fields read as 0.
    [[nodiscard]] uint32_t address() const;
    void setAddress(uint32_t hostOrderAddress);
    void clear();
    // The four field texts joined by points; "..." while all are empty.
    [[nodiscard]] QString text() const;
    // Fields 0 to 3, for keyboard tests.
    [[nodiscard]] QLineEdit* field(int index) const { return fields_[static_cast<size_t>(index)]; }
    // The policy of the control's one tab stop (its first field).
    void setTabStop(bool tabStop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] int indexOf(QObject* field) const;
    void focusField(int index, bool selectAll);

    std::array<QLineEdit*, 4> fields_{};
};

}  // namespace tamblor
