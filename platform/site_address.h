#pragma once

#include <QString>

// The maker's web address, opened by the link labels of both windows.
QString SiteAddress();
// What the link labels show: the address's host name.
QString SiteHostName();
