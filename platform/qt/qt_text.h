#pragma once
// The engine's texts are single-byte: one character per byte, as the
// switches and their tool keep them. Latin-1 maps every byte to one
// character and back, so a text shown is read back unchanged.
#include <QString>
#include <string>
#include <string_view>

namespace tamblor {

[[nodiscard]] inline QString ToQString(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string FromQString(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace tamblor
