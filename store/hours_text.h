#pragma once

#include <string>

// Hours as the windows show them, short and exact to the minute: "504 ч", with decimals after a
// comma only where there are some ("171,5 ч", "7,25 ч"), and in hours and minutes where decimals
// would not end ("7 ч 20 мин"). For hours of zero or more.
std::string hoursText(double hours);
