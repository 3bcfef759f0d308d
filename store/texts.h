#pragma once

#include <QString>
#include <QStringList>

// Texts that both programs show.
inline const QString kLimitMessage = QStringLiteral(
    "Количество расписаний достигло предела (30 штук) - удалите ненужные расписания.");
inline const QString kFirstRunMessage = QStringLiteral(
    "Файл с индексами расписаний не найден! Это может произойти, если вы запустили программу "
    "впервые. Сейчас будет создан новый файл с индексами расписаний.");
QString MissingScheduleMessage(const QString& scheduleName);

// Month names, January first.
const QStringList& MonthNames();
