#pragma once

#include <string>
#include <sys/types.h>

// Every system error that a user may see, as a Russian phrase that fits after "Не удаётся
// записать файл "X": ". An error without a phrase of its own is told by its number.
std::string systemErrorText(int error);

// Why a directory entry that is not a regular file (a folder, a pipe, a device) cannot serve as
// one, from the file type bits of its st_mode.
std::string notRegularFileText(mode_t mode);
