#pragma once

#include <QString>

// The maker's web address, opened by the viewer's link labels.
QString SiteAddress();
// What the link labels show: the address's host name.
QString siteHostName();
