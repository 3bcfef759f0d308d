#pragma once

#include <QString>
#include <QStringList>

// Texts that both programs show.
// The programs' name: the viewer's caption and the message box caption of the editor and the
// import program.
inline const QString kProgramName = QStringLiteral("Сменоград");
inline const QString kLimitMessage = QStringLiteral(
    "Количество расписаний достигло предела (30 штук) - удалите ненужные расписания.");
inline const QString kFirstRunMessage = QStringLiteral(
    "Файл с индексами расписаний не найден! Это может произойти, если вы запустили программу "
    "впервые. Сейчас будет создан новый файл с индексами расписаний.");
QString MissingScheduleMessage(const QString& scheduleName);

// Month names, January first.
const QStringList& MonthNames();
