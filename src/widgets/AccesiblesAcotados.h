#pragma once
// What assistive technology reads of scroll areas, list views and tool
// buttons. They read as Qt reads them, and every question about a child, row
// or column that is not there (an index a client still holds after a scroll
// bar hid or the list got shorter, a tool button's menu that is not one of its
// children) is answered as about nothing, never by reading past the end.

#include <QString>

class QAccessibleInterface;
class QObject;

namespace accesiblesAcotados {

// For an accessibility factory: the interface of `objeto` when `clase` is the
// class Qt would serve with its scroll-area, list-view or tool-button
// interface, else none.
QAccessibleInterface *interfazPara(const QString &clase, QObject *objeto);

}  // namespace accesiblesAcotados
