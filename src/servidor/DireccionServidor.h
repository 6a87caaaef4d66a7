#pragma once
// The application server's base address, a setting every request starts from.

#include <QString>

// Scheme and host, no trailing "/".
QString url_global();
// Trailing "/" and surrounding blanks are dropped.
void setUrlGlobal(const QString &url);
