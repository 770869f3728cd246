// The two addresses fixed when the program is built: the website (the advert line and the
// About window's web link) and the contact mail address (the About window's mail link).
#pragma once

#include <QString>
#include <QUrl>

QString WebsiteAddress();
QString ContactMailAddress();

// What the links hand to the desktop: the website itself, and "mailto:" with the address.
QUrl WebsiteUrl();
QUrl ContactMailUrl();
