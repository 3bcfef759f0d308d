#pragma once

#include <QString>
#include <store/colors.h>
#include <support/pixels.h>
#include <support/print_qstring.h>
#include <support/schedules.h>
