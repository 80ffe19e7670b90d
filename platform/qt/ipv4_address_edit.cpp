/*
 * Builds one address edit from four QLineEdit fields separated by point labels inside a sunken
 * frame. Only the first field is reachable by Tab, and the frame hands its focus to that field.
 * Each field takes only a number from 0 to 255 of up to three digits. The frame filters its
 * fields' key presses to move between them, and a third typed digit jumps to the next field with
 * its text selected.
 */
#include "platform/qt/ipv4_address_edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tamblor {

Ipv4AddressEdit::Ipv4AddressEdit(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    // Values above 255 cannot be typed at all.
    static const QRegularExpression kOctet(QStringLiteral("^(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])?$"));
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (i > 0) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setBackgroundRole(QPalette::Base);
            layout->addWidget(dot);
        }
        auto* field = new QLineEdit(this);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setMaxLength(3);
        field->setValidator(new QRegularExpressionValidator(kOctet, field));
        // Later fields take focus only by click or by the moves in eventFilter, so Tab treats the
        // four fields as one stop.
        field->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            // Only textEdited triggers the jump, so setAddress filling in three digits does not
            // move focus; the last field never jumps.
            if (text.size() == 3 && i + 1 < fields_.size()) focusField(static_cast<int>(i) + 1, true);
        });
        fields_[i] = field;
        layout->addWidget(field, 1);
    }
    // Focus given to the frame goes to the first field.
    setFocusProxy(fields_[0]);
}

uint32_t Ipv4AddressEdit::address() const {
    uint32_t value = 0;
    // Each field shifts in one byte: "192", "168", "0", "1" gives 0xC0A80001. An empty field adds
    // 0, since toUInt returns 0 for empty text.
    for (const QLineEdit* field : fields_) value = (value << 8) | (field->text().toUInt() & 0xFFu);
    return value;
}

void Ipv4AddressEdit::setAddress(uint32_t hostOrderAddress) {
    for (size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(QString::number((hostOrderAddress >> (24 - 8 * i)) & 0xFFu));
}

void Ipv4AddressEdit::clear() {
    for (QLineEdit* field : fields_) field->clear();
}

QString Ipv4AddressEdit::text() const {
    QStringList parts;
    for (const QLineEdit* field : fields_) parts << field->text();
    return parts.join(QLatin1Char('.'));
}

void Ipv4AddressEdit::setTabStop(bool tabStop) { fields_[0]->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

int Ipv4AddressEdit::indexOf(QObject* field) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i] == field) return static_cast<int>(i);
    return -1;
}

void Ipv4AddressEdit::focusField(int index, bool selectAll) {
    QLineEdit* field = fields_[static_cast<size_t>(index)];
    field->setFocus(Qt::OtherFocusReason);
    if (selectAll)
        field->selectAll();
    else
        field->end(false);
}

bool Ipv4AddressEdit::eventFilter(QObject* watched, QEvent* event) {
    const int index = indexOf(watched);
    // Only key presses on the four fields are handled here; everything else goes to the base
    // filter.
    if (index < 0 || event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QLineEdit* field = fields_[static_cast<size_t>(index)];
    switch (key->key()) {
    case Qt::Key_Period:
    case Qt::Key_Space:
        // A point or blank is always consumed, so it never reaches the field's text. It moves on
        // only from a non-empty field before the last.
        if (index < 3 && !field->text().isEmpty()) focusField(index + 1, true);
        return true;
    case Qt::Key_Backspace:
        // Backspace at the start of a field with no selection moves to the end of the previous
        // field instead of deleting; with a selection it deletes as usual.
        if (index > 0 && field->cursorPosition() == 0 && !field->hasSelectedText()) {
            focusField(index - 1, false);
            return true;
        }
        break;
    case Qt::Key_Left:
        if (index > 0 && field->cursorPosition() == 0) {
            focusField(index - 1, false);
            return true;
        }
        break;
    case Qt::Key_Right:
        // Right at the end of a field moves to the next one with its text selected, so typing
        // replaces that text.
        if (index < 3 && field->cursorPosition() == field->text().size()) {
            focusField(index + 1, true);
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace tamblor
