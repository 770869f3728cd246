/*
 * QStringLiteral pastes a prefix onto each macro, so the build must define both as plain quoted
 * literals.
 */
#include "ui/main_window/addresses.h"

QString WebsiteAddress() {
  return QStringLiteral(QELVARO_WEBSITE_URL);
}

QString ContactMailAddress() {
  return QStringLiteral(QELVARO_CONTACT_MAIL);
}

QUrl WebsiteUrl() {
  return QUrl(WebsiteAddress());
}

QUrl ContactMailUrl() {
  return QUrl(QStringLiteral("mailto:") + ContactMailAddress());
}
