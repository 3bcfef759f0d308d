// The module that calendarWriterModule loads: the only code of the programs that links libical.
#include "calendar_writer.h"
#include "ics_export.h"

#include <QObject>

class CalendarWriterModule : public QObject, public CalendarWriter {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SMENOGRAD_CALENDAR_WRITER_IID)
    Q_INTERFACES(CalendarWriter)

public:
    QByteArray write(const CalendarExport& request) override { return exportCalendar(request); }
};

#include "calendar_writer_module.moc"
