#pragma once

#include <string_view>

// The two integers that the programs share, in the user's settings
// (QSettings native format, organisation "Pelvarix", application "smenograd").
// Each access opens the settings afresh, so that each program sees the other's writes.
namespace Settings {

// Missing key or value, empty text, text that is not a decimal integer: the default.
// A value that is not text throws StoreError.
int readInteger(std::string_view section, std::string_view name, int defaultValue);
// Stores the decimal text; throws StoreError when the settings cannot be written.
void writeInteger(std::string_view section, std::string_view name, int value);

// The viewer's selected list position, "index" in section "index".
int readSelectedIndex();
void writeSelectedIndex(int position);

// The launch handshake, "novoplan" in section "novoplan".
int readHandshake();
void writeHandshake(int value);
// Reads (default 0), adds 1 and writes the sum.
void raiseHandshake();

} // namespace Settings
