/*
 * Takes the address from a macro at compile time and parses the host out of it.
 */
#include "site_address.h"

#include <QUrl>

QString SiteAddress() {
    return QStringLiteral(SMENOGRAD_SITE_ADDRESS);
}

QString siteHostName() {
    return QUrl(SiteAddress()).host();
}
