#pragma once

#include "qt_text.h"

#include <QDate>
#include <QString>
#include <store/dates.h>

// Qt's dates and date fields in the store's text form of a date.
inline QString dateText(QDate date) {
    return toQString(dateText(date.year(), date.month(), date.day()));
}

inline QString dateFieldFormat() {
    return toQString(kDatePattern);
}
