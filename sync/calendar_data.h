#pragma once

#include <QByteArray>

// Whether two iCalendar texts say the same: a server may store what it was sent folded
// differently, with other line ends or with the properties of a component in another order.
bool sameCalendarData(const QByteArray& first, const QByteArray& second);
