#pragma once

#include <QString>

// The two integers that the programs share, in the user's settings
// (QSettings native format, organisation "Pelvarix", application "smenograd").
// Each access opens the settings afresh, so that each program sees the other's writes.
namespace Settings {

// Missing key or value, empty text, text that is not a decimal integer: the default.
// A value that is not text throws StoreError.
int ReadInteger(const QString& section, const QString& name, int defaultValue);
// Stores the decimal text; throws StoreError when the settings cannot be written.
void WriteInteger(const QString& section, const QString& name, int value);

// The viewer's selected list position, "index" in section "index".
int ReadSelectedIndex();
void WriteSelectedIndex(int position);

// The launch handshake, "novoplan" in section "novoplan".
int ReadHandshake();
void WriteHandshake(int value);
// Reads (default 0), adds 1 and writes the sum.
void RaiseHandshake();

} // namespace Settings
