/*
 * Ties each custom cursor slot to its cursor name, so the setters can show it by number.
 */
#include "core/cursors.h"

TPertCurSor::TPertCurSor()
{
    platform::InstallCustomCursor(crGanttBar, "GanttbarCur");
    platform::InstallCustomCursor(crGanttLink, "GanttLinkCur");
    platform::InstallCustomCursor(crCellPrefix, "CELLPREFIXCUR");
}
