#pragma once

#include <QByteArray>
#include <QString>

// Names are Unicode in memory and Windows-1251 bytes in the files.
// A character that Windows-1251 lacks becomes '?'.
QByteArray ToCp1251(const QString& text);
QString FromCp1251(const QByteArray& bytes);

// The text encoded and cut to at most maxBytes bytes.
QByteArray EncodeCut(const QString& text, int maxBytes);
// What will be stored, back as Unicode: the text after encoding and cutting.
QString StoredForm(const QString& text, int maxBytes);
