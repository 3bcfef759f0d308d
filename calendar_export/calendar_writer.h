#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

struct CalendarExport;

// The iCalendar writer (exportCalendar), in a module of its own that is loaded at the first
// export: linked into import, libical would be loaded and its symbols bound at every start, for
// an export that most starts never make.
class CalendarWriter {
public:
    virtual ~CalendarWriter() = default;
    virtual QByteArray write(const CalendarExport& request) = 0;
};

#define SMENOGRAD_CALENDAR_WRITER_IID "smenograd.CalendarWriter/1"
Q_DECLARE_INTERFACE(CalendarWriter, SMENOGRAD_CALENDAR_WRITER_IID)

// The module in the given folder, loaded once and kept; throws PlatformError naming it when it
// is missing or is not the calendar module.
CalendarWriter& calendarWriterModule(const QString& folder);
