#pragma once

#include <QString>
#include <stdexcept>

// A platform failure: a file that cannot be opened, a damaged record, a settings value of the
// wrong kind, a date that does not exist. Caught once at the event boundary and shown in the
// error box; the message is Russian and names the file or value.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    const QString& message() const { return text; }

private:
    QString text;
};
