#include "site_address.h"

#include <QUrl>

QString SiteAddress() {
    return QStringLiteral(SMENOGRAD_SITE_ADDRESS);
}

QString SiteHostName() {
    return QUrl(SiteAddress()).host();
}
